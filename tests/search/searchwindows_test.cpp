// The search windows driven as a user would: the fast search's fifteen rows,
// the result window moving the main window, the selection criteria with
// their files, and the commands that follow the selection.
#include "platform/prompt.h"
#include "search/fastsearchengine.h"
#include "search/reqfile.h"
#include "search/searchengine.h"
#include "search/searchresult.h"
#include "shell/commandset.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// Lets gtest print QString values as quoted UTF-8 text in failure messages. gtest finds this
// overload because QString lives in the global namespace.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Field names, data and expected clauses carry accents such as é and °, so literals are decoded as
// UTF-8.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a row widget's object name with a two-digit row number: ("Ed_Data", 3) gives "Ed_Data03"
// and ("Btn_Field", 12) gives "Btn_Field12".
QString numbered(const char *prefix, int row)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

// Finds the widget of type T whose name is the prefix followed by the padded row number.
template <class T>
T *rowChild(const QWidget &w, const char *prefix, int row)
{
    return child<T>(w, qPrintable(numbered(prefix, row)));
}

// Opens a box's pick list with its button and chooses entry in it.
void pick(QWidget &w, const char *button, const QString &entry)
{
    QTest::mouseClick(child<QToolButton>(w, button), Qt::LeftButton);
    // A missing entry fails the test and prints the whole list joined by |. The fatal assertion
    // only leaves this helper, so the caller carries on after it.
    ASSERT_TRUE(pickEntry(entry)) << button << " has no " << entry.toStdString() << " in "
                                  << pickEntries().join(u'|').toStdString();
}

// Replaces a box's text through key events. Select all and Delete empty the box, so an empty text
// leaves it blank, and the new text then arrives as typing.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

void saveShot(QWidget *w, const char *name)
{
    // Screenshots are taken only when TONNEL_SCREENSHOTS names a folder. Otherwise saveShot does
    // nothing.
    const QString folder = qEnvironmentVariable("TONNEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // mkpath creates the folder and any missing parents, and the image is written there as
    // name.png.
    QDir().mkpath(folder);
    w->grab().save(folder + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

// Room a window manager takes for a title bar and a panel.
constexpr int kTitleBar = 40;

void expectFits(QWidget *w)
{
    // The larger of the current size and the minimum size hint is checked, so a window that would
    // grow to its hint is judged at that size.
    const QSize size = w->size().expandedTo(w->minimumSizeHint());
    // The limits are a 1366×768 screen less kTitleBar: width at most 1366, height at most 728.
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768 - kTitleBar);
}

// Records the state every update hands to the families.
class StateProbe : public CommandFamily
{
public:
    void attach(CommandSet &) override {}
    // Each update overwrites last, so after any call it holds the most recent state.
    void update(const CommandState &state) override { last = state; }
    CommandState last;
};

} // namespace

// --- The fast search on its own ----------------------------------------------

class FastSearchTest : public CellarTest
{
protected:
    void SetUp() override
    {
        CellarTest::SetUp();
        // The window searches dossier 1, which is why every expected clause begins WHERE
        // WINE.Id_File=1.
        m_window = std::make_unique<TFastSearchEngine>(db(), 1);
        m_window->show();
        // Waiting until the window is exposed lets focus and key clicks reach it from the test's
        // first step.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        // The window is built on db(), so it is released before the base fixture tears down.
        m_window.reset();
        CellarTest::TearDown();
    }
    QLineEdit *data(int row) { return rowChild<QLineEdit>(*m_window, "Ed_Data", row); }
    QPushButton *ok() { return child<QPushButton>(*m_window, "Btn_Ok"); }

    std::unique_ptr<TFastSearchEngine> m_window;
};

TEST_F(FastSearchTest, OpensWithItsFifteenDefaultRowsAndOkDisabled)
{
    const char *fields[] = {"Code vin",   "Code bouteille", "Titre",  "Catégorie",    "Pays",
                            "Région",     "Appellation",    "Cépage", "Couleur",      "Classement",
                            "Producteur", "Millésime",      "Format", "Date d'achat", "Fournisseur"};
    // Rows are numbered 1 to 15, so row n expects fields[n - 1], for example row 12 expects
    // Millésime.
    for (int row = 1; row <= 15; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowChild<QLineEdit>(*m_window, "Ed_Field", row)->text(), u8(fields[row - 1]));
        EXPECT_TRUE(rowChild<QLineEdit>(*m_window, "Ed_Field", row)->isReadOnly());
        EXPECT_EQ(rowChild<QLineEdit>(*m_window, "Ed_Operator", row)->text(), u8("="));
        EXPECT_TRUE(data(row)->text().isEmpty());
        EXPECT_FALSE(data(row)->isReadOnly());
    }
    // Ok is off while no row has data, yet it is already the default button.
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_TRUE(ok()->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), data(1));
}

// Each case types into rows, possibly after choosing another field or
// operator through the pick lists; Ok and the clause follow.
TEST_F(FastSearchTest, RowsBecomeTheClauseOnlyWhenEveryTypedRowCanBeSearched)
{
    // A row to fill: its number, an optional field and operator to pick, and the text to type. A
    // null op keeps the row's "=".
    struct Row {
        int row;
        const char *field; // nullptr: the row's default
        const char *op;
        const char *data;
    };
    // ok is the expected state of Ok. where, when set, is the exact clause expected, and nullptr
    // leaves the clause unchecked.
    const struct Case {
        const char *name;
        std::vector<Row> rows;
        bool ok;
        const char *where;
    } cases[] = {
        {"a title prefix", {{3, nullptr, nullptr, "Ch%"}}, true, "WHERE WINE.Id_File=1 AND [WINE].[Title] LIKE 'Ch%'"},
        {"a % turns any operator into LIKE",
         {{3, nullptr, ">", "Bor%"}},
         true,
         "WHERE WINE.Id_File=1 AND [WINE].[Title] LIKE 'Bor%'"},
        {"quotes doubled",
         {{3, nullptr, nullptr, "Château d'Yquem"}},
         true,
         "WHERE WINE.Id_File=1 AND [WINE].[Title]='Château d''Yquem'"},
        {"rows in order, joined by AND",
         {{3, nullptr, nullptr, "Ch%"}, {12, nullptr, ">=", "1990"}},
         true,
         "WHERE WINE.Id_File=1 AND [WINE].[Title] LIKE 'Ch%' AND [BOTTLE].[Vintage]>=1990"},
        {"a decimal comma",
         {{1, "Prix d'achat unitaire", "<", "12,50"}},
         true,
         "WHERE WINE.Id_File=1 AND [BOTTLE].[PurchasePrice]<12.50"},
        {"a date", {{14, nullptr, nullptr, "01/03/2004"}}, true, "WHERE WINE.Id_File=1 AND [BOTTLE].[PurchaseDate]=#3/1/2004#"},
        {"an impossible date", {{14, nullptr, nullptr, "31/02/2004"}}, false, nullptr},
        {"a short date", {{14, nullptr, nullptr, "1/3/2004"}}, false, nullptr},
        {"a vintage that is no number", {{3, nullptr, nullptr, "Ch%"}, {12, nullptr, nullptr, "19a0"}}, false, nullptr},
        {"a % in a number", {{12, nullptr, nullptr, "19%"}}, false, nullptr},
        {"the same field twice",
         {{1, "Titre", nullptr, "Ch%"}, {3, nullptr, nullptr, "%Cuvée%"}},
         true,
         "WHERE WINE.Id_File=1 AND [WINE].[Title] LIKE 'Ch%' AND [WINE].[Title] LIKE '%Cuvée%'"},
        {"a custom field",
         {{2, "Champ personnalisé n°3 (Divers 3)", nullptr, "x"}},
         true,
         "WHERE WINE.Id_File=1 AND [WINE].[Misc03]='x'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh window, so rows typed in the previous case do not carry over.
        m_window = std::make_unique<TFastSearchEngine>(db(), 1);
        m_window->show();
        for (const Row &r : c.rows) {
            // The field and operator are picked before the data is typed, so the text is checked
            // against the row's final field.
            if (r.field)
                pick(*m_window, qPrintable(numbered("Btn_Field", r.row)), u8(r.field));
            if (r.op)
                pick(*m_window, qPrintable(numbered("Btn_Operator", r.row)), u8(r.op));
            typeText(data(r.row), u8(r.data));
        }
        // One row that cannot be searched, such as vintage 19a0 or the date 31/02/2004, turns Ok
        // off for the whole window.
        EXPECT_EQ(ok()->isEnabled(), c.ok);
        if (c.where) {
            // Dates are typed day first and searched month first: 01/03/2004 gives #3/1/2004#. A
            // decimal comma becomes a point: 12,50 gives 12.50.
            EXPECT_EQ(m_window->whereClause(), u8(c.where));
        }
    }
}

TEST_F(FastSearchTest, ABadRowIsMarkedAndClearingItGivesOkBack)
{
    typeText(data(3), QStringLiteral("Ch%"));
    EXPECT_TRUE(ok()->isEnabled());
    typeText(data(12), QStringLiteral("19a0"));
    EXPECT_FALSE(ok()->isEnabled());
    // The bad row is flagged through its invalid property and given a tooltip.
    EXPECT_TRUE(data(12)->property("invalid").toBool());
    EXPECT_FALSE(data(12)->toolTip().isEmpty());
    // Emptying the bad row clears its flag and gives Ok back, because an empty row is not
    // searched.
    retype(data(12), {});
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_FALSE(data(12)->property("invalid").toBool());
    retype(data(3), {});
    EXPECT_FALSE(ok()->isEnabled()) << "no row has data";
}

TEST_F(FastSearchTest, EnterOpensTheRowsListsAndTheValuesComeFromTheDossier)
{
    // Enter in the data box of "Millésime": the vintages of the dossier, as the data box shows them.
    data(12)->setFocus();
    // Enter in a data box opens the list of values that field holds in the dossier.
    QTest::keyClick(data(12), Qt::Key_Return);
    const QStringList vintages = pickEntries();
    EXPECT_TRUE(vintages.contains(QStringLiteral("2015")));
    // The empty entry stands for bottle lines that have no vintage.
    EXPECT_TRUE(vintages.contains(QString())) << "lines without vintage";
    ASSERT_TRUE(pickEntry(QStringLiteral("2019")));
    EXPECT_EQ(data(12)->text(), QStringLiteral("2019"));
    EXPECT_TRUE(ok()->isEnabled());

    // Prices with the decimal comma; choosing one reads back as a search.
    pick(*m_window, "Btn_Field01", u8("Prix d'achat unitaire"));
    // The data button of row 1 opens the same value list as Enter, here for the purchase prices.
    QTest::mouseClick(child<QToolButton>(*m_window, "Btn_Data01"), Qt::LeftButton);
    EXPECT_TRUE(pickEntries().contains(QStringLiteral("17,9")));
    ASSERT_TRUE(pickEntry(QStringLiteral("17,9")));
    // Rows join in row order, so row 1's price comes before row 12's vintage. The list entry 17,9
    // is searched as 17.9.
    EXPECT_EQ(m_window->whereClause(), u8("WHERE WINE.Id_File=1 AND [BOTTLE].[PurchasePrice]=17.9 AND [BOTTLE].[Vintage]=2019"));

    // Purchase dates as the data box takes them.
    QTest::mouseClick(child<QToolButton>(*m_window, "Btn_Data14"), Qt::LeftButton);
    // The date entry is listed day first, 15/03/2018, and searched month first, #3/15/2018#.
    EXPECT_TRUE(pickEntries().contains(QStringLiteral("15/03/2018"))) << pickEntries().join(u'|').toStdString();
    ASSERT_TRUE(pickEntry(QStringLiteral("15/03/2018")));
    EXPECT_TRUE(m_window->whereClause().endsWith(QStringLiteral(" AND [BOTTLE].[PurchaseDate]=#3/15/2018#")));

    // The operator box: Enter, then the five operators.
    QLineEdit *op = child<QLineEdit>(*m_window, "Ed_Operator12");
    op->setFocus();
    QTest::keyClick(op, Qt::Key_Return);
    // Enter in an operator box lists search::operators(), in their order.
    EXPECT_EQ(pickEntries(), search::operators());
    ASSERT_TRUE(pickEntry(QStringLiteral(">=")));
    EXPECT_EQ(op->text(), QStringLiteral(">="));
}

TEST_F(FastSearchTest, ACustomFieldShowsTheDossiersCaption)
{
    // Sets the dossier's caption for the third custom field to Robe, and inserts the CUSTOMLAB row
    // when the update found none.
    db().exec(QStringLiteral("UPDATE CUSTOMLAB SET Wine_Misc03='Robe' WHERE Id_File=1"));
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM CUSTOMLAB WHERE Id_File=1")).toInt() == 0)
        db().exec(QStringLiteral("INSERT INTO CUSTOMLAB (Id_File, Wine_Misc03) VALUES (1, 'Robe')"));
    // The window is rebuilt after the change, so its field list is built with the new caption.
    m_window = std::make_unique<TFastSearchEngine>(db(), 1);
    m_window->show();
    QTest::mouseClick(child<QToolButton>(*m_window, "Btn_Field01"), Qt::LeftButton);
    EXPECT_TRUE(pickEntries().contains(u8("Champ personnalisé n°3 (Robe)")));
    // The field list holds 30 entries in all, the custom fields included.
    EXPECT_EQ(pickEntries().size(), 30);
}

// --- Through the main window ----------------------------------------------------

class SearchWindowsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The run selection outlives any window, so it is emptied before and after each test.
        // prompt::clear drops recorded prompts and queued answers.
        search::runSelection().clear();
        prompt::clear();
    }
    void TearDown() override
    {
        search::runSelection().clear();
        MainWindowTest::TearDown();
    }

    // Runs the fast search with a title typed, then acts on the result window.
    void fastSearch(const QString &title, std::function<void(TSearchResult *)> onResult)
    {
        bool engineShown = false;
        bool resultShown = false;
        // A whenShown handler runs once its window appears. The result handler is registered
        // inside the engine's handler, before Ok is clicked, so it is ready when Ok opens the
        // result window.
        whenShown<TFastSearchEngine>([&](TFastSearchEngine *w) {
            engineShown = true;
            typeText(child<QLineEdit>(*w, "Ed_Data03"), title);
            whenShown<TSearchResult>([&](TSearchResult *r) {
                resultShown = true;
                onResult(r);
                // A result window the callback left open is rejected, and so is the engine below,
                // so the command returns.
                if (r->isVisible())
                    r->reject();
            });
            QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
            if (w->isVisible())
                w->reject();
        });
        command("Popup_Search_FastSearch")->trigger();
        // Both flags prove that the windows appeared. Without them, a window that never opened
        // would let the callbacks' checks pass unseen.
        EXPECT_TRUE(engineShown);
        EXPECT_TRUE(resultShown);
    }

    // Opens the criteria window and lets drive act on it; closed if left open.
    void criteria(std::function<void(TSearchEngine *)> drive)
    {
        bool shown = false;
        whenShown<TSearchEngine>([&](TSearchEngine *w) {
            shown = true;
            drive(w);
            // The window is rejected only if drive left it open, for example when drive already
            // clicked Ok or Cancel.
            if (w->isVisible())
                w->reject();
        });
        command("Popup_Search_Research")->trigger();
        EXPECT_TRUE(shown);
    }

    // Collects every cell under each column whose header is field, top to bottom. With no such
    // header the list is empty.
    QStringList column(QTableView *grid, const char *field)
    {
        QStringList out;
        const auto *model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == u8(field))
                for (int r = 0; r < model->rowCount(); ++r)
                    out << model->index(r, c).data().toString();
        return out;
    }
};

// Adds one line through the entry row: field and operator from their lists,
// the link when given, the data typed, then Enter.
void addLine(TSearchEngine *w, const char *field, const char *op, const QString &data, const char *link = nullptr)
{
    // The field is picked first, because choosing another field clears the data box.
    pick(*w, "Btn_Field", u8(field));
    if (link)
        pick(*w, "Btn_Link", u8(link));
    QLineEdit *box = child<QLineEdit>(*w, "Ed_Data");
    retype(box, data);
    // "=" is not picked. Any other operator is picked after the data is typed, since the operator
    // list offers "=" alone while the data box is empty.
    if (QString::fromUtf8(op) != u8("="))
        pick(*w, "Btn_Operator", u8(op));
    box->setFocus();
    // Enter in the data box adds the line, as the Add button would.
    QTest::keyClick(box, Qt::Key_Return);
}

TEST_F(SearchWindowsTest, ChoosingAResultLineMovesTheMainWindowToItsWine)
{
    show();
    // The main window starts on wine 1.
    ASSERT_EQ(m_form->currentWine(), 1);
    fastSearch(QStringLiteral("Sancerre%"), [&](TSearchResult *r) {
        auto *grid = child<QTableView>(*r, "Grid_Result");
        EXPECT_EQ(column(grid, "Titre"), QStringList{u8("Sancerre Cuvée des Silex")});
        EXPECT_EQ(column(grid, "Apogée"), QStringList{u8("2025 - 2026")});
        EXPECT_TRUE(child<QPushButton>(*r, "Btn_Ok")->isEnabled());
        expectFits(r);
        saveShot(r, "search-result");
        // Enter in the grid takes the current line as Ok does, which moves the main window to wine
        // 5.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    EXPECT_EQ(m_form->currentWine(), 5);

    // Cancelled: the main window stays where it was.
    fastSearch(QStringLiteral("Rioja%"),
               [&](TSearchResult *r) { QTest::mouseClick(child<QPushButton>(*r, "Btn_Cancel"), Qt::LeftButton); });
    // Cancel leaves the main window on wine 5.
    EXPECT_EQ(m_form->currentWine(), 5);

    // Nothing found: an empty grid and no Ok.
    fastSearch(QStringLiteral("Introuvable%"), [&](TSearchResult *r) {
        EXPECT_EQ(child<QTableView>(*r, "Grid_Result")->model()->rowCount(), 0);
        // With no line to choose, Ok is disabled.
        EXPECT_FALSE(child<QPushButton>(*r, "Btn_Ok")->isEnabled());
    });
    EXPECT_EQ(m_form->currentWine(), 5);
}

TEST_F(SearchWindowsTest, TheResultHoldsOneLinePerBottleLineAndTheChosenLinesWine)
{
    show();
    fastSearch(QStringLiteral("Ch%"), [&](TSearchResult *r) {
        auto *grid = child<QTableView>(*r, "Grid_Result");
        // Château Haut-Verdelais (2 lines), Château Peyrebrune-Lalande (2), Châteauneuf-du-Pape (2), by title and vintage.
        EXPECT_EQ(column(grid, "Millésime").join(u' '), QStringLiteral("2015 2019 2011 2017 2019 2022"));
        // Row 3 is the fourth line, Château Peyrebrune-Lalande 2017, whose wine is 8.
        grid->selectRow(3);
        QTest::mouseClick(child<QPushButton>(*r, "Btn_Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(m_form->currentWine(), 8);
}

TEST_F(SearchWindowsTest, OrStaysInsideTheOpenDossier)
{
    // Another dossier with a red wine: "OU Couleur = Rouge" must not reach it.
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, FullName, LoginName, LoginPassword, Administrator, Comment) VALUES "
                             "(2, '', 'Autre cave', '', 0, '')"));
    // Profile 2 is a second dossier. Its red wine would appear if the OU line escaped the dossier
    // condition.
    db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Id_Producer, Id_Country, Id_Region, Id_Appellation, Title, Color) "
                             "VALUES (2, -1, 1, -1, -1, 'Rouge d''ailleurs', 'Rouge')"));
    show();
    bool resultShown = false;
    whenShown<TSearchEngine>([&](TSearchEngine *w) {
        addLine(w, "Pays", "=", u8("Espagne"));
        addLine(w, "Couleur", "=", u8("Rouge"), "OU");
        EXPECT_EQ(child<QListWidget>(*w, "Selec")->count(), 2);
        whenShown<TSearchResult>([&](TSearchResult *r) {
            resultShown = true;
            auto *grid = child<QTableView>(*r, "Grid_Result");
            // Rouge in the sample: Haut-Verdelais (2 lines), Volnay, Châteauneuf (2), Rioja.
            EXPECT_EQ(column(grid, "Titre"),
                      QStringList({u8("Château Haut-Verdelais"), u8("Château Haut-Verdelais"),
                                   u8("Châteauneuf-du-Pape Cuvée des Garrigues"), u8("Châteauneuf-du-Pape Cuvée des Garrigues"),
                                   u8("Rioja Reserva"), u8("Volnay Vieilles Vignes")}));
            // The titles come sorted, and the red wine of dossier 2 is not among them.
            r->reject();
        });
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    command("Popup_Search_Research")->trigger();
    EXPECT_TRUE(resultShown);
}

TEST_F(SearchWindowsTest, ACriteriaFileIsSavedAndLoadedBackByteForByte)
{
    show();
    // The second file is saved after loading the first, so comparing the two proves a load and
    // save round trip keeps every byte.
    const QString first = userData() + QStringLiteral("selection.req");
    const QString second = userData() + QStringLiteral("again.req");
    QStringList shown;
    criteria([&](TSearchEngine *w) {
        expectFits(w);
        addLine(w, "Pays", "=", u8("France"));
        addLine(w, "Millésime", ">=", u8("1995"), "OU");
        // "Château d'Yquem " is 16 characters, plus 30 x makes 46, so the line keeps 40: the title
        // and 24 x.
        addLine(w, "Titre", "=", u8("Château d'Yquem ") + QString(30, u'x')); // cut at 40
        addLine(w, "Date d'achat", "<", u8("01/03/2024"), "ET");
        auto *list = child<QListWidget>(*w, "Selec");
        ASSERT_EQ(list->count(), 4);
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        saveShot(w, "search-criteria");

        // setNextFileName answers the next file dialog with first. asked() records each prompt in
        // order, so the save request is entry 0.
        prompt::setNextFileName(first);
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Save"), Qt::LeftButton);
        EXPECT_TRUE(prompt::lastText().contains(first)) << "the file written is named";
        EXPECT_EQ(prompt::asked().at(0).fileRequest.kind, prompt::FileKind::Save);
        EXPECT_EQ(prompt::asked().at(0).fileRequest.filter, u8("Fichier de requêtes (*.req)"));

        // Everything deleted (the question defaults to Non), then the file loaded back.
        prompt::setNextAnswer(prompt::Yes);
        // Yes was queued just before, because the question would otherwise take its default, Non,
        // and keep the lines.
        QTest::mouseClick(child<QPushButton>(*w, "Btn_DeleteAll"), Qt::LeftButton);
        EXPECT_EQ(list->count(), 0);
        prompt::setNextFileName(first);
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Open"), Qt::LeftButton);
        QStringList loaded;
        for (int i = 0; i < list->count(); ++i)
            loaded << list->item(i)->text();
        // Loading rebuilds the list with the same shown text, links and the cut title included.
        EXPECT_EQ(loaded, shown);

        prompt::setNextFileName(second);
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Save"), Qt::LeftButton);
    });
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    // The file holds one record of 2945 bytes.
    EXPECT_EQ(bytes.size(), 2945);
    EXPECT_EQ(bytes, b.readAll());
    EXPECT_EQ(bytes.mid(1271 + 2 * 41 + 1, 40), QByteArray("Ch\xe2teau d'Yquem ") + QByteArray(24, 'x'));
    EXPECT_EQ(bytes.mid(2728 + 6 + 1, 2), QByteArray("OU"));
    // The window was cancelled, yet the loaded criteria are the run's.
    EXPECT_EQ(search::runSelection().size(), 4);
}

TEST_F(SearchWindowsTest, AShortFileIsRefusedAndTheSelectionStaysAsItWas)
{
    show();
    const QString path = userData() + QStringLiteral("short.req");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2944 zero bytes: one byte short of a record.
        f.write(QByteArray(2944, '\0'));
    }
    criteria([&](TSearchEngine *w) {
        addLine(w, "Pays", "=", u8("France"));
        whenShown<TSearchResult>([](TSearchResult *r) { r->reject(); });
        // A first run with Ok makes Pays = France the run selection.
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    ASSERT_EQ(search::runSelection().size(), 1);
    criteria([&](TSearchEngine *w) {
        // Prompts from the first run are cleared, so asked() then holds just the file request and
        // the error.
        prompt::clear();
        prompt::setNextFileName(path);
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Open"), Qt::LeftButton);
        ASSERT_EQ(prompt::asked().size(), 2);
        EXPECT_EQ(prompt::asked().at(1).message.icon, prompt::Icon::Error);
        // The error names the size that was found.
        EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("2944"))) << prompt::lastText().toStdString();
        EXPECT_EQ(child<QListWidget>(*w, "Selec")->count(), 1);
    });
    // The refused file changes neither the list nor the run selection.
    EXPECT_EQ(search::runSelection().size(), 1);
    EXPECT_EQ(search::runSelection().lines().at(0).criterion.data, QStringLiteral("France"));
}

TEST_F(SearchWindowsTest, TheListHoldsThirtyOneLinesAndDeletingFollowsTheRules)
{
    show();
    criteria([&](TSearchEngine *w) {
        auto *list = child<QListWidget>(*w, "Selec");
        auto *add = child<QPushButton>(*w, "Btn_Add");
        for (int i = 0; i < 31; ++i)
            addLine(w, "Millésime", "=", QString::number(1970 + i));
        EXPECT_EQ(list->count(), 31);
        EXPECT_FALSE(add->isEnabled()) << "a 32nd line has no room";
        QLineEdit *data = child<QLineEdit>(*w, "Ed_Data");
        data->setFocus();
        // Enter on a full list adds nothing.
        QTest::keyClick(data, Qt::Key_Return);
        EXPECT_EQ(list->count(), 31);

        // Delete-all asks first, and defaults to Non.
        QTest::mouseClick(child<QPushButton>(*w, "Btn_DeleteAll"), Qt::LeftButton);
        // With no answer queued, the question takes its default, No, and the list keeps its lines.
        EXPECT_EQ(prompt::asked().last().message.defaultButton, prompt::No);
        EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("31")));
        EXPECT_EQ(list->count(), 31);
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_DeleteAll"), Qt::LeftButton);
        EXPECT_EQ(list->count(), 0);
        // Emptying the list frees room, so Add comes back.
        EXPECT_TRUE(add->isEnabled());

        // Pays = France, OU Couleur = Rouge; deleting the first shows the second first, with the blank prefix.
        addLine(w, "Pays", "=", u8("France"));
        addLine(w, "Couleur", "=", u8("Rouge"), "OU");
        // A line after the first shows its link word, OU, before the field.
        EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("OU Couleur")));
        list->setCurrentRow(0);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Delete"), Qt::LeftButton);
        ASSERT_EQ(list->count(), 1);
        // The new first line shows six blanks where its link was, and the clause below drops the
        // OR.
        EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("      Couleur =")));
        EXPECT_EQ(w->lines().whereClause(search::FieldCatalogue(), 1), u8("WHERE WINE.Id_File=1 AND ([WINE].[Color]='Rouge')"));

        // Deleting the only line leaves nothing to delete, link or save.
        // The Delete key does the same in the list.
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(list->count(), 0);
        // With the list empty, both delete buttons, the link controls and Save are off.
        for (const char *name : {"Btn_Delete", "Btn_DeleteAll"})
            EXPECT_FALSE(child<QPushButton>(*w, name)->isEnabled()) << name;
        for (const char *name : {"Btn_Link", "Btn_Save"})
            EXPECT_FALSE(child<QToolButton>(*w, name)->isEnabled()) << name;
        EXPECT_FALSE(child<QLineEdit>(*w, "Ed_Link")->isEnabled());
    });
}

TEST_F(SearchWindowsTest, TheEntryRowFollowsTheInputRule)
{
    show();
    criteria([&](TSearchEngine *w) {
        auto *add = child<QPushButton>(*w, "Btn_Add");
        auto *data = child<QLineEdit>(*w, "Ed_Data");
        EXPECT_EQ(w->focusWidget(), data);
        EXPECT_EQ(child<QLineEdit>(*w, "Ed_Field")->text(), QStringLiteral("Code vin"));
        // Add is off while the data box is empty.
        EXPECT_FALSE(add->isEnabled());
        // The operator list offers "=" alone while there is no data.
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Operator"), Qt::LeftButton);
        EXPECT_EQ(pickEntries(), QStringList{QStringLiteral("=")});
        // Escape closes the pick list without choosing an entry.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

        pick(*w, "Btn_Field", u8("Date d'achat"));
        typeText(data, QStringLiteral("31/02/2004"));
        EXPECT_FALSE(add->isEnabled());
        EXPECT_TRUE(data->property("invalid").toBool());
        // 2004 is a leap year, so 29/02/2004 is accepted where 31/02/2004 was not.
        retype(data, QStringLiteral("29/02/2004"));
        EXPECT_TRUE(add->isEnabled());
        // Another field clears the data it held.
        pick(*w, "Btn_Field", u8("Prix d'achat unitaire"));
        EXPECT_TRUE(data->text().isEmpty());
        typeText(data, QStringLiteral("12,5"));
        EXPECT_TRUE(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        // 12,5 typed with a comma is searched as 12.5, and the line is marked numeric.
        EXPECT_EQ(w->lines().whereClause(search::FieldCatalogue(), 1),
                  u8("WHERE WINE.Id_File=1 AND ([BOTTLE].[PurchasePrice]=12.5)"));
        EXPECT_TRUE(w->lines().lines().at(0).numeric);
    });
}

TEST_F(SearchWindowsTest, TheSelectionCommandsFollowTheCriteria)
{
    StateProbe probe;
    show();
    // The probe joins the form's command set named Commands. UpdateCommands then hands it the
    // current state at once.
    m_form->findChild<CommandSet *>(QStringLiteral("Commands"))->add(probe);
    m_form->UpdateCommands();
    EXPECT_FALSE(probe.last.selection);

    // A line kept with Ok: the search runs, and the selection is active.
    bool resultShown = false;
    criteria([&](TSearchEngine *w) {
        addLine(w, "Pays", "=", u8("France"));
        whenShown<TSearchResult>([&](TSearchResult *r) {
            resultShown = true;
            r->reject();
        });
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    EXPECT_TRUE(resultShown);
    // A run with one line makes the selection active.
    EXPECT_TRUE(probe.last.selection);

    // Ok on an empty list: no search, and nothing selected any more.
    criteria([&](TSearchEngine *w) {
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_DeleteAll"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
        // Ok on an empty list closes the window without a result window opening.
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_FALSE(probe.last.selection);

    // A file loaded, then the window cancelled: its criteria are in force.
    const QString path = userData() + QStringLiteral("one.req");
    search::SelectionCriteria saved;
    // A single Couleur = Rouge line is saved directly with reqfile::save, with no error text
    // requested.
    saved.add({QStringLiteral("Couleur"), QStringLiteral("="), QStringLiteral("Rouge"), search::Link::And});
    ASSERT_TRUE(search::reqfile::save(path, saved, nullptr));
    criteria([&](TSearchEngine *w) {
        prompt::setNextFileName(path);
        QTest::mouseClick(child<QToolButton>(*w, "Btn_Open"), Qt::LeftButton);
        // Cancel after Open still leaves the loaded criteria in force.
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Cancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(probe.last.selection);
    // The run selection compares equal to the criteria that were saved.
    EXPECT_EQ(search::runSelection(), saved);

    // Closing the dossier leaves the selection, but nothing can use it.
    m_form->CloseDossier();
    EXPECT_FALSE(probe.last.selection);
    EXPECT_FALSE(command("Popup_Search_FastSearch")->isEnabled());
}

TEST_F(SearchWindowsTest, BothSearchWindowsFitTheScreen)
{
    show();
    whenShown<TFastSearchEngine>([&](TFastSearchEngine *w) {
        expectFits(w);
        typeText(child<QLineEdit>(*w, "Ed_Data03"), QStringLiteral("Ch%"));
        typeText(child<QLineEdit>(*w, "Ed_Data12"), QStringLiteral("19a0"));
        // qWait lets pending events run, so the grab shows the marked row.
        QTest::qWait(20);
        saveShot(w, "search-fast");
        w->reject();
    });
    command("Popup_Search_FastSearch")->trigger();
}

TEST_F(SearchWindowsTest, ADatabaseErrorIsShownAndTheSearchCanRunAgain)
{
    show();
    // Renaming WINE_REGION makes the search query fail.
    db().exec(QStringLiteral("ALTER TABLE WINE_REGION RENAME TO WINE_REGION_AWAY"));
    bool engineShown = false;
    whenShown<TFastSearchEngine>([&](TFastSearchEngine *w) {
        engineShown = true;
        typeText(child<QLineEdit>(*w, "Ed_Data03"), QStringLiteral("Ch%"));
        // No result handler is registered here, since the failed query shows an error prompt
        // instead of a result window.
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    command("Popup_Search_FastSearch")->trigger();
    ASSERT_TRUE(engineShown);
    ASSERT_FALSE(prompt::asked().isEmpty()) << "no error shown";
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Error);
    // The failed search leaves the main window on wine 1.
    EXPECT_EQ(m_form->currentWine(), 1);

    // With the table back, the same command searches again and moves the main window to wine 5.
    db().exec(QStringLiteral("ALTER TABLE WINE_REGION_AWAY RENAME TO WINE_REGION"));
    fastSearch(QStringLiteral("Sancerre%"), [&](TSearchResult *r) {
        EXPECT_EQ(child<QTableView>(*r, "Grid_Result")->model()->rowCount(), 1);
        QTest::mouseClick(child<QPushButton>(*r, "Btn_Ok"), Qt::LeftButton);
    });
    EXPECT_EQ(m_form->currentWine(), 5);
}
