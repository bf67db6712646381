#include "mainwindow/helpcommands.h"
#include "platform/prompt.h"
#include "storage/appfolders.h"

#include <gtest/gtest.h>

TEST(Help, HelpFileMissingIsSaid)
{
    app::Folders folders;
    folders.program = QStringLiteral("/nonexistent/");
    help::open(folders);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Le fichier d'aide est introuvable !"));
}
