#include "languagefiles.h"
#include "texts/language.h"

#include <gtest/gtest.h>

using texts::lookup;

TEST_F(LanguageTest, DefaultsWithLineBreaks)
{
    EXPECT_EQ(
        lookup(QStringLiteral("CommonLib"), QStringLiteral("String1"), QStringLiteral("Le fichier d'aide est introuvable !")),
        QStringLiteral("Le fichier d'aide est introuvable !"));
    EXPECT_EQ(lookup(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("avant{CR}après")), QStringLiteral("avant\naprès"));
    EXPECT_EQ(
        lookup(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("Fichier %1 introuvable."), QStringLiteral("a.req")),
        QStringLiteral("Fichier a.req introuvable."));
}

TEST_F(LanguageTest, LanguageFilesReplaceTheDefaults)
{
    texts::setBaseName(
        writeFiles("[CommonLib]\r\nString1=Help file not found!{CR}Sorry\r\n", "[CommonLib]\r\nString2=From csl\r\n"));
    EXPECT_EQ(lookup(QStringLiteral("commonlib"), QStringLiteral("String1"), QStringLiteral("d")),
              QStringLiteral("Help file not found!\nSorry"));
    EXPECT_EQ(lookup(QStringLiteral("CommonLib"), QStringLiteral("String2"), QStringLiteral("d")), QStringLiteral("From csl"));
    EXPECT_EQ(lookup(QStringLiteral("CommonLib"), QStringLiteral("String3"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(lookup(QString(), QStringLiteral("String1"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(lookup(QStringLiteral("CommonLib"), QString(), QStringLiteral("d")), QStringLiteral("d"));
}
