/*
 * Checks the search selection without any window: how criteria lines become a WHERE clause kept
 * inside one dossier, how they are cut to 40 characters and capped at 31 lines, how each line is
 * shown, and how the link words are read in any language. The CriteriaFiles tests pin the .req
 * record byte by byte. reqfile::record builds the 2945-byte record, save writes it, and load reads
 * it back into a SelectionCriteria, leaving the selection untouched when a file is refused.
 * criterion and selectionOf build selections from UTF-8 literals, and slot reads one
 * length-prefixed text out of a record.
 */
#include "search/reqfile.h"
#include "search/selection.h"
#include "support/files.h"
#include "texts/languagefiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace search;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// A line is linked by And unless a link is given.
Criterion criterion(const char *field, const char *op, const char *data, Link link = Link::And)
{
    return {u8(field), u8(op), u8(data), link};
}

SelectionCriteria selectionOf(std::initializer_list<Criterion> lines)
{
    SelectionCriteria s;
    // Each add is checked with EXPECT_TRUE, so a refused line fails the test, but the selection is
    // still returned.
    for (const Criterion &c : lines)
        EXPECT_TRUE(s.add(c));
    return s;
}

// A length-prefixed text at offset at of a record.
QByteArray slot(const QByteArray &record, int at)
{
    // The first byte is the length, read unsigned so lengths above 127 stay positive. For example,
    // slot(r, 0) reads the first field name.
    return record.mid(at + 1, static_cast<unsigned char>(record[at]));
}

} // namespace

TEST(Selection, WhereClauseKeepsEveryCriterionInsideTheDossier)
{
    const FieldCatalogue catalogue;
    // Every criterion sits in one bracket after the dossier condition, so no line can reach
    // another dossier.
    EXPECT_EQ(selectionOf({criterion("Pays", "=", "France"), criterion("Millésime", ">=", "1995")}).whereClause(catalogue, 3),
              u8("WHERE WINE.Id_File=3 AND ([WINE_COUNTRY].[Title]='France' AND [BOTTLE].[Vintage]>=1995)"));
    // OU stays within the brackets; the first line is joined by AND whatever its link.
    EXPECT_EQ(selectionOf({criterion("Pays", "=", "France", Link::Or), criterion("Couleur", "=", "Rouge", Link::Or),
                           criterion("Millésime", "<", "2000")})
                  .whereClause(catalogue, 3),
              u8("WHERE WINE.Id_File=3 AND ([WINE_COUNTRY].[Title]='France' OR [WINE].[Color]='Rouge' AND "
                 "[BOTTLE].[Vintage]<2000)"));
    // Invalid lines are skipped: the first valid one is then joined by AND.
    const SelectionCriteria skipped = selectionOf(
        {criterion("Date d'achat", "=", "31/02/2004"), criterion("Nom", "=", "x"), criterion("Couleur", "=", "Rouge", Link::Or)});
    // The impossible date and the Nom line are skipped, so Rouge, though linked by OU, is joined
    // by AND.
    EXPECT_EQ(skipped.whereClause(catalogue, 3), u8("WHERE WINE.Id_File=3 AND ([WINE].[Color]='Rouge')"));
    // One valid line is enough for the selection to be active.
    EXPECT_TRUE(skipped.isActive(catalogue));

    const SelectionCriteria none = selectionOf({criterion("Date d'achat", "=", "31/02/2004")});
    EXPECT_EQ(none.whereClause(catalogue, 3), u8("WHERE WINE.Id_File=3"));
    EXPECT_FALSE(none.isActive(catalogue));
    // An empty selection still keeps the dossier condition, even for dossier -1.
    EXPECT_EQ(SelectionCriteria().whereClause(catalogue, -1), u8("WHERE WINE.Id_File=-1"));
}

TEST(Selection, LinesAreCutAndCounted)
{
    const FieldCatalogue catalogue;
    SelectionCriteria s;
    const QString data45 = u8("Château ") + QString(37, u'x');
    // "Château " is 8 characters, so 37 x make 45.
    ASSERT_EQ(data45.size(), 45);
    // add accepts the line but stores its data cut to 40 characters. The odd operator is stored as
    // given.
    ASSERT_TRUE(s.add({u8("Titre"), u8(">=<=>"), data45, Link::And}));
    EXPECT_EQ(s.lines()[0].criterion.data, data45.left(40));
    EXPECT_FALSE(s.lines()[0].numeric);
    // The operator read back is no operator of the list: the line is skipped.
    EXPECT_EQ(s.whereClause(catalogue, 1), u8("WHERE WINE.Id_File=1"));
    s.clear();
    ASSERT_TRUE(s.add({u8("Titre"), u8("="), data45, Link::And}));
    EXPECT_EQ(s.whereClause(catalogue, 1), u8("WHERE WINE.Id_File=1 AND ([WINE].[Title]='") + data45.left(40) + u8("')"));

    s.clear();
    EXPECT_FALSE(s.add(criterion("Titre", "=", ""))); // a line without data is no line
    EXPECT_TRUE(s.isEmpty());
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(s.add(criterion("Millésime", "=", "1990", Link::Or)));
    EXPECT_FALSE(s.isFull());
    // The 31st line fills the selection, and the price line is marked numeric.
    EXPECT_TRUE(s.add(criterion("Prix d'achat unitaire", "<", "12,5", Link::Or)));
    EXPECT_TRUE(s.isFull());
    EXPECT_TRUE(s.lines()[30].numeric);
    // A 32nd line has no room in the record: it is refused.
    EXPECT_FALSE(s.add(criterion("Titre", "=", "x")));
    EXPECT_EQ(s.size(), 31);
    const QString where = s.whereClause(catalogue, 1);
    // The 30 vintage lines and the price line all fall in one OR chain inside the brackets.
    EXPECT_EQ(where.count(QStringLiteral("[BOTTLE].[Vintage]=1990")), 30);
    EXPECT_TRUE(where.endsWith(u8(" OR [BOTTLE].[PurchasePrice]<12.5)")));
}

TEST(Selection, DeletingTheFirstLineMakesTheNextOneFirst)
{
    SelectionCriteria s = selectionOf({criterion("Pays", "=", "France"), criterion("Couleur", "=", "Rouge", Link::Or)});
    // displayLine shows the link word before every line but the first.
    EXPECT_EQ(displayLine(1, s.lines()[1]), u8("OU Couleur = Rouge"));
    s.remove(0);
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(displayLine(0, s.lines()[0]), u8("      Couleur = Rouge"));
    EXPECT_EQ(s.whereClause(FieldCatalogue(), 4), u8("WHERE WINE.Id_File=4 AND ([WINE].[Color]='Rouge')"));
    s.remove(0);
    EXPECT_TRUE(s.isEmpty());
}

TEST(Selection, DisplayLineIsCutInColumns)
{
    SelectionLine line;
    line.criterion = {QString(50, u'L'), u8(">="), QString(50, u'D'), Link::And};
    const QString shown = displayLine(0, line);
    EXPECT_EQ(shown, QString(6, u' ') + QString(40, u'L') + u8(" >= ") + QString(43, u'D'));
    EXPECT_EQ(shown.size(), 93);
    line.criterion.field = QString(45, u'L');
    line.criterion.data = QString(60, u'D');
    line.criterion.link = Link::Or;
    EXPECT_EQ(displayLine(1, line), u8("OU ") + QString(43, u'L') + u8(" >= ") + QString(43, u'D'));
}

class SelectionLinks : public LanguageTest
{
};

TEST_F(SelectionLinks, LinksAreReadWhateverTheLanguage)
{
    // OU is read in either case and with blanks around it. Anything else, OR and the empty text
    // included, reads as AND.
    for (const char *word : {"OU", "ou", " OU "})
        EXPECT_EQ(linkFromText(u8(word)), Link::Or) << word;
    for (const char *word : {"ET", "", "OR", "XOU"})
        EXPECT_EQ(linkFromText(u8(word)), Link::And) << word;

    // A language file giving AND and OR as String3 and String4 changes the words that are shown.
    texts::setBaseName(writeFiles("[SearchEngine]\r\nString3=AND\r\nString4=OR\r\n", {}));
    EXPECT_EQ(linkText(Link::Or), u8("OR"));
    EXPECT_EQ(linkText(Link::And), u8("AND"));
    EXPECT_EQ(linkFromText(u8("OR")), Link::Or);
    EXPECT_EQ(linkFromText(u8("OU")), Link::Or); // a French file still reads
    EXPECT_EQ(linkFromText(u8("AND")), Link::And);
    const SelectionCriteria s = selectionOf({criterion("Pays", "=", "France"), criterion("Couleur", "=", "Rouge", Link::Or)});
    // The shown link uses the language file's word, OR.
    EXPECT_EQ(displayLine(1, s.lines()[1]), u8("OR Couleur = Rouge"));
    // Files keep the French words, so every installation reads them back.
    EXPECT_EQ(slot(reqfile::record(s), 2728 + 6), QByteArray("OU"));
}

class CriteriaFiles : public ::testing::Test
{
protected:
    // Files go into a temporary folder that QTemporaryDir removes along with the fixture.
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

TEST_F(CriteriaFiles, RecordLayout)
{
    SelectionCriteria s = selectionOf({criterion("Millésime", ">=", "1995"), criterion("Titre", "=", "Cœur d'été €", Link::Or)});
    const QByteArray r = reqfile::record(s);
    ASSERT_EQ(r.size(), 2945);
    // Each field slot is one length byte and 40 characters, 41 bytes, so 31 slots end at 31 × 41 =
    // 1271, where the data slots start with the same width.
    EXPECT_EQ(slot(r, 0), QByteArray("Mill\xe9sime"));
    EXPECT_EQ(slot(r, 41), QByteArray("Titre"));
    EXPECT_EQ(slot(r, 82), QByteArray()); // line 2 not in use
    EXPECT_EQ(slot(r, 1271), QByteArray("1995"));
    // Text is stored one byte per character, œ, é and € included.
    EXPECT_EQ(slot(r, 1271 + 41), QByteArray("C\x9c"
                                             "ur d'\xe9t\xe9 \x80"));
    // Operator slots start at 1271 + 31 × 41 = 2542 and take 6 bytes each. Link slots follow at
    // 2542 + 31 × 6 = 2728 and end at 2914.
    EXPECT_EQ(slot(r, 2542), QByteArray(">="));
    EXPECT_EQ(slot(r, 2542 + 6), QByteArray("="));
    EXPECT_EQ(slot(r, 2728), QByteArray("ET"));
    EXPECT_EQ(slot(r, 2728 + 6), QByteArray("OU"));
    EXPECT_EQ(r[2914], 1);
    EXPECT_EQ(r[2915], 0);
    // The 29 bytes from 2916 to the end are zero.
    EXPECT_EQ(r.mid(2916), QByteArray(29, '\0'));
}

TEST_F(CriteriaFiles, ASavedFileLoadsBackIdentically)
{
    SelectionCriteria s;
    const char *fields[] = {"Titre", "Champ personnalisé n°10 (Étiquette de garde)", "Prix d'achat unitaire", "Date d'achat"};
    const char *ops[] = {"=", ">", "<", ">=", "<="};
    // Every fourth line from index 2 is a price with data such as 2,5. Links are OR except on
    // every third line.
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(s.add({u8(fields[i % 4]), u8(ops[i % 5]),
                           i % 4 == 2 ? QString::number(i) + u8(",5") : u8("Œuvre n°") + QString::number(i),
                           i % 3 ? Link::Or : Link::And}));
    const QString file = path("toutes.req");
    QString error;
    ASSERT_TRUE(reqfile::save(file, s, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), 2945);

    // load replaces a selection that already held a line.
    SelectionCriteria back = selectionOf({criterion("Pays", "=", "Italie")});
    ASSERT_TRUE(reqfile::load(file, back, &error)) << error.toStdString();
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.size(), 31);
    // The long custom-field caption comes back cut to 40 characters.
    EXPECT_EQ(back.lines()[1].criterion.field, u8("Champ personnalisé n°10 (Étiquette de ga")); // cut to 40
    EXPECT_TRUE(back.lines()[2].numeric);
    EXPECT_EQ(back.whereClause(FieldCatalogue(), 1), s.whereClause(FieldCatalogue(), 1));

    // Saving over a longer file leaves the record alone in it.
    writeFile(path("long.req"), QByteArray(5000, 'x'));
    // Saving over a 5000-byte file leaves exactly the record in it.
    ASSERT_TRUE(reqfile::save(path("long.req"), s, &error));
    EXPECT_EQ(readFile(path("long.req")), readFile(file));
    // A character the file cannot hold would come back as "?": the file
    // is left as it was.
    SelectionCriteria foreign = selectionOf({criterion("Titre", "=", "Kōshū"), criterion("Titre", "=", "Pinot 🍷")});
    // ō cannot be stored, so save fails and its error names the character and the line.
    EXPECT_FALSE(reqfile::save(file, foreign, &error));
    EXPECT_TRUE(error.contains(u8("« ō » de la ligne 1"))) << error.toStdString();
    foreign.remove(0);
    EXPECT_FALSE(reqfile::save(file, foreign, &error));
    EXPECT_TRUE(error.contains(u8("« 🍷 » de la ligne 1"))) << error.toStdString();
    EXPECT_EQ(QFileInfo(file).size(), 2945);
    ASSERT_TRUE(reqfile::load(file, back, &error));
    EXPECT_EQ(back, s);
    // An empty selection saves and loads too.
    ASSERT_TRUE(reqfile::save(file, SelectionCriteria(), &error));
    ASSERT_TRUE(reqfile::load(file, back, &error));
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(CriteriaFiles, AFileThatIsNoRecordLeavesTheSelection)
{
    const SelectionCriteria before = selectionOf({criterion("Pays", "=", "France")});
    // A valid one-line record, copied and damaged by the cases below.
    const QByteArray good = reqfile::record(selectionOf({criterion("Couleur", "=", "Rouge")}));

    QByteArray longLength = good;
    longLength[2542] = 6; // an operator of six characters has no room
    const struct {
        const char *name;
        QByteArray content; // null: no file
        const char *says;
    } cases[] = {
        {"court.req", good.left(2944), "2944 octets au lieu de 2945"},
        {"vide.req", QByteArray(""), "0 octets au lieu de 2945"},
        {"absent.req", QByteArray(), "Impossible de lire"},
        {"abime.req", longLength, "ligne 1"},
    };
    // Each case must fail, keep the selection as before, and name both the problem and the file.
    for (const auto &c : cases) {
        const QString file = path(c.name);
        // A null content writes no file, which gives the missing-file case.
        if (!c.content.isNull())
            writeFile(file, c.content);
        SelectionCriteria s = before;
        QString error;
        EXPECT_FALSE(reqfile::load(file, s, &error)) << c.name;
        EXPECT_EQ(s, before) << c.name;
        EXPECT_TRUE(error.contains(u8(c.says))) << error.toStdString();
        EXPECT_TRUE(error.contains(u8(c.name))) << error.toStdString();
    }

    // Bytes after the record are ignored; the lines end at the first empty data.
    QByteArray longer = good + QByteArray(100, 'z');
    writeFile(path("long.req"), longer);
    SelectionCriteria s = before;
    QString error;
    ASSERT_TRUE(reqfile::load(path("long.req"), s, &error)) << error.toStdString();
    // The 100 extra bytes are ignored, and the lines stop at the first empty data slot, so only
    // Rouge is loaded.
    EXPECT_EQ(s, selectionOf({criterion("Couleur", "=", "Rouge")}));
}
