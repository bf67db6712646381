/*
 * Tests the report engine from template text to output. Templates are parsed by parseTemplate or
 * loadTemplate and fed named data sets and program variables through report::Inputs. prepare lays
 * them out into a paged Document, which writePdf writes or paint draws with a QPainter. Faults
 * found while parsing or preparing must arrive as report::Error naming the template line. Values
 * are checked through formatValue, displayText and evaluate, and layout through the page texts and
 * item rectangles the Document exposes. PDF output is read back with the pdfinfo and pdftotext
 * programs, so those tests need them on the path.
 */
#include "platform/report.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Builds a ResultSet from column names and rows. Every type is Unknown, so the engine must go by
// each QVariant's own type. Values are appended flat, row after row, so each row must hold exactly
// one value per name.
ResultSet rows(const QStringList &names, const std::vector<QVariantList> &data)
{
    ResultSet rs;
    rs.names = names;
    rs.types.assign(size_t(names.size()), FieldType::Unknown);
    for (const QVariantList &row : data)
        rs.values += row;
    return rs;
}

// Numbered rows "Ligne 1", "Ligne 2"... in the data set Rows.
report::ResultSetData numbered(int count)
{
    std::vector<QVariantList> data;
    for (int i = 1; i <= count; ++i)
        data.push_back({i, QStringLiteral("Ligne %1").arg(i)});
    return report::ResultSetData(rows({QStringLiteral("N"), QStringLiteral("Label")}, data));
}

// Parse errors propagate from parseTemplate before prepare runs, so callers catch both kinds of
// fault the same way.
report::Document prepared(const QString &text, const report::Inputs &inputs)
{
    return report::prepare(report::parseTemplate(text), inputs);
}

// Every text of the document, page after page.
QStringList allText(const report::Document &doc)
{
    QStringList lines;
    for (int page = 0; page < doc.pageCount(); ++page)
        lines += doc.pageText(page);
    return lines;
}

// The text item showing exactly text, with its page.
std::pair<int, const report::Item *> findText(const report::Document &doc, const QString &text)
{
    for (int page = 0; page < doc.pageCount(); ++page)
        for (const report::Item &it : doc.items(page))
            if (it.kind == report::Object::Kind::Text && it.lines.join(u' ') == text)
                return {page, &it};
    return {-1, nullptr};
}

// Waits up to 30 seconds. A timeout, or a program that never started, gives an empty string, and
// standard error is ignored.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the "Pages:" line of pdfinfo's output. It returns -1 when the program is missing or the
// line is absent, so the calling EXPECT fails instead of crashing.
int pdfPages(const QString &path)
{
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    const auto m = pages.match(run(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Pages are numbered from 1, and 0 extracts the whole document. "-layout" keeps the page's
// arrangement and "-" sends the text to standard output.
QString pdfText(const QString &path, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
}

} // namespace

TEST(ReportTemplate, FaultsAreRefusedNamingTheLine)
{
    struct Case {
        const char *text;
        int line;
        const char *message;
    };
    const Case cases[] = {
        {"# une note\n\nbnad title height=10", 3, "« bnad » n'est pas un mot du modèle"},
        {"text 0 0 10 5 \"x\"", 1, "« text » doit suivre une ligne « band »"},
        {"band titel height=5", 1, "« titel » n'est pas un genre de bande"},
        {"band title", 1, "la bande attend une hauteur positive"},
        {"band title height=-2", 1, "la bande attend une hauteur positive"},
        {"band masterdata height=5", 1, "attend son jeu de données"},
        {"band title height=5\nband title height=5", 2, "une seule bande « title » par modèle"},
        {"band masterdata dataset=W height=5\nband groupfooter G height=5", 2, "aucune bande « groupheader G »"},
        {"band detaildata dataset=B height=5", 1, "demande une bande « masterdata »"},
        {"band masterdata dataset=W height=5\nband groupheader G height=5", 2, "le groupe « G » attend sa clé"},
        {"band masterdata dataset=W height=5\nband detaildata dataset=B link=\"Id_Wine\" height=5", 2,
         "« link » s'écrit « Champ = [Maître.Champ] »"},
        {"band masterdata dataset=W height=5\nband groupheader G key=\"SUM([W.Q])\" height=5", 2,
         "SUM, COUNT et AVG n'ont pas de sens dans « key » ni « link »"},
        {"band pageheader height=5 stretch", 1, "ne peut pas s'étirer"},
        {"band title height=290", 1, "la bande « title » ne tient pas sur une page"},
        {"band pageheader height=150\nband pagefooter height=150", 1, "ne tient pas sur une page"},
        {"page A3", 1, "« A3 » n'a pas de sens pour « page »"},
        {"page margins=10,10", 1, "« margins » attend une marge ou quatre"},
        {"band title height=5\n  text 0 0 1x 5 \"a\"", 2, "« 1x » n'est pas un nombre"},
        {"band title height=5\n  text 0 0 10 \"a\"", 2, "« text » attend quatre nombres"},
        {"band title height=5\n  text 0 0 10 5 \"abc", 2, "guillemet fermant attendu"},
        {"band title height=5\n  text 0 0 10 5", 2, "« text » attend son contenu entre guillemets"},
        {"band title height=5\n  text 0 0 10 5 \"a\" \"b\"", 2, "ne prend qu'un texte entre guillemets"},
        {"band title height=5\n  text 0 0 10 5 colour=red \"a\"", 2, "« red » n'est pas une couleur"},
        {"band title height=5\n  text 0 0 10 5 font=x \"a\"", 2, "option « font » inconnue pour « text »"},
        {"band title height=5\n  text 0 0 10 5 align=middle \"a\"", 2, "« align » vaut left, center ou right"},
        {"band title height=5\n  line 0 0 10 5 fill=#ffffff", 2, "option « fill » inconnue pour « line »"},
        {"band title height=5\n  text 0 0 10 5 \"Total [SUM([W.Q]\"", 2, "crochet non fermé"},
        {"band title height=5\n  text 0 0 10 5 \"[SUM(1]\"", 2, "parenthèse fermante attendue"},
        {"band title height=5\n  text 0 0 10 5 \"[FOO(1)]\"", 2, "fonction inconnue « FOO »"},
        {"band title height=5\n  text 0 0 10 5 \"[FORMAT(1)]\"", 2, "FORMAT attend 2 valeur(s)"},
        {"band title height=5\n  text 0 0 10 5 \"[1 +]\"", 2, "valeur attendue à la fin"},
        {"band masterdata dataset=W height=5\nband groupheader G key=\"'abc\" height=5", 2, "apostrophe fermante attendue"},
        {"band title height=5\n  text 0 0 10 5 \"['abc]\"", 2, "crochet non fermé"},
        {"band title height=5\n  text 0 0 10 5 \"[W.]\"", 2, "référence incomplète « W. »"},
        {"band title height=5\n  text 0 0 10 5 \"[2 ; 3]\"", 2, "caractère inattendu « ; »"},
    };
    for (const Case &c : cases) {
        try {
            report::parseTemplate(QString::fromUtf8(c.text));
            // ADD_FAILURE records the accepted template but lets the loop go on to the remaining
            // cases.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const report::Error &e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            // Messages from parseTemplate begin "Ligne N : ", with the same number line() returns.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ligne %1 : ").arg(c.line))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// Written with a misspelt keyword on its second line, so the error is raised while parsing the
// file.
TEST(ReportTemplate, AFileNamesItselfInItsErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Faux.frf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("band title height=5\nbnad\n");
    file.close();
    try {
        report::loadTemplate(path);
        ADD_FAILURE();
    } catch (const report::Error &e) {
        // From a file, the message starts with the file's name instead of "Ligne", without its
        // folder, and names the line in lower case.
        EXPECT_EQ(e.message(), QStringLiteral("Modèle « Faux.frf », ligne 2 : « bnad » n'est pas un mot du modèle"));
    }
    // A missing file is also reported as report::Error, not as an empty template.
    EXPECT_THROW(report::loadTemplate(dir.filePath(QStringLiteral("Absent.frf"))), report::Error);
}

// Formatting follows French conventions: a decimal comma, and thousands separated by a
// non-breaking space. "0.##" drops trailing zeros, and a string that reads as a number with a
// comma is formatted as one. Any other string passes through unchanged, and a null value gives an
// empty text.
TEST(ReportValues, FormatsAndDefaults)
{
    const QString nbsp(QChar(0x00A0));
    struct Case {
        QVariant value;
        const char *pattern; // nullptr: the default display
        QString expected;
    };
    const Case cases[] = {
        {1234.5, "#,##0.00", QStringLiteral("1") + nbsp + QStringLiteral("234,50")},
        {1234567, "#,##0", QStringLiteral("1") + nbsp + QStringLiteral("234") + nbsp + QStringLiteral("567")},
        {19.5, "0.00 €", QStringLiteral("19,50 €")},
        {-0.001, "0.00", QStringLiteral("0,00")},
        {-12.5, "0.0", QStringLiteral("-12,5")},
        {3.14159, "0.##", QStringLiteral("3,14")},
        {3.1, "0.##", QStringLiteral("3,1")},
        {3, "0.##", QStringLiteral("3")},
        {7, "000", QStringLiteral("007")},
        {12, "0 %", QStringLiteral("12 %")},
        {QStringLiteral("17,9"), "0.00", QStringLiteral("17,90")},
        {QStringLiteral("abc"), "0.00", QStringLiteral("abc")},
        {QVariant(), "0.00", QString()},
        {QDate(2005, 3, 5), "dd/MM/yyyy", QStringLiteral("05/03/2005")},
        {QDate(2005, 3, 5), "d MMMM yyyy", QStringLiteral("5 mars 2005")},
        {17.9, nullptr, QStringLiteral("17,9")},
        {12.0, nullptr, QStringLiteral("12")},
        {qint64(42), nullptr, QStringLiteral("42")},
        {QDate(2005, 3, 5), nullptr, QStringLiteral("05/03/2005")},
        {QDateTime(QDate(2005, 3, 5), QTime(0, 0)), nullptr, QStringLiteral("05/03/2005")},
        {QDateTime(QDate(2005, 3, 5), QTime(14, 30)), nullptr, QStringLiteral("05/03/2005 14:30:00")},
        {true, nullptr, QStringLiteral("Oui")},
        {QByteArray("\x89PNG"), nullptr, QString()},
    };
    for (const Case &c : cases) {
        const QString got = c.pattern ? report::formatValue(c.value, QString::fromUtf8(c.pattern)) : report::displayText(c.value);
        EXPECT_EQ(got, c.expected) << c.value.toString().toStdString() << " / " << (c.pattern ? c.pattern : "-");
    }
}

TEST(ReportValues, Expressions)
{
    // A stub scope: field X is 4 whatever data set the reference names, TITLE is the only
    // variable, and aggregates are null. "[title]" still finds TITLE, so the expected texts
    // require variable names to be put in capitals before the lookup.
    class Values : public report::Scope
    {
    public:
        QVariant field(const report::Expr &e) const override { return e.name == u"X" ? QVariant(4) : QVariant(); }
        QVariant variable(const QString &name) const override
        {
            return name == u"TITLE" ? QVariant(QStringLiteral("Cave")) : QVariant();
        }
        QVariant aggregate(const report::Expr &) const override { return {}; }
    } values;
    struct Case {
        const char *expression;
        QString expected;
    };
    // Division by zero and arithmetic on a null give null, shown empty. An unknown variable
    // concatenates as an empty text, and a doubled apostrophe stands for one in a quoted text.
    const Case cases[] = {
        {"2 + 3 * 4", QStringLiteral("14")},
        {"(2 + 3) * 4", QStringLiteral("20")},
        {"10 / 4 - 1", QStringLiteral("1,5")},
        {"-[W.X] * 2", QStringLiteral("-8")},
        {"W.X + 0.5", QStringLiteral("4,5")},
        {"'a' & 1.5 & 'b'", QStringLiteral("a1,5b")},
        {"'l''eau' & ' ' & [title]", QStringLiteral("l'eau Cave")},
        {"10 / 0", QString()},
        {"[W.Nothing] + 1", QString()},
        {"[UNKNOWN] & '!'", QStringLiteral("!")},
        {"FORMAT([W.X] * 1000, '#,##0.00') & ' €'", QStringLiteral("4") + QChar(0x00A0) + QStringLiteral("000,00 €")},
    };
    for (const Case &c : cases) {
        // Each expression gets its own ParseState, so nothing carries over from the previous case.
        report::ParseState state;
        const report::Expr e = report::parseExpression(QString::fromUtf8(c.expression), state);
        EXPECT_EQ(report::displayText(report::evaluate(e, values)), c.expected) << c.expression;
    }
    report::ParseState state;
    // The line set in the state is the one the evaluation error reports, although the fault only
    // shows up when evaluating.
    state.line = 7;
    try {
        report::evaluate(report::parseExpression(QStringLiteral("'douze' * 2"), state), values);
        ADD_FAILURE();
    } catch (const report::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Ligne 7 : « douze » n'est pas un nombre"));
    }
}

// A4 with 10 mm margins: 277 mm of room, less the page header and footer
// (10 each): 257 mm for the title and the rows of 20 mm.
const char *const kPaged = R"tpl(
page A4 portrait margins=10
band title height=15
    text 0 0 190 10 size=16 bold "Titre"
band pageheader height=10
    text 0 0 190 5 "En-tête [PAGE#]"
band masterdata dataset=Rows height=20
    text 0 0 190 5 "[Rows.Label]"
band summary height=30
    text 0 0 190 5 "Fin : [COUNT()] lignes"
band pagefooter height=10
    text 0 2 190 5 align=right "Page [PAGE#] / [TOTALPAGES]"
)tpl";

// Page 1 holds the title (15) and header (10) from the top margin, and 12 rows end at 10 + 25 +
// 240 = 275, two millimetres above the footer at 277. Pages 2 and 3 each take 12 rows in 257 mm.
// Page 3 then has 17 mm left, less than the 30 mm summary, which therefore opens page 4.
TEST(ReportLayout, HeadersAndFootersOnEveryPageAndBandsThatDoNotFitMoveOn)
{
    const report::ResultSetData data = numbered(36);
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("Rows"), data);
    const report::Document doc = prepared(QString::fromUtf8(kPaged), inputs);

    // 12 rows on each of three pages, the summary alone on a fourth.
    ASSERT_EQ(doc.pageCount(), 4);
    EXPECT_EQ(doc.pageSize(), QSizeF(210, 297));
    for (int page = 0; page < doc.pageCount(); ++page) {
        const QStringList text = doc.pageText(page);
        // On the first page the title comes before the header, so the header is the second text
        // there.
        const int first = page == 0 ? 1 : 0;
        EXPECT_EQ(text.value(first), QStringLiteral("En-tête %1").arg(page + 1)) << page;
        // Every footer shows the final total of 4 pages, including those laid out before the last
        // page existed.
        EXPECT_EQ(text.last(), QStringLiteral("Page %1 / 4").arg(page + 1)) << page;
        EXPECT_EQ(text.count(QStringLiteral("Titre")), page == 0 ? 1 : 0) << page;
        const qsizetype rowCount = text.filter(QRegularExpression(QStringLiteral("^Ligne "))).size();
        EXPECT_EQ(rowCount, page < 3 ? 12 : 0) << page;
    }
    // The 13th row would have had 17 mm left: it starts the second page
    // under its header, whole.
    const auto [page13, row13] = findText(doc, QStringLiteral("Ligne 13"));
    ASSERT_TRUE(row13);
    EXPECT_EQ(page13, 1);
    // The second page starts at the 10 mm margin plus the 10 mm header.
    EXPECT_DOUBLE_EQ(row13->rect.top(), 20.0);
    const auto [page12, row12] = findText(doc, QStringLiteral("Ligne 12"));
    EXPECT_EQ(page12, 0);
    EXPECT_DOUBLE_EQ(row12->rect.top(), 10 + 15 + 10 + 11 * 20.0);
    // The footer sits at the bottom of the page, whatever is above it.
    const auto [footerPage, footer] = findText(doc, QStringLiteral("Page 4 / 4"));
    // The footer's top is 297 − 10 margin − 10 band height + 2 item offset = 279, even on the
    // nearly empty last page.
    EXPECT_DOUBLE_EQ(footer->rect.top(), 297 - 10 - 10 + 2.0);
    // On the last page the summary follows the header, and COUNT() counts all 36 rows of the data
    // set.
    EXPECT_EQ(doc.pageText(3).value(1), QStringLiteral("Fin : 36 lignes"));
}

// An empty data set prints no rows, but the title, header, summary and footer still share one
// page, and COUNT() gives 0.
TEST(ReportLayout, NoRowsStillMakesOnePage)
{
    const report::ResultSetData data = numbered(0);
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("Rows"), data);
    const report::Document doc = prepared(QString::fromUtf8(kPaged), inputs);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageText(0), (QStringList{QStringLiteral("Titre"), QStringLiteral("En-tête 1"),
                                            QStringLiteral("Fin : 0 lignes"), QStringLiteral("Page 1 / 1")}));
}

// The long remark fills many lines in a 60 mm box. Row 1 stretches to fit it, row 2 is one short
// line, and the summary shows Notes in a one-line box and in a 9 mm box, neither of which
// stretches.
TEST(ReportLayout, TextsWrapCutAndStretch)
{
    const QString longText =
        QStringLiteral("Un vin de garde aux tanins serrés, à carafer deux heures avant le service. ").repeated(3);
    const report::ResultSetData data(rows({QStringLiteral("Remark")}, {{longText}, {QStringLiteral("Court")}}));
    const report::ResultSetData notes(rows({QStringLiteral("Remark")}, {{longText}}));
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("W"), data);
    inputs.addDataSet(QStringLiteral("Notes"), notes);
    const report::Document doc = prepared(QStringLiteral(R"tpl(
band masterdata dataset=W height=8 stretch
    text 0 0 60 5 wrap "[W.Remark]"
    text 100 0 60 5 wrap "[W.Remark]"
band summary height=8
    text 0 0 30 4.5 "[Notes.Remark]"
    text 40 0 30 9 wrap "[Notes.Remark]"
)tpl"),
                                          inputs);
    ASSERT_EQ(doc.pageCount(), 1);
    const std::vector<report::Item> &items = doc.items(0);
    // Six items: two texts for each of the two rows, then two in the summary.
    ASSERT_EQ(items.size(), 6u);
    // The first row grows to its wrapped lines; the second starts below it.
    const report::Item &first = items[0];
    EXPECT_GT(first.lines.size(), 3);
    // Wrapping only breaks the text into lines; rejoined, and with whitespace simplified, it must
    // read as the original.
    EXPECT_EQ(first.lines.join(u' ').simplified(), longText.simplified());
    EXPECT_GT(first.rect.height(), 8.0);
    // The second row's first item starts exactly where the stretched first row ends.
    EXPECT_DOUBLE_EQ(items[2].rect.top(), first.rect.bottom());
    EXPECT_EQ(items[2].lines, QStringList{QStringLiteral("Court")});
    // Without stretch: one line cut short, or the lines that fit, the last
    // one ending with an ellipsis. (Notes is no band's: its first row.)
    const report::Item &cut = items[4];
    ASSERT_EQ(cut.lines.size(), 1);
    EXPECT_TRUE(cut.lines[0].endsWith(QChar(0x2026))) << cut.lines[0].toStdString();
    const report::Item &box = items[5];
    // The wrapped but unstretched box keeps only whole lines that fit in its 9 mm height, at least
    // two, and marks the cut with an ellipsis.
    EXPECT_LE(double(box.lines.size()) * box.lineHeight, 9.0 + 1e-6);
    EXPECT_GE(box.lines.size(), 2);
    EXPECT_TRUE(box.lines.last().endsWith(QChar(0x2026)));
}

// A stretching row far taller than a page must stop at the bottom of the room on the first page,
// ending with an ellipsis. Its remainder is not carried on, and the next row opens page 2.
TEST(ReportLayout, ABandLongerThanAPageIsCutNotRepeated)
{
    const report::ResultSetData data(
        rows({QStringLiteral("Remark")}, {{QStringLiteral("mot ").repeated(4000)}, {QStringLiteral("Fin")}}));
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("W"), data);
    const report::Document doc = prepared(QStringLiteral(R"tpl(
band masterdata dataset=W height=6 stretch
    text 0 0 190 5 wrap "[W.Remark]"
band pagefooter height=6
    text 0 0 190 5 "Page [PAGE#]"
)tpl"),
                                          inputs);
    ASSERT_EQ(doc.pageCount(), 2);
    const report::Item &huge = doc.items(0).front();
    // With no page line, the room ends at 297 − 10 margin − 6 footer = 281 mm.
    EXPECT_LE(huge.rect.bottom(), 297 - 10 - 6 + 1e-6);
    EXPECT_TRUE(huge.lines.last().endsWith(QChar(0x2026)));
    EXPECT_EQ(doc.pageText(1), (QStringList{QStringLiteral("Fin"), QStringLiteral("Page 2")}));
}

// Groups nest in template order, and footers close the inner group first. A new Country restarts
// the Region group even when the region name is the same. Inside the master band SUM is a running
// total, in footers the group's total, and in the summary the grand total. COUNT() counts rows,
// COUNT(field) counts non-null values, and a null quantity prints empty and is left out of SUM and
// AVG.
TEST(ReportLayout, GroupsOpenAndCloseWithTheirSums)
{
    const report::ResultSetData data(
        rows({QStringLiteral("Country"), QStringLiteral("Region"), QStringLiteral("Title"), QStringLiteral("Qty")},
             {
                 {QStringLiteral("France"), QStringLiteral("Nord"), QStringLiteral("A"), 1},
                 {QStringLiteral("France"), QStringLiteral("Nord"), QStringLiteral("B"), 2},
                 {QStringLiteral("France"), QStringLiteral("Sud"), QStringLiteral("C"), 3},
                 // Same region name: the inner group still starts anew.
                 {QStringLiteral("Italie"), QStringLiteral("Sud"), QStringLiteral("D"), 4},
                 {QStringLiteral("Italie"), QStringLiteral("Sud"), QStringLiteral("E"), QVariant()},
                 {QStringLiteral("Italie"), QStringLiteral("Sud"), QStringLiteral("F"), 5.5},
             }));
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("W"), data);
    const report::Document doc = prepared(QStringLiteral(R"tpl(
band groupheader Country key=[W.Country] height=6
    text 0 0 100 5 "Pays [W.Country]"
band groupheader Region key="W.Region" height=6
    text 0 0 100 5 "Région [W.Region]"
band masterdata dataset=W height=5
    text 0 0 100 5 "[W.Title] [W.Qty] (cumul [SUM([W.Qty])])"
band groupfooter Region height=6
    text 0 0 100 5 "Sous-total [W.Region] : [SUM([W.Qty])]"
band groupfooter Country height=6
    text 0 0 100 5 "Total [W.Country] : [SUM([W.Qty])] en [COUNT()] lignes, [COUNT([W.Qty])] comptées"
band summary height=6
    text 0 0 100 5 "Total général : [SUM([W.Qty])], moyenne [FORMAT(AVG([W.Qty]), '0.00')]"
)tpl"),
                                          inputs);
    // Worked totals: Italy sums 4 + 5,5 = 9,5 over three rows, two of them counted. The average is
    // 15,5 / 5 = 3,10, so the null is excluded from the divisor too.
    EXPECT_EQ(allText(doc), (QStringList{
                                QStringLiteral("Pays France"),
                                QStringLiteral("Région Nord"),
                                QStringLiteral("A 1 (cumul 1)"),
                                QStringLiteral("B 2 (cumul 3)"),
                                QStringLiteral("Sous-total Nord : 3"),
                                QStringLiteral("Région Sud"),
                                QStringLiteral("C 3 (cumul 6)"),
                                QStringLiteral("Sous-total Sud : 3"),
                                QStringLiteral("Total France : 6 en 3 lignes, 3 comptées"),
                                QStringLiteral("Pays Italie"),
                                QStringLiteral("Région Sud"),
                                QStringLiteral("D 4 (cumul 10)"),
                                QStringLiteral("E  (cumul 10)"),
                                QStringLiteral("F 5,5 (cumul 15,5)"),
                                QStringLiteral("Sous-total Sud : 9,5"),
                                QStringLiteral("Total Italie : 9,5 en 3 lignes, 2 comptées"),
                                QStringLiteral("Total général : 15,5, moyenne 3,10"),
                            }));
}

// The header of A and 12 rows take 10 + 240 = 250 of the 277 mm, leaving 27. The header of B alone
// would fit, but with its first row (30) it would not, so both move to page 2.
TEST(ReportLayout, GroupHeaderStaysWithItsFirstRow)
{
    std::vector<QVariantList> data;
    for (int i = 0; i < 13; ++i)
        data.push_back({i < 12 ? QStringLiteral("A") : QStringLiteral("B"), i});
    const report::ResultSetData set(rows({QStringLiteral("G"), QStringLiteral("N")}, data));
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("W"), set);
    // 277 mm: the header of A and 12 rows of 20 mm leave 27 mm: enough for
    // the header of B (10) but not with its row.
    const report::Document doc = prepared(QStringLiteral(R"tpl(
page margins=10
band groupheader G key=[W.G] height=10
    text 0 0 100 5 "Groupe [W.G]"
band masterdata dataset=W height=20
    text 0 0 100 5 "N[W.N]"
)tpl"),
                                          inputs);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pageText(1), (QStringList{QStringLiteral("Groupe B"), QStringLiteral("N12")}));
}

// Detail rows print under the master row whose Id equals their link value, in data-set order. The
// link must match "1", 1.0 and qint64(3) by value, and a null link belongs to no master. Data set
// and field names are matched regardless of case: the set is registered as "bottles" but referred
// to as "Bottles" and "vintage".
TEST(ReportLayout, DetailRowsFollowTheirMasterRow)
{
    const report::ResultSetData wines(
        rows({QStringLiteral("Id"), QStringLiteral("Title")},
             {{1, QStringLiteral("Alpha")}, {2, QStringLiteral("Bêta")}, {3, QStringLiteral("Gamma")}}));
    // Links read the value whatever its type; a NULL link belongs to nobody.
    const report::ResultSetData bottles(
        rows({QStringLiteral("Id_Wine"), QStringLiteral("Vintage"), QStringLiteral("Qty")},
             {{QStringLiteral("1"), 2015, 2}, {qint64(3), 2018, 4}, {QVariant(), 2000, 100}, {1.0, 2019, 1}}));
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("Wines"), wines);
    inputs.addDataSet(QStringLiteral("bottles"), bottles);
    const report::Document doc = prepared(QStringLiteral(R"tpl(
band masterdata dataset=Wines height=6
    text 0 0 100 5 "[Wines.Title]"
band detaildata dataset=Bottles link="Id_Wine = [Wines.Id]" height=5
    text 5 0 100 5 "[bottles.vintage] × [Bottles.Qty] de [Wines.Title]"
band summary height=6
    text 0 0 100 5 "[SUM([Bottles.Qty])] bouteilles, [COUNT()] alcools, [COUNT([Bottles.Vintage])] lignes"
)tpl"),
                                          inputs);
    // The summary sums only the linked quantities, 2 + 4 + 1 = 7, so the unlinked 100 is left out.
    // COUNT() counts the 3 master rows and COUNT(Vintage) the 3 detail rows printed.
    EXPECT_EQ(allText(doc), (QStringList{
                                QStringLiteral("Alpha"),
                                QStringLiteral("2015 × 2 de Alpha"),
                                QStringLiteral("2019 × 1 de Alpha"),
                                QStringLiteral("Bêta"),
                                QStringLiteral("Gamma"),
                                QStringLiteral("2018 × 4 de Gamma"),
                                QStringLiteral("7 bouteilles, 3 alcools, 3 lignes"),
                            }));
}

TEST(ReportLayout, VariablesAreAskedOfTheProgramInCapitals)
{
    const report::ResultSetData data = numbered(14);
    QStringList asked;
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("Rows"), data);
    // DATE and TIME come from this fixed moment instead of the clock, so the expected header text
    // is stable.
    inputs.now = QDateTime(QDate(2005, 3, 5), QTime(14, 30, 0));
    // The callback records every name it is asked, so the test can check that built-in names never
    // reach it.
    inputs.variables = [&](const QString &name) -> QVariant {
        asked << name;
        if (name == u"TITLE")
            return QStringLiteral("LISTE DES BOUTEILLES");
        if (name == u"CURRENCYSYMBOL")
            return QStringLiteral("€");
        return {};
    };
    const report::Document doc = prepared(QStringLiteral(R"tpl(
band pageheader height=10
    text 0 0 190 5 "[title]|[Page#]/[TOTALPAGES]|[DATE] [TIME]|[NOBODY]|[CurrencySymbol]"
band masterdata dataset=Rows height=20
    text 0 0 190 5 "[LINE#]"
)tpl"),
                                          inputs);
    // Only a 10 mm header on 277 mm leaves 267 mm, room for 13 rows of 20, so row 14 opens page 2.
    // LINE# keeps counting across pages, giving 14 there.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pageText(0).first(), QStringLiteral("LISTE DES BOUTEILLES|1/2|05/03/2005 14:30:00||€"));
    EXPECT_EQ(doc.pageText(1).first(), QStringLiteral("LISTE DES BOUTEILLES|2/2|05/03/2005 14:30:00||€"));
    EXPECT_EQ(doc.pageText(1).last(), QStringLiteral("14"));
    // A name may be asked several times. After removing repeats, only the three names the engine
    // does not answer remain, in capitals, in the order first asked.
    asked.removeDuplicates();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("TITLE"), QStringLiteral("NOBODY"), QStringLiteral("CURRENCYSYMBOL")}));
}

// These templates parse, but prepare must refuse them once it sees the inputs. Each fault names
// the line of the band or text item that refers to the missing data set or field, or that sums a
// text.
TEST(ReportLayout, WhatTheProgramDoesNotProvideIsRefusedNamingTheLine)
{
    const report::ResultSetData wines(rows({QStringLiteral("Id"), QStringLiteral("Title")}, {{1, QStringLiteral("Alpha")}}));
    const report::ResultSetData bottles(rows({QStringLiteral("Id_Wine")}, {{1}}));
    struct Case {
        const char *text;
        int line;
        const char *message;
    };
    const Case cases[] = {
        {"band masterdata dataset=Absent height=5", 1, "le jeu de données « Absent » n'est pas fourni"},
        {"band title height=5\n  text 0 0 10 5 \"[Absent.Title]\"", 2, "le jeu de données « Absent » n'est pas fourni"},
        {"band masterdata dataset=Wines height=5\n  text 0 0 10 5 \"[Wines.Titel]\"", 2,
         "le champ « Titel » n'existe pas dans « Wines »"},
        {"band masterdata dataset=Wines height=5\nband detaildata dataset=Bottles link=\"Id_Vin = [Wines.Id]\" height=5", 2,
         "le champ « Id_Vin » n'existe pas dans « Bottles »"},
        {"band masterdata dataset=Wines height=5\nband summary height=5\n  text 0 0 10 5 \"[SUM([Wines.Title])]\"", 3,
         "« Alpha » n'est pas un nombre"},
    };
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("Wines"), wines);
    inputs.addDataSet(QStringLiteral("Bottles"), bottles);
    for (const Case &c : cases) {
        try {
            prepared(QString::fromUtf8(c.text), inputs);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const report::Error &e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// The same 36-row report as in the layout test, written to PDF and read back page by page with the
// external tools.
TEST(ReportPdf, WrittenWholeAndReadable)
{
    QTemporaryDir dir;
    const report::ResultSetData data = numbered(36);
    report::Inputs inputs;
    inputs.title = QStringLiteral("Essai");
    inputs.addDataSet(QStringLiteral("Rows"), data);
    const report::Document doc = prepared(QString::fromUtf8(kPaged), inputs);
    const QString path = dir.filePath(QStringLiteral("essai.pdf"));
    report::writePdf(doc, path);

    EXPECT_EQ(pdfPages(path), 4);
    const QString page2 = pdfText(path, 2);
    EXPECT_TRUE(page2.contains(QStringLiteral("En-tête 2"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("Ligne 13"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("Page 2 / 4"))) << page2.toStdString();
    // Row 12 belongs to page 1, so page 2 must start exactly at row 13.
    EXPECT_FALSE(page2.contains(QStringLiteral("Ligne 12"))) << page2.toStdString();
    // Nothing but the file itself is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("essai.pdf")});

    // A file that cannot be written is an error naming it, and leaves nothing.
    const QString nowhere = dir.filePath(QStringLiteral("absent/essai.pdf"));
    try {
        report::writePdf(doc, nowhere);
        ADD_FAILURE();
    } catch (const report::Error &e) {
        EXPECT_TRUE(e.message().contains(nowhere)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST(ReportPictures, FromABlobAFileOrTheProgramAndPaintedAtAnyScale)
{
    QTemporaryDir dir;
    auto solid = [](QSize size, Qt::GlobalColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The red 40×20 picture goes in as PNG bytes, to be read from a data-set field; the blue one
    // is written beside the template as a file.
    solid({40, 20}, Qt::red).save(&buffer, "PNG");
    solid({10, 10}, Qt::blue).save(dir.filePath(QStringLiteral("logo.png")));
    const QString path = dir.filePath(QStringLiteral("Images.frf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four pictures: from a blob field, from a file named relative to the template, from a program
    // variable, and from a file that does not exist.
    file.write(R"tpl(
page margins=10
band masterdata dataset=W height=60
    frame 0 0 50 50 width=0 fill=#ffff00
    picture 0 0 40 40 "[W.Img]"
    picture 50 0 20 20 "logo.png"
    picture 80 0 20 10 stretch "[PICTURE]"
    picture 110 0 20 20 "absent.png"
    line 0 55 190 55 width=1 colour=#000000
)tpl");
    file.close();
    const report::ResultSetData data(rows({QStringLiteral("Img")}, {{png}}));
    report::Inputs inputs;
    inputs.addDataSet(QStringLiteral("W"), data);
    inputs.variables = [&](const QString &name) { return name == u"PICTURE" ? QVariant(solid({8, 8}, Qt::green)) : QVariant(); };
    const report::Document doc = report::prepare(report::loadTemplate(path), inputs);
    // Five items: the frame, three pictures and the line. The absent file produces none.
    ASSERT_EQ(doc.items(0).size(), 5u); // the missing file draws nothing

    // At 2 pixels to the millimetre, the page's top-left corner at (0, 0).
    QImage page(420, 594, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // Draws the document at 2 pixels to the millimetre, so positions below are page
        // millimetres: the band starts at the 10 mm margin.
        doc.paint(painter, 0, 2.0);
    }
    auto at = [&](double xMm, double yMm) { return QColor(page.pixel(int(xMm * 2), int(yMm * 2))); };
    // The 2:1 picture keeps its proportions in its square box, centred on the frame.
    EXPECT_EQ(at(30, 15), QColor(Qt::yellow));
    // The 40×20 picture in its 40×40 box is fitted to 40×20 and centred, covering page rows 20–40,
    // with the yellow frame showing above and below it.
    EXPECT_EQ(at(30, 30), QColor(Qt::red));
    EXPECT_EQ(at(30, 45), QColor(Qt::yellow));
    EXPECT_EQ(at(70, 20), QColor(Qt::blue));
    // The stretched picture fills its whole 20×10 box, page x 90–110 and y 10–20, so points near
    // opposite corners are both green.
    EXPECT_EQ(at(91, 11), QColor(Qt::green)); // stretched to the corner of its box
    EXPECT_EQ(at(109, 19), QColor(Qt::green));
    EXPECT_EQ(at(120, 20), QColor(Qt::white));
    // The 1 mm line sits at band 55, page 65, so a point two millimetres lower is white again.
    EXPECT_EQ(at(100, 65), QColor(Qt::black));
    EXPECT_EQ(at(100, 67), QColor(Qt::white));
}

// Gives the sample-report test the CellarTest fixture's database, program folder and temporary
// folder (db(), programFolder(), m_dir).
class SampleReport : public CellarTest
{
};

// The wine list shipped with the program, over the sample dossier.
TEST_F(SampleReport, WineListRendersToPdf)
{
    // The template shipped in the program's Reports folder, not a test copy.
    const report::Template layout = report::loadTemplate(programFolder() + QStringLiteral("Reports/Winelist.frf"));
    // One row per wine of dossier 1, with bottle quantities and purchase totals summed. The left
    // joins keep wines that have no region, appellation, producer or bottles.
    const report::ResultSetData wines(db().select(QStringLiteral(
        "SELECT WINE.Title AS [Title], WINE.Category AS [Category], WINE.Color AS [Color], "
        "WINE_REGION.Title AS [Region], WINE_APPELLATION.Title AS [Appellation], PRODUCER.Title AS [Producer], "
        "Sum(BOTTLE.Quantity) AS [Quantity], Sum(BOTTLE.PurchasePrice*BOTTLE.Quantity) AS [TotalPurchasePrice], "
        "Sum(BOTTLE.PurchaseValue*BOTTLE.Quantity) AS [TotalPurchaseValue] "
        "FROM (((WINE LEFT JOIN WINE_REGION ON WINE.Id_Region = WINE_REGION.Id) "
        "LEFT JOIN WINE_APPELLATION ON WINE.Id_Appellation = WINE_APPELLATION.Id) "
        "LEFT JOIN COMPAGNY AS PRODUCER ON WINE.Id_Producer = PRODUCER.Id) "
        "LEFT JOIN BOTTLE ON BOTTLE.Id_Wine = WINE.Id "
        "WHERE WINE.Id_File=1 "
        "GROUP BY WINE.Id, WINE.Title, WINE.Category, WINE.Color, WINE_REGION.Title, WINE_APPELLATION.Title, PRODUCER.Title "
        "ORDER BY WINE.Title")));
    ASSERT_EQ(wines.rowCount(), 11);
    report::Inputs inputs;
    inputs.title = QStringLiteral("Liste des alcools");
    // The data set must carry the name the shipped template refers to.
    inputs.addDataSet(QStringLiteral("frDBDataSet"), wines);
    inputs.variables = [](const QString &name) { return name == u"CURRENCYSYMBOL" ? QVariant(QStringLiteral("€")) : QVariant(); };
    const report::Document doc = report::prepare(layout, inputs);
    // All 11 wines, the total line and the footer must fit on a single page.
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList text = doc.pageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Château Haut-Verdelais")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total : 11 alcools")));
    EXPECT_TRUE(text.contains(QStringLiteral("51")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 / 1")));

    const QString path = m_dir.filePath(QStringLiteral("Liste des alcools.pdf"));
    report::writePdf(doc, path);
    EXPECT_EQ(pdfPages(path), 1);
    // Thousands separators are non-breaking spaces, so they are made plain before searching the
    // extracted text.
    const QString pdf = pdfText(path).replace(QChar(0x00A0), u' ');
    EXPECT_TRUE(pdf.contains(QStringLiteral("Liste des alcools"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Meursault Premier Cru Les Genevrières"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Page 1 / 1"))) << pdf.toStdString();
}
