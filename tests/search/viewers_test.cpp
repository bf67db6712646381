// The query and statistics viewers, their builders and filter windows,
// driven as a user would on a copy of the template database.
#include "platform/prompt.h"
#include "search/querybuilder.h"
#include "search/querysql.h"
#include "search/savedtree.h"
#include "search/statmainform.h"
#include "shell/pickdialogs.h"
#include "shell/piechart.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <cmath>

using namespace queries;

// Lets googletest print a QString in a failed expectation as its quoted text rather than as raw
// bytes; toStdString gives the UTF-8 form.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Every accented literal goes through this, so the French captions compare equal to the QString
// texts the widgets hold.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Searches the whole tree, children included, for an exact title. With duplicate titles the first
// match Qt returns wins, and a missing title gives nullptr, which callers pass on to
// setCurrentItem unchanged.
QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &title)
{
    const auto found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Item texts in row order, so a list's contents can be compared with an expected QStringList in
// one expectation.
QStringList listTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// True when a mapped file whose path contains the given name appears in this process's
// /proc/self/maps. If that file cannot be opened, the answer is false.
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// The "-" argument sends pdftotext's output to standard output. If the program cannot be started,
// the text is empty and any later contains check fails.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Screenshots for a look by eye, when TONNEL_SHOTS names a folder.
void shoot(QWidget *w, const char *name)
{
    // An unset or empty variable makes the call a no-op, so normal runs write no files.
    const QByteArray folder = qgetenv("TONNEL_SHOTS");
    if (folder.isEmpty())
        return;
    // The short wait lets pending paint events run before the grab.
    QTest::qWait(50);
    // Saved as folder/name.png. The folder has to exist already, because saving an image does not
    // create directories.
    w->grab().save(QString::fromLocal8Bit(folder) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

// Fixture over MainWindowTest. Each test runs with prompt's test mode on, so its messages are
// recorded in prompt::asked and its answers and file names come from setNextAnswer and
// setNextFileName.
class Viewers : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        prompt::setTestMode(true);
        // Every viewer in these tests opens the dossier of the profile whose login is 'Ma cave' in
        // the template database.
        m_dossier = scalar(QStringLiteral("SELECT ID FROM PROFILES WHERE LoginName='Ma cave'")).toLongLong();
    }
    void TearDown() override
    {
        // Test mode is switched off before the base TearDown, the reverse of SetUp's order.
        prompt::setTestMode(false);
        MainWindowTest::TearDown();
    }
    // Database, program folders and dossier id, in the order the viewers' constructors take them.
    ViewerContext context() { return {data(), folders().program, m_dossier}; }
    // Null until a prompt has been asked. Tests assert it is non-null before reading it wherever a
    // prompt is not already certain.
    const prompt::Asked *lastAsked() const { return prompt::asked().isEmpty() ? nullptr : &prompt::asked().last(); }
    // The page's visible text.
    static QString shown(QWidget *viewer, const char *browser = "WebBrowser")
    {
        // The default browser is the query page; the statistics table lives in WebBrowser2.
        return child<QTextBrowser>(*viewer, browser)->toPlainText();
    }
    // The statistics window, shown with the statistic of that title chosen.
    static void showStatistic(TStatMainForm &viewer, const QString &title)
    {
        // A fixed size keeps the chart's layout and the screenshots the same from run to run.
        viewer.resize(1100, 680);
        viewer.show();
        QTreeWidget *tree = child<QTreeWidget>(viewer, "tree_Query");
        // Choosing the tree item is what runs the statistic; nothing else is needed before reading
        // marks.
        tree->setCurrentItem(findNode(tree, title));
    }
    qint64 m_dossier = -1;
};

// The three commands are enabled once the main window shows with a dossier open, and each opens
// its own viewer.
TEST_F(Viewers, TheMainWindowOpensBothViewersOnTheOpenDossier)
{
    show();
    for (const char *name : {"Popup_Search_Queries", "Menu_Stat", "Act_Stat"})
        ASSERT_TRUE(command(name)->isEnabled()) << name;
    bool queries = false;
    // The handler is registered before the trigger and rejects the viewer so the trigger can
    // return. The flag holds what it saw, and is checked afterwards.
    whenShown<TQueryMainForm>([&](TQueryMainForm *v) {
        queries = child<QLabel>(*v, "Pan_Title")->text() == u8("Sélectionnez une requête");
        v->reject();
    });
    command("Popup_Search_Queries")->trigger();
    EXPECT_TRUE(queries);
    bool statistics = false;
    whenShown<TStatMainForm>([&](TStatMainForm *v) {
        // The two leading spaces are part of the title the form sets.
        statistics = v->windowTitle() == u8("  Visualiseur de statistiques");
        v->reject();
    });
    command("Act_Stat")->trigger();
    EXPECT_TRUE(statistics);
}

TEST_F(Viewers, AQueryShowsItsRowsEscapedAndExportsThem)
{
    // A title with markup shows as text, never as markup.
    const qint64 wine = scalar(QStringLiteral("SELECT Min(Id_Wine) FROM BOTTLE WHERE Quantity>0")).toLongLong();
    // A bound parameter puts the raw markup into the title, so only the viewer's escaping stands
    // between it and the page.
    db().exec(QStringLiteral("UPDATE WINE SET Title=? WHERE Id=?"), {u8("<b>Vin & Cie</b>"), wine});
    TQueryMainForm viewer(context(), nullptr);
    viewer.show();
    QTreeWidget *tree = child<QTreeWidget>(viewer, "tree_Query");
    tree->setCurrentItem(findNode(tree, u8("Inventaire de la cave")));
    EXPECT_EQ(child<QLabel>(viewer, "Pan_Title")->text(), u8("Inventaire de la cave"));
    // The visible text holds the literal tags while the HTML source holds entities: the title was
    // escaped, not interpreted.
    EXPECT_TRUE(shown(&viewer).contains(u8("<b>Vin & Cie</b>")));
    EXPECT_TRUE(viewer.page().contains(u8("&lt;b&gt;Vin &amp; Cie&lt;/b&gt;")));
    EXPECT_TRUE(child<QPushButton>(viewer, "Btn_Export")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(viewer, "Btn_Add")->isEnabled());
    shoot(&viewer, "query_viewer");

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("inventaire.txt"));
    prompt::setNextFileName(file);
    // Action 0 of the export menu writes tab-separated text to the file name queued just above.
    child<QPushButton>(viewer, "Btn_Export")->menu()->actions().at(0)->trigger();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The é of Région is checked as the single byte 0xE9, so the text file is not UTF-8. Columns
    // are separated by tabs.
    EXPECT_TRUE(text.startsWith(QByteArray("Pays\tR\xe9gion\tTitre\t")));
    // Unlike the page, the text export keeps the markup as typed, and lines end in CRLF.
    EXPECT_TRUE(text.contains("<b>Vin & Cie</b>"));
    EXPECT_TRUE(text.endsWith("\r\n"));
    // After a successful export a message names the written file.
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_TRUE(lastAsked()->message.text.contains(QStringLiteral("inventaire.txt")));

    // The page as shown, as a file of its own.
    const QString html = out.filePath(QStringLiteral("inventaire"));
    prompt::setNextFileName(html);
    // Action 1 writes the page's HTML. The name given has ".html" appended, and the content is
    // exactly page().
    child<QPushButton>(viewer, "Btn_Export")->menu()->actions().at(1)->trigger();
    EXPECT_EQ(QString::fromUtf8(readFile(html + QStringLiteral(".html"))), viewer.page());
    // A file that cannot be written is said so.
    prompt::setNextFileName(out.filePath(QStringLiteral("pas/de/dossier.txt")));
    child<QPushButton>(viewer, "Btn_Export")->menu()->actions().at(0)->trigger();
    EXPECT_TRUE(lastAsked()->message.text.startsWith(u8("Impossible de créer le fichier ")));
    // Printing runs only without a default printer, so the output goes to the PDF file named
    // through the prompt rather than to a device. Anything over 1000 bytes counts as a real page.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        const QString pdf = out.filePath(QStringLiteral("page.pdf"));
        prompt::setNextFileName(pdf);
        QTest::mouseClick(child<QPushButton>(viewer, "Btn_Print"), Qt::LeftButton);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
    viewer.reject();
}

TEST_F(Viewers, AQueryTheDatabaseRefusesIsReportedAndThePageStays)
{
    // Definition format: a [FIELDS] section of Caption[TABLE.Column-TYPE]{sort} lines, then
    // [FILTERS]. The unknown column makes the database refuse the statement.
    const qint64 id =
        addItem(db(), Kind::Query, u8("Cassée"), 1, u8("[FIELDS]\r\nRien[WINE.NoSuchColumn-STR]{}\r\n[FILTERS]\r\n"));
    TQueryMainForm viewer(context(), nullptr);
    QTreeWidget *tree = child<QTreeWidget>(viewer, "tree_Query");
    tree->setCurrentItem(findNode(tree, u8("Vins par pays")));
    // A working query is shown first, so the page and title it leaves can be compared after the
    // failure.
    const QString before = shown(&viewer);
    ASSERT_FALSE(before.isEmpty());
    tree->setCurrentItem(findNode(tree, u8("Cassée")));
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_TRUE(
        lastAsked()->message.text.startsWith(u8("EXECUTION IMPOSSIBLE DE LA REQUETE : \"Cassée\" \n\n## MESSAGE D'ERREUR ##\n")))
        << lastAsked()->message.text.toStdString();
    // The failed run leaves the previous page, its title and an enabled window in place.
    EXPECT_EQ(shown(&viewer), before);
    EXPECT_EQ(child<QLabel>(viewer, "Pan_Title")->text(), u8("Vins par pays"));
    EXPECT_TRUE(viewer.isEnabled());
    // A positive id only confirms the broken query was stored.
    EXPECT_GT(id, 0);
    viewer.reject();
}

TEST_F(Viewers, TreeEditsAreWrittenOnlyWhenTheViewerCloses)
{
    // One "level title" string per stored row, in stored order, so moves, renames and deletions
    // show up as a flat list difference.
    auto titles = [this] {
        QStringList out;
        for (const TreeRow &r : readTree(db(), Kind::Query))
            out << QString::number(r.level) + u' ' + r.title;
        return out;
    };
    const QStringList before = titles();
    // The row id is taken before the move to prove later that moving keeps the same row.
    const qint64 country = *findItem(db(), Kind::Query, u8("Cave/Vins par pays"));
    TQueryMainForm viewer(context(), nullptr);
    QTreeWidget *tree = child<QTreeWidget>(viewer, "tree_Query");
    auto *saved = static_cast<SavedTree *>(tree);
    // A query dropped on a folder goes last in it; dropped on a query, before it.
    ASSERT_TRUE(saved->moveNode(findNode(tree, u8("Vins par pays")), findNode(tree, u8("Achats"))));
    ASSERT_TRUE(saved->moveNode(findNode(tree, u8("Vins par couleur")), findNode(tree, u8("Inventaire de la cave"))));
    // A folder dropped on a query is refused.
    EXPECT_FALSE(saved->moveNode(findNode(tree, u8("Cave")), findNode(tree, u8("Vins par producteur"))));
    // The folder is renamed through the text dialog, a query deleted after "Oui".
    tree->setCurrentItem(findNode(tree, u8("Cave")));
    whenShown<TEnterStr>([](TEnterStr *d) {
        auto *box = child<QLineEdit>(*d, "Ed_Str");
        box->selectAll();
        QTest::keyClicks(box, u8("Ma cave"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // modify on a folder asks for a new name through TEnterStr; the handler replaces the whole
    // text.
    viewer.modify();
    tree->setCurrentItem(findNode(tree, u8("Vins par producteur")));
    // Yes is queued as the answer, yet the question must not make Yes its default button.
    prompt::setNextAnswer(prompt::Yes);
    QTest::keyClick(tree, Qt::Key_Delete);
    ASSERT_NE(lastAsked(), nullptr);
    EXPECT_FALSE(lastAsked()->message.defaultButton == prompt::Yes);
    EXPECT_TRUE(lastAsked()->message.text.contains(u8("« Vins par producteur »")));
    // Nothing reaches the database while the viewer is open.
    EXPECT_EQ(titles(), before);

    // Accepting the viewer writes every change at once.
    viewer.accept();
    // Worked result: Cave is renamed, Vins par couleur sits before Inventaire, Vins par producteur
    // is gone, and Vins par pays is last under Achats.
    EXPECT_EQ(titles(), (QStringList{u8("0 Ma cave"), u8("1 Vins par couleur"), u8("1 Inventaire de la cave"),
                                     u8("1 Bouteilles à boire cette année"), u8("0 Achats"), u8("1 Achats par fournisseur"),
                                     u8("1 Vins par pays")}));
    // The moved query kept its row and its definition; the deleted one lost both.
    EXPECT_EQ(findItem(db(), Kind::Query, u8("Achats/Vins par pays")), country);
    EXPECT_FALSE(readDefinition(db(), Kind::Query, country).isEmpty());
    // No query row is left pointing at a tree row that no longer exists.
    EXPECT_EQ(count(QStringLiteral("SQL_QUERY"), QStringLiteral("Id_Tree NOT IN (SELECT Id FROM SQL_TREE)")), 0);
    // Five queries remain: the five level-1 rows in the expected list above.
    EXPECT_EQ(count(QStringLiteral("SQL_QUERY")), 5);
}

TEST_F(Viewers, ANewQueryIsBuiltWrittenAtOnceAndRun)
{
    TQueryMainForm viewer(context(), nullptr);
    viewer.show();
    QTreeWidget *tree = child<QTreeWidget>(viewer, "tree_Query");
    // A folder is current, so the new query goes into Achats.
    tree->setCurrentItem(findNode(tree, u8("Achats")));
    bool checked = false;
    whenShown<TQueryBuilder>([&](TQueryBuilder *b) {
        auto *fields = child<QTreeWidget>(*b, "tree_Fields");
        auto *chosen = child<QListWidget>(*b, "lst_Fields");
        auto *ok = child<QPushButton>(*b, "Btn_Ok");
        // Ok stays disabled until there is both a title and at least one field.
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClicks(child<QLineEdit>(*b, "Ed_Title"), u8("Pays et titres"));
        EXPECT_FALSE(ok->isEnabled()); // no field yet
        // Pays is added twice; the second add is ignored, so the list holds two fields.
        for (const char *caption : {"Pays", "Titre", "Pays"}) {
            fields->setCurrentItem(findNode(fields, u8(caption)));
            QTest::mouseClick(child<QPushButton>(*b, "Btn_AddField"), Qt::LeftButton);
        }
        EXPECT_EQ(listTexts(chosen), (QStringList{u8("Pays"), u8("Titre")}));
        // The first field cannot go higher; sorted, it shows its sort.
        chosen->setCurrentRow(0);
        QTest::mouseClick(child<QPushButton>(*b, "Btn_Up"), Qt::LeftButton);
        // The sort shows as a suffix in braces on the selected field.
        b->sortField(Sort::Ascending);
        EXPECT_EQ(listTexts(chosen), (QStringList{u8("Pays {Croissant}"), u8("Titre")}));
        // A filter "Contient Fr" on the country.
        whenShown<TQueryFilter>([](TQueryFilter *f) {
            auto *op = child<QComboBox>(*f, "Ed_Operator");
            // The operator is chosen by its visible text, so the test does not depend on its
            // index.
            op->setCurrentIndex(op->findText(u8("Contient")));
            QTest::keyClicks(child<QComboBox>(*f, "Ed_Value")->lineEdit(), u8("Fr"));
            QTest::mouseClick(child<QPushButton>(*f, "Btn_Ok"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(*b, "Btn_AddFilter"), Qt::LeftButton);
        EXPECT_EQ(listTexts(child<QListWidget>(*b, "lst_Filters")), (QStringList{u8("Pays Contient Fr")}));
        checked = ok->isEnabled();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // addItem opens the builder; the handler above fills it and presses Ok.
    viewer.addItem();
    ASSERT_TRUE(checked);
    const auto id = findItem(db(), Kind::Query, u8("Achats/Pays et titres"));
    ASSERT_TRUE(id.has_value());
    // Worked result: "Contient Fr" is stored as =%Fr%, the sort as {Croissant}, and the unsorted
    // field as {}.
    EXPECT_EQ(readDefinition(db(), Kind::Query, *id),
              u8("[FIELDS]\r\nPays[WINE_COUNTRY.Title-STR]{Croissant}\r\nTitre[WINE.Title-STR]{}\r\n[FILTERS]\r\n"
                 "Pays[WINE_COUNTRY.Title-STR]=%Fr%\r\n"));
    // The new query is selected and already run: French rows show and Spanish ones are filtered
    // out.
    EXPECT_EQ(tree->currentItem()->text(0), u8("Pays et titres"));
    EXPECT_EQ(child<QLabel>(viewer, "Pan_Title")->text(), u8("Pays et titres"));
    EXPECT_TRUE(shown(&viewer).contains(u8("France")));
    EXPECT_FALSE(shown(&viewer).contains(u8("Espagne")));
    viewer.reject();
}

TEST_F(Viewers, DuplicateAndModifyGoThroughTheBuilder)
{
    TQueryMainForm viewer(context(), nullptr);
    QTreeWidget *tree = child<QTreeWidget>(viewer, "tree_Query");
    const qint64 source = *findItem(db(), Kind::Query, u8("Cave/Vins par pays"));
    tree->setCurrentItem(findNode(tree, u8("Vins par pays")));
    // The copy starts without a title and with the definition; it goes under the same folder.
    QString startTitle;
    whenShown<TQueryBuilder>([&](TQueryBuilder *b) {
        // The builder starts with an empty title, though it holds the copied definition.
        startTitle = b->title();
        QTest::keyClicks(child<QLineEdit>(*b, "Ed_Title"), u8("Copie"));
        QTest::mouseClick(child<QPushButton>(*b, "Btn_Ok"), Qt::LeftButton);
    });
    viewer.duplicate();
    EXPECT_TRUE(startTitle.isEmpty());
    // Its rows are written at once; its place in the tree when the viewer closes.
    const std::optional<qint64> copy = SavedTree::idOf(tree->currentItem());
    ASSERT_GT(*copy, 0);
    EXPECT_EQ(readDefinition(db(), Kind::Query, *copy), readDefinition(db(), Kind::Query, source));
    // The copy goes into the source's folder.
    EXPECT_EQ(tree->currentItem()->parent()->text(0), u8("Cave"));
    // Modified, the query keeps its row and takes the new title and definition.
    whenShown<TQueryBuilder>([&](TQueryBuilder *b) {
        auto *title = child<QLineEdit>(*b, "Ed_Title");
        title->selectAll();
        typeText(title, u8("Copie triée"));
        child<QListWidget>(*b, "lst_Fields")->setCurrentRow(0);
        // Descending sort on the first field changes the stored definition of the same row.
        b->sortField(Sort::Descending);
        QTest::mouseClick(child<QPushButton>(*b, "Btn_Ok"), Qt::LeftButton);
    });
    viewer.modify();
    EXPECT_EQ(tree->currentItem()->text(0), u8("Copie triée"));
    EXPECT_TRUE(readDefinition(db(), Kind::Query, *copy).contains(u8("{Décroissant}")));
    viewer.accept();
    // After accept, the copy's path under Cave resolves to the same id it got when created.
    EXPECT_EQ(findItem(db(), Kind::Query, u8("Cave/Copie triée")), copy);
}

TEST_F(Viewers, TheFilterWindowAsksForWhatTheFieldCanHold)
{
    struct Case {
        const char *field;
        DataType type;
        const char *op;
        const char *value;
        bool ok;
    };
    // Numbers take a decimal comma and the special value "Année en cours" but not words. Dates
    // need a full date for >=, but Contient takes part of one. An empty value is refused.
    const Case cases[] = {
        {"Millésime", DataType::Number, ">", "12,5", true},
        {"Millésime", DataType::Number, ">", "douze", false},
        {"Millésime", DataType::Number, "<=", "Année en cours", true},
        {"Date d'achat", DataType::Date, ">=", "31/12/2020", true},
        {"Date d'achat", DataType::Date, ">=", "2020", false},
        {"Date d'achat", DataType::Date, "Contient", "2020", true},
        {"Titre", DataType::Text, "=", "", false},
        {"Titre", DataType::Text, "Finit par", "d'Or", true},
    };
    for (const Case &c : cases) {
        // Table T and column C are placeholders; only the data type drives which operators and
        // values the window allows.
        const FieldEntry field{u8(c.field), {QStringLiteral("T"), QStringLiteral("C"), c.type}, Sort::None};
        TQueryFilter f(field, words(Kind::Query), {}, nullptr);
        auto *op = child<QComboBox>(f, "Ed_Operator");
        if (c.type == DataType::Number) {
            // Contient is not offered for numbers.
            EXPECT_EQ(op->findText(u8("Contient")), -1) << c.field;
        }
        op->setCurrentIndex(op->findText(u8(c.op)));
        child<QComboBox>(f, "Ed_Value")->setCurrentText(u8(c.value));
        EXPECT_EQ(child<QPushButton>(f, "Btn_Ok")->isEnabled(), c.ok) << c.field << ' ' << c.op << ' ' << c.value;
    }
    // What is written is the value the statement reads back.
    const FieldEntry vintage{
        u8("Millésime"), {QStringLiteral("BOTTLE"), QStringLiteral("Vintage"), DataType::Number}, Sort::None};
    TQueryFilter grouped(vintage, words(Kind::Query), {}, nullptr);
    // Index 1 is the > operator, as the written text below shows.
    child<QComboBox>(grouped, "Ed_Operator")->setCurrentIndex(1);
    // Worked: "1 250,5" loses its grouping space. The stored text keeps the comma as 1250,5, while
    // the SQL condition uses a dot, 1250.5, with the column in brackets.
    child<QComboBox>(grouped, "Ed_Value")->setCurrentText(u8("1 250,5"));
    EXPECT_TRUE(child<QPushButton>(grouped, "Btn_Ok")->isEnabled());
    EXPECT_EQ(grouped.filter().text(), u8("Millésime[BOTTLE.Vintage-NUM]>1250,5"));
    EXPECT_EQ(condition(grouped.filter()), u8("BOTTLE.[Vintage]>1250.5"));
    // A yes/no field fixes its operator, offers two values, and can be confirmed at once.
    TQueryFilter yesNo({u8("Bio"), {QStringLiteral("T"), QStringLiteral("C"), DataType::Bool}, Sort::None}, words(Kind::Query),
                       {}, nullptr);
    EXPECT_FALSE(child<QComboBox>(yesNo, "Ed_Operator")->isEnabled());
    EXPECT_EQ(child<QComboBox>(yesNo, "Ed_Value")->count(), 2);
    EXPECT_TRUE(child<QPushButton>(yesNo, "Btn_Ok")->isEnabled());
}

TEST_F(Viewers, AStatisticShowsItsChartTableAndList)
{
    TStatMainForm viewer(context(), nullptr);
    showStatistic(viewer, u8("Vins par pays"));
    // Worked: the countries hold 1, 1 and 9 of 11 wines, so 1/11 gives 9,1 % and 9/11 gives 81,8
    // %.
    EXPECT_EQ(viewer.marks(), (QStringList{u8("Écosse 9,1 %"), u8("Espagne 9,1 %"), u8("France 81,8 %")}));
    // The marks switch without running the statistic again.
    db().exec(QStringLiteral("DELETE FROM BOTTLE"));
    db().exec(QStringLiteral("DELETE FROM WINE"));
    child<QComboBox>(viewer, "Ed_Mark")->setCurrentIndex(1);
    EXPECT_EQ(viewer.marks(), (QStringList{u8("Écosse 1"), u8("Espagne 1"), u8("France 9")}));
    EXPECT_TRUE(viewer.tablePage().contains(QStringLiteral("<b>TOTAL</b>")));
    // The list tab's plain text ends with the total of 11 on the line after TOTAL.
    EXPECT_TRUE(child<QTextBrowser>(viewer, "WebBrowser2")->toPlainText().contains(QStringLiteral("TOTAL\n11")));
    // The chart's tab prints; the others export.
    auto *tabs = child<QTabWidget>(viewer, "TabNoteBook");
    // Tab 0 is the chart, where only Print is visible; tab 2 shows Export instead.
    EXPECT_TRUE(child<QPushButton>(viewer, "Btn_Print")->isVisibleTo(&viewer));
    EXPECT_FALSE(child<QPushButton>(viewer, "Btn_Export")->isVisibleTo(&viewer));
    tabs->setCurrentIndex(2);
    EXPECT_FALSE(child<QPushButton>(viewer, "Btn_Print")->isVisibleTo(&viewer));
    EXPECT_TRUE(child<QPushButton>(viewer, "Btn_Export")->isVisibleTo(&viewer));
    // The text export runs the statistic again: the table, then the list.
    QTemporaryDir out;
    tabs->setCurrentIndex(1);
    prompt::setNextFileName(out.filePath(QStringLiteral("pays.txt")));
    child<QPushButton>(viewer, "Btn_Export")->menu()->actions().at(0)->trigger();
    // The export ran the statistic again on the emptied tables, so only the header line is left.
    EXPECT_EQ(readFile(out.filePath(QStringLiteral("pays.txt"))), QByteArray("Pays\tNombre\r\n"));
    tabs->setCurrentIndex(2);
    // Rotation turns and stops, its hint saying what a click does.
    auto *rotate = child<QPushButton>(viewer, "Btn_Rotate");
    QTest::mouseClick(rotate, Qt::LeftButton);
    EXPECT_TRUE(viewer.rotating());
    // The tooltip names what the next click does: rotation is on, so it offers to turn it off.
    EXPECT_EQ(rotate->toolTip(), QStringLiteral("Rotation OFF"));
    QTest::mouseClick(rotate, Qt::LeftButton);
    EXPECT_FALSE(viewer.rotating());
    viewer.reject();
}

// The chart is the program's own: neither Qt Charts nor Qt's OpenGL
// libraries, which it would pull in, are loaded at start or by the window.
TEST_F(Viewers, ThePieTurnsFromItsStartAngleAndNeedsNoChartLibrary)
{
    TStatMainForm viewer(context(), nullptr);
    showStatistic(viewer, u8("Vins par pays"));
    auto *chart = child<PieChart>(viewer, "Chart");
    ASSERT_EQ(chart->slices().size(), 3);
    // The pie starts at 240 degrees.
    EXPECT_EQ(chart->startAngle(), 240);
    auto *rotate = child<QPushButton>(viewer, "Btn_Rotate");
    QTest::mouseClick(rotate, Qt::LeftButton);
    // Rotating must pass 250 degrees within two seconds.
    EXPECT_TRUE(QTest::qWaitFor([chart] { return chart->startAngle() >= 250; }, 2000));
    QTest::mouseClick(rotate, Qt::LeftButton);
    // After the second click the angle must not move during a 60 ms wait.
    const double stopped = chart->startAngle();
    QTest::qWait(60);
    EXPECT_EQ(chart->startAngle(), stopped);
    // Worked: every step adds two degrees, so 250 would give 10 and a remainder of 0.
    EXPECT_EQ(std::fmod(stopped - 240, 2), 0); // two degrees a turn
    // Other marks start the pie over.
    child<QComboBox>(viewer, "Ed_Mark")->setCurrentIndex(1);
    // Changing marks sets the angle back to 240.
    EXPECT_EQ(chart->startAngle(), 240);
    EXPECT_FALSE(chart->grab().isNull());
    // Checked at the end, after the window and its chart have been shown, grabbed and rotated.
    EXPECT_FALSE(mapped("libQt6Charts"));
    EXPECT_FALSE(mapped("libQt6OpenGL"));
    viewer.reject();
}

TEST_F(Viewers, APieWithManySmallSlicesGroupsThemAndPrints)
{
    // Thirty producers, most with one wine: the small ones share "Autres".
    for (int i = 0; i < 30; ++i) {
        // Each new producer gets exactly one wine, so most slices are small.
        db().exec(QStringLiteral("INSERT INTO COMPAGNY (Id_File, Title, CoType) VALUES (-1, ?, 1)"),
                  {QStringLiteral("Domaine %1").arg(i)});
        const qint64 producer = db().lastInsertId();
        db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Id_Producer) VALUES (?, ?, ?)"),
                  {m_dossier, QStringLiteral("Vin %1").arg(i), producer});
    }
    TStatMainForm viewer(context(), nullptr);
    showStatistic(viewer, u8("Vins par producteur"));
    const QStringList marks = viewer.marks();
    // At most ten marks are shown, the last being the grouped "Autres" slice.
    EXPECT_LE(marks.size(), 10);
    EXPECT_TRUE(marks.last().startsWith(QStringLiteral("Autres "))) << marks.join(u'|').toStdString();
    shoot(&viewer, "stat_pie");
    child<QTabWidget>(viewer, "TabNoteBook")->setCurrentIndex(1);
    shoot(&viewer, "stat_table");
    child<QTabWidget>(viewer, "TabNoteBook")->setCurrentIndex(0);

    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed: printing would reach it";
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("camembert.pdf"));
    prompt::setNextFileName(pdf);
    QTest::mouseClick(child<QPushButton>(viewer, "Btn_Print"), Qt::LeftButton);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The title, then the slices' marks around the pie.
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u8("Vins par producteur"))) << printed.toStdString();
    for (const QString &mark : marks)
        EXPECT_TRUE(printed.contains(mark.section(u' ', 0, -3))) << mark.toStdString();
    // The confirmation message names the PDF file.
    EXPECT_TRUE(lastAsked()->message.text.contains(QStringLiteral("camembert.pdf")));
    viewer.reject();
}

TEST_F(Viewers, TheStatisticsBuilderNeedsATitleAndAReferenceAndSumsAColumn)
{
    const QString folder = definitionFolder(folders().program, Kind::Stat);
    BuilderSource source;
    // The builder is given the statistics field tree and database description read from the
    // program's definition folder.
    source.fields = readFieldsTree(folder + QStringLiteral("FieldsTree.def"), Kind::Stat, &db(), m_dossier);
    source.database = readDatabaseDef(folder + QStringLiteral("DataBase.def"));
    source.db = &db();
    source.dossier = m_dossier;
    TStatBuilder b(source, {}, {}, nullptr);
    b.show();
    auto *ok = child<QPushButton>(b, "Btn_Ok");
    QTest::keyClicks(child<QLineEdit>(b, "Ed_Title"), u8("Achats par pays"));
    EXPECT_FALSE(ok->isEnabled());
    auto *fields = child<QTreeWidget>(b, "tree_Fields");
    fields->setCurrentItem(findNode(fields, u8("Pays")));
    QTest::mouseClick(child<QPushButton>(b, "Btn_StatField"), Qt::LeftButton);
    // The reference field shows with two leading spaces.
    EXPECT_EQ(child<QLineEdit>(b, "Ed_StatField")->text(), u8("  Pays"));
    // A title and a reference are enough; the field list can stay empty.
    EXPECT_TRUE(ok->isEnabled()); // the list may stay empty
    auto *type = child<QComboBox>(b, "Ed_TypeStat");
    EXPECT_EQ(type->itemText(0), u8("Compteur (Id)"));
    const int price = type->findText(u8("Somme (Prix d'achat unitaire)"));
    ASSERT_GT(price, 0);
    type->setCurrentIndex(price);
    // chooseType is called with the same index that was just set on the combo.
    b.chooseType(price);
    shoot(&b, "stat_builder");
    QTest::mouseClick(ok, Qt::LeftButton);
    // Worked: the summed column goes in braces after the reference field, and the FIELDS and
    // FILTERS sections stay empty.
    EXPECT_EQ(b.definition(),
              u8("[STATFIELD]\r\nPays[WINE_COUNTRY.Title-STR]{BOTTLE.PurchasePrice}\r\n[FIELDS]\r\n[FILTERS]\r\n"));
}

TEST_F(Viewers, BuilderScreenshotWithADefinition)
{
    const QString folder = definitionFolder(folders().program, Kind::Query);
    BuilderSource source;
    source.fields = readFieldsTree(folder + QStringLiteral("FieldsTree.def"), Kind::Query, &db(), m_dossier);
    source.database = readDatabaseDef(folder + QStringLiteral("DataBase.def"));
    const auto id = findItem(db(), Kind::Query, u8("Cave/Bouteilles à boire cette année"));
    ASSERT_TRUE(id.has_value());
    TQueryBuilder b(source, u8("Bouteilles à boire cette année"), readDefinition(db(), Kind::Query, *id), nullptr);
    b.show();
    // The stored definition yields five filter lines, the links between filters included.
    EXPECT_EQ(listTexts(child<QListWidget>(b, "lst_Filters")).size(), 5);
    // The builder's minimum size has to fit a 1366 by 768 screen.
    EXPECT_LE(b.minimumSizeHint().width(), 1366);
    EXPECT_LE(b.minimumSizeHint().height(), 768);
    shoot(&b, "query_builder");
    // Removing the field of a filter takes the filter and its link away.
    child<QListWidget>(b, "lst_Fields")->setCurrentRow(0);
    // Removing field 0 takes its filter and the link after it, leaving three lines.
    b.removeField();
    EXPECT_EQ(listTexts(child<QListWidget>(b, "lst_Filters")),
              (QStringList{u8("Boire à partir de <= Année en cours"), u8("ET"), u8("Stock > 0")}));
}

} // namespace
