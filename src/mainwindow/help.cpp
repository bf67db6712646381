/*
 * Opens the help file with the desktop's handler, or shows a message when it does not exist.
 */
#include "help.h"

#include "platform/prompt.h"
#include "storage/appfolders.h"
#include "texts/language.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

namespace help {

void open(const app::Folders &folders)
{
    // Existence is checked first, so nothing is launched for a missing file.
    if (!QFile::exists(folders.helpFile())) {
        prompt::information(texts::lookup(QStringLiteral("CommonLib"), QStringLiteral("String1"),
                                          QStringLiteral("Le fichier d'aide est introuvable !")));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folders.helpFile()));
}

} // namespace help
