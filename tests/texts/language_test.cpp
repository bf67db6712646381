/*
 * Tests texts::lookup and texts::translated against language files that LanguageTest writes into a
 * temporary directory, and checks the shipped English.ssl. Keyed entries of a section are tried
 * first; phrase sections then translate whole French texts, with placeholders, punctuation,
 * mnemonics and line breaks handled as the cases show. Each TEST_F sets its own base name, which
 * TearDown clears.
 */
#include "languagefiles.h"
#include "texts/language.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using texts::lookup;

TEST_F(LanguageTest, DefaultsWithLineBreaks)
{
    // With no base name set, the default itself comes back; {CR} in it becomes a newline and %1
    // takes the extra argument.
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
    // String1 comes from the .ssl file and String2 from the .csl file, so both files under one
    // base name are read.
    texts::setBaseName(
        writeFiles("[CommonLib]\r\nString1=Help file not found!{CR}Sorry\r\n", "[CommonLib]\r\nString2=From csl\r\n"));
    // The section is written CommonLib in the file but found as commonlib.
    EXPECT_EQ(lookup(QStringLiteral("commonlib"), QStringLiteral("String1"), QStringLiteral("d")),
              QStringLiteral("Help file not found!\nSorry"));
    EXPECT_EQ(lookup(QStringLiteral("CommonLib"), QStringLiteral("String2"), QStringLiteral("d")), QStringLiteral("From csl"));
    EXPECT_EQ(lookup(QStringLiteral("CommonLib"), QStringLiteral("String3"), QStringLiteral("d")), QStringLiteral("d"));
    // An empty section or key matches nothing and yields the default.
    EXPECT_EQ(lookup(QString(), QStringLiteral("String1"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(lookup(QStringLiteral("CommonLib"), QString(), QStringLiteral("d")), QStringLiteral("d"));
}

namespace {

// Phrase entries sit in two sections, Phrases.one and Phrases.two, and are used together; Keyed
// holds one keyed entry for the fallback test; lines starting with ; are comments.
const QByteArray kPhrases = "[Keyed]\r\n"
                            "Message1=Keyed wins\r\n"
                            "[Phrases.one]\r\n"
                            "; a comment\r\n"
                            "Fichier=File\r\n"
                            "Titre=Title\r\n"
                            "Le fichier « %1 » est introuvable.=The file \"%1\" cannot be found.\r\n"
                            "Supprimer %1 et %2 ?=Delete %2 and %1?\r\n"
                            "%1 en cave=%1 in the cellar\r\n"
                            "[Phrases.two]\r\n"
                            "%1 bouteilles en cave=%1 bottles in the cellar\r\n"
                            "le dossier « %1 »=the dossier \"%1\"\r\n"
                            "avant{CR}après=before{CR}after\r\n"
                            "Ligne une=Line one\r\n"
                            "Prix {EQ} %1=Price = %1\r\n"
                            "Titre=Second title, ignored\r\n"
                            "Vide=\r\n";

} // namespace

TEST_F(LanguageTest, PhrasesTranslateAnyText)
{
    texts::setBaseName(writeFiles(kPhrases, QByteArray()));
    // The cases show how a French text finds its phrase: 12 bouteilles en cave takes the longer %1
    // bouteilles en cave pattern, while 3 caisses en cave only fits %1 en cave, so %1 stays "3
    // caisses". In the dossier case %1 is "le dossier « Cave »", itself translated by its own
    // phrase before being put in.
    const struct {
        const char *french;
        const char *english;
    } cases[] = {
        {"Fichier", "File"},
        {"Titre", "Title"},            // the first entry wins
        {"&Fichier", "&File"},         // mnemonic put back
        {"Titre :", "Title:"},         // French colon
        {"  Titre ...", "  Title..."}, // blanks and ellipsis kept around
        {"Le fichier « a.req » est introuvable.", "The file \"a.req\" cannot be found."},
        {"Supprimer A et B ?", "Delete B and A?"},             // placeholders move
        {"12 bouteilles en cave", "12 bottles in the cellar"}, // the most specific pattern
        {"3 caisses en cave", "3 caisses in the cellar"},
        {"Supprimer le dossier « Cave » et B ?", "Delete B and the dossier \"Cave\"?"}, // pieces too
        {"avant\napr\xc3\xa8s", "before\nafter"},
        {"Ligne une\nAutre chose", "Line one\nAutre chose"}, // line by line
        {"Prix = 3", "Price = 3"},
        {"Vide", "Vide"}, // an empty translation is none
        {"Inconnu", "Inconnu"},
        {"fichier", "fichier"}, // letter case counts
        {"", ""},
    };
    // The French text is printed with a failing case to name it.
    for (const auto &c : cases)
        EXPECT_EQ(texts::translated(QString::fromUtf8(c.french)), QString::fromUtf8(c.english)) << c.french;
}

TEST_F(LanguageTest, LookupFallsBackOnThePhrases)
{
    texts::setBaseName(writeFiles(kPhrases, QByteArray()));
    // Message1 exists in Keyed, so its entry wins over the default; Message2 does not, so the
    // default Fichier is translated as a phrase instead.
    EXPECT_EQ(lookup(QStringLiteral("Keyed"), QStringLiteral("Message1"), QStringLiteral("Fichier")),
              QStringLiteral("Keyed wins"));
    EXPECT_EQ(lookup(QStringLiteral("Keyed"), QStringLiteral("Message2"), QStringLiteral("Fichier")), QStringLiteral("File"));
    // The default's {CR} becomes a newline before the phrase is sought, and the English side's
    // {CR} becomes one too.
    EXPECT_EQ(lookup(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("avant{CR}après")),
              QStringLiteral("before\nafter"));
    EXPECT_EQ(lookup(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("Le fichier « %1 » est introuvable."),
                     QStringLiteral("a.req")),
              QStringLiteral("The file \"a.req\" cannot be found."));
}

TEST_F(LanguageTest, WithoutLanguageFileTextsStayFrench)
{
    // No base name is set here, since TearDown cleared the one of any earlier test.
    for (const char *text : {"Fichier", "Titre :", "Supprimer A et B ?"})
        EXPECT_EQ(texts::translated(QString::fromUtf8(text)), QString::fromUtf8(text));
    // A base name whose files do not exist changes nothing either.
    texts::setBaseName(m_dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(texts::translated(QStringLiteral("Fichier")), QStringLiteral("Fichier"));
}

TEST_F(LanguageTest, FilesAreReadOncePerBaseName)
{
    const QString base = writeFiles(kPhrases, QByteArray());
    texts::setBaseName(base);
    EXPECT_EQ(texts::translated(QStringLiteral("Fichier")), QStringLiteral("File"));
    // Overwrites english.ssl under the same base name; the null csl writes nothing.
    writeFiles("[Phrases]\r\nFichier=Changed\r\n", QByteArray());
    // The files were read once for this base name, so the new content is not seen yet.
    EXPECT_EQ(texts::translated(QStringLiteral("Fichier")), QStringLiteral("File"));
    // Setting the same base name again is what rereads the files; the new single section is plain
    // [Phrases].
    texts::setBaseName(base);
    EXPECT_EQ(texts::translated(QStringLiteral("Fichier")), QStringLiteral("Changed"));
}

// The shipped file: every phrase line has an English side, no French text twice.
TEST(EnglishFile, PhraseLinesAreWellFormed)
{
    // Only lines in sections whose name starts with Phrases, in any case, are checked; a header
    // line switches that mode on or off.
    QFile f(QStringLiteral(TONNEL_TEST_PROGRAM_DIR "English.ssl"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QSet<QString> seen;
    bool phrases = false;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            phrases = t.mid(1).startsWith(QLatin1String("Phrases"), Qt::CaseInsensitive);
            continue;
        }
        if (!phrases || t.isEmpty() || t.startsWith(u';'))
            continue;
        const qsizetype eq = t.indexOf(u'=');
        // ASSERT stops at the first phrase line with no = or one starting with =, whose French
        // side would be empty.
        ASSERT_GT(eq, 0) << qPrintable(t);
        EXPECT_FALSE(t.mid(eq + 1).trimmed().isEmpty()) << qPrintable(t);
        // French sides are compared trimmed, so the same text with different spacing counts as
        // twice.
        EXPECT_FALSE(seen.contains(t.left(eq).trimmed())) << "twice: " << qPrintable(t);
        seen.insert(t.left(eq).trimmed());
    }
    EXPECT_FALSE(seen.isEmpty());
}
