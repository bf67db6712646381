/*
 * Drives the wine editor the way a user would and then checks what reached the database tables
 * WINE, BOTTLE, HISTORIC and CUSTOMLAB. The editor is modal, so each test first queues its actions
 * with whenShown and then makes the click that opens it; runEditor wraps this for both a new and
 * an existing wine. Nested dialogs are answered the same way, with the callback registered before
 * the click that opens them: the bottle editor, pick lists, food list, exit dialog, caption box
 * and organiser. The prompt helpers record each question asked and supply the next answer, which
 * is how confirmations are tested. A final plain test checks the food-string, star hit-test and
 * bottle sort helpers without any window.
 */
#include "catalogue/enterbottle.h"
#include "catalogue/enterwine.h"
#include "catalogue/treemisc.h"
#include "catalogue/valuelists.h"
#include "cellar/stock.h"
#include "cellar/wines.h"
#include "mainwindow/enterexitcellar.h"
#include "platform/prompt.h"
#include "shell/pickdialogs.h"
#include "shell/stars.h"
#include "shell/strlist.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Wine 2 of the sample: Bourgogne, France, appellation 422, producer 2; its
// lines 3 (2 bottles, 2018) and 4 (3 bottles, 2021).
constexpr qint64 kWine = 2;

// Clicks the centre of star number star, where each star takes starSize plus starSpacing pixels.
// With a size of 20 and a spacing of 2, star 4 gives x = 3 * 22 + 10 = 76, well clear of the
// boundaries. A right click is used later to clear the rating.
void clickStar(TRating *rating, int star, Qt::MouseButton button = Qt::LeftButton)
{
    const int x = (star - 1) * (rating->starSize() + rating->starSpacing()) + rating->starSize() / 2;
    QTest::mouseClick(rating, button, {}, QPoint(x, rating->height() / 2));
}

void clickRow(QTableView *grid, int row)
{
    // Clicks the centre of column 1 of the given row, which makes that row the grid's current row
    // for the buttons that act on it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
}

} // namespace

class EnterWineTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // The main window must be shown before its buttons can be clicked with QTest.
        MainWindowTest::SetUp();
        show();
    }
    // Opens the editor on a new wine (or on wine) and runs action in it.
    void runEditor(std::function<void(TEnterWine &)> action, qint64 wine = -1)
    {
        // The callback is registered before the click because the click opens the modal editor and
        // only returns once the editor has closed. Any checks after runEditor therefore see what
        // the editor stored.
        whenShown<TEnterWine>([action](TEnterWine *e) { action(*e); });
        if (wine < 0) {
            QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Add_Wine"), Qt::LeftButton);
            return;
        }
        // Selecting the wine with bottle -1 makes it current without choosing a line, so
        // Btn_Edit_Wine edits that wine.
        m_form->SelectWineAndBottle(wine, -1);
        QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Edit_Wine"), Qt::LeftButton);
    }
    // A new line of quantity bottles through the bottle editor.
    static void enterLine(TEnterWine &e, const QString &quantity)
    {
        // Runs inside the wine editor while it is still open, so the new line belongs to the wine
        // being edited, even a wine not yet saved.
        whenShown<TEnterBottle>([quantity](TEnterBottle *b) {
            typeText(child<QLineEdit>(*b, "Ed_Quantity"), quantity);
            QTest::mouseClick(child<QPushButton>(*b, "Btn_Ok"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(e, "Btn_Bottle_Add"), Qt::LeftButton);
    }
    QVariantList wineRow(qint64 id, const QString &columns)
    {
        // columns is pasted into the SQL as given, so it may hold a comma list. Only the first row
        // is read. If the id has no row the loop does not run and the list comes back empty, which
        // then fails the caller's comparison.
        const ResultSet r = db().select(QStringLiteral("SELECT %1 FROM WINE WHERE Id=%2").arg(columns).arg(id));
        QVariantList out;
        for (int c = 0; r.rowCount() > 0 && c < r.columnCount(); ++c)
            out << r.at(0, c);
        return out;
    }
    // Assumes the wine created last has the highest Id.
    qint64 newestWine() { return scalar(QStringLiteral("SELECT Max(Id) FROM WINE")).toLongLong(); }
};

TEST_F(EnterWineTest, NewWineWithItsReferencesRatingPairingsAndBottles)
{
    // The dossier's bottle total before the test; the heading check at the end expects it plus the
    // 6 bottles entered here.
    const qint64 bottles = scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_File=1")).toLongLong();
    runEditor([this](TEnterWine &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("  Saisie d'un alcool"));
        // OK stays disabled until the title box has text.
        EXPECT_FALSE(child<QPushButton>(e, "Btn_Ok")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(e, "Btn_Bottle_Edit")->isEnabled());
        typeText(child<QLineEdit>(e, "Ed_Title"), QStringLiteral("Pauillac Réserve"));
        EXPECT_TRUE(child<QPushButton>(e, "Btn_Ok")->isEnabled());

        QTest::mouseClick(child<QToolButton>(e, "Btn_Producer"), Qt::LeftButton);
        // The first entry of every reference list is the empty one, which clears the link.
        EXPECT_EQ(pickEntries().value(0), QString());
        EXPECT_TRUE(pickEntry(QStringLiteral("Château Haut-Verdelais")));
        QTest::mouseClick(child<QToolButton>(e, "Btn_Country"), Qt::LeftButton);
        EXPECT_TRUE(pickEntry(QStringLiteral("France")));
        QTest::mouseClick(child<QToolButton>(e, "Btn_Region"), Qt::LeftButton);
        EXPECT_FALSE(pickEntries().contains(QStringLiteral("Toscane"))); // narrowed to France
        EXPECT_TRUE(pickEntry(QStringLiteral("Bordeaux")));
        QTest::mouseClick(child<QToolButton>(e, "Btn_Appellation"), Qt::LeftButton);
        EXPECT_FALSE(pickEntries().contains(QStringLiteral("Meursault"))); // narrowed to Bordeaux
        EXPECT_TRUE(pickEntry(QStringLiteral("Pauillac")));
        QTest::mouseClick(child<QToolButton>(e, "Btn_Category"), Qt::LeftButton);
        EXPECT_TRUE(pickEntry(QStringLiteral("Vin tranquille")));
        QTest::mouseClick(child<QToolButton>(e, "Btn_Color"), Qt::LeftButton);
        // Only the order of the first three colours is checked; the list may hold more.
        EXPECT_EQ(pickEntries().mid(0, 3),
                  (QStringList{QStringLiteral("Rouge"), QStringLiteral("Blanc"), QStringLiteral("Rosé")}));
        EXPECT_TRUE(pickEntry(QStringLiteral("Rouge")));
        clickStar(child<TRating>(e, "Rating"), 4);
        EXPECT_EQ(child<TRating>(e, "Rating")->rate(), 4);
        // Gibier is offered twice so that the second pick, a duplicate, can be seen to be ignored.
        for (const char *food : {"Gibier", "Plats mijotés", "Gibier"}) {
            // A fresh callback is queued on each pass because each click on Btn_Food_Add opens a
            // new food list.
            whenShown<TFoodList>([food](TFoodList *f) {
                child<QListWidget>(*f, "List_Food")
                    ->setCurrentItem(
                        child<QListWidget>(*f, "List_Food")->findItems(QString::fromUtf8(food), Qt::MatchExactly).value(0));
                QTest::mouseClick(child<QPushButton>(*f, "Btn_Ok"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QToolButton>(e, "Btn_Food_Add"), Qt::LeftButton);
        }
        EXPECT_EQ(child<QListWidget>(e, "List_Food")->count(), 2); // a pairing is listed once

        // The line is entered before the wine has been stored with OK.
        enterLine(e, QStringLiteral("6"));
        EXPECT_EQ(child<QTableView>(e, "Grid_Bottle")->model()->rowCount(), 1);
        EXPECT_TRUE(child<QPushButton>(e, "Btn_Bottle_Edit")->isEnabled());
        // Page 2 of the tabs holds the grid of entries, which already shows the line just entered.
        child<QTabWidget>(e, "PageControl")->setCurrentIndex(2);
        EXPECT_EQ(child<QTableView>(e, "Grid_Enter")->model()->rowCount(), 1);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
    });

    const qint64 id = newestWine();
    // The expected ids are those of the producer, country, region and appellation picked above.
    // Food is stored as the picks joined by ", " in the order they were made, and Id_File is the
    // open dossier, 1.
    EXPECT_EQ(wineRow(id, QStringLiteral(
                              "Title, Id_Producer, Id_Country, Id_Region, Id_Appellation, Category, Color, Rate, Food, Id_File")),
              (QVariantList{QStringLiteral("Pauillac Réserve"), 1, 1, 3, 310, QStringLiteral("Vin tranquille"),
                            QStringLiteral("Rouge"), 4, QStringLiteral("Gibier, Plats mijotés"), 1}));
    EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1 AND Quantity=6").arg(id)), 1);
    EXPECT_EQ(count(QStringLiteral("HISTORIC"), QStringLiteral("Id_Wine=%1 AND ActionType=1").arg(id)), 1);
    EXPECT_EQ(m_form->currentWine(), id);
    // The sample shows 11 wine cards (see the cancel test), so the heading now counts 12 wines and
    // the old bottle total plus 6.
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), figures::wineHeading(12, bottles + 6));
    EXPECT_EQ(m_form->bottleCards().cardCount(), 1);
}

TEST_F(EnterWineTest, CancelledNewWineTakesItsLinesAndMovementsAlong)
{
    // Row counts taken before the test, so the cancel can be shown to leave all three tables
    // exactly as they were.
    const qint64 wines = count(QStringLiteral("WINE")), lines = count(QStringLiteral("BOTTLE")),
                 moves = count(QStringLiteral("HISTORIC"));
    runEditor([](TEnterWine &e) {
        typeText(child<QLineEdit>(e, "Ed_Title"), QStringLiteral("Essai"));
        enterLine(e, QStringLiteral("3"));
        EXPECT_EQ(child<QTableView>(e, "Grid_Bottle")->model()->rowCount(), 1);
        // Escape asks first, "Non" by default: the wine and its line stay.
        prompt::clear();
        QTest::keyClick(&e, Qt::Key_Escape);
        ASSERT_EQ(prompt::asked().size(), 1);
        EXPECT_EQ(prompt::lastText(), QStringLiteral("Abandonner le nouvel alcool « Essai » et sa ligne de bouteilles ?"));
        EXPECT_EQ(prompt::asked().last().message.defaultButton, prompt::No);
        EXPECT_TRUE(e.isVisible());
        // With Yes queued, Cancel confirms the abandon, so the new wine, its line and its movement
        // are all removed again.
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(count(QStringLiteral("WINE")), wines);
    EXPECT_EQ(count(QStringLiteral("BOTTLE")), lines);
    EXPECT_EQ(count(QStringLiteral("HISTORIC")), moves);
    // Back to the sample's 11 cards, so the main window was refreshed after the removal.
    EXPECT_EQ(m_form->wineCards().cardCount(), 11);

    // Confirmed without any line, the wine stays.
    runEditor([](TEnterWine &e) {
        typeText(child<QLineEdit>(e, "Ed_Title"), QStringLiteral("Sans bouteille"));
        QTest::keyClick(child<QLineEdit>(e, "Ed_Title"), Qt::Key_Return); // OK is the default button
    });
    EXPECT_EQ(count(QStringLiteral("WINE")), wines + 1);
    // Links left unset are stored as -1, and an untouched rating as 0.
    EXPECT_EQ(wineRow(newestWine(), QStringLiteral("Id_Country, Id_Region, Id_Appellation, Id_Producer, Rate")),
              (QVariantList{-1, -1, -1, -1, 0}));
}

TEST_F(EnterWineTest, LowerLevelsFillAndEmptyTheHigherOnes)
{
    // A country whose title holds a quote still narrows its regions.
    db().exec(QStringLiteral("INSERT INTO WINE_COUNTRY (Id, Id_File, Title) VALUES (900, -1, 'Pays d''Oc')"));
    // The doubled quote is SQL's escape for one quote, so the stored title is Pays d'Oc; Garrigue
    // is that country's only region.
    db().exec(QStringLiteral("INSERT INTO WINE_REGION (Id, Id_File, Id_Country, Title) VALUES (901, -1, 900, 'Garrigue')"));
    runEditor([this](TEnterWine &e) {
        typeText(child<QLineEdit>(e, "Ed_Title"), QStringLiteral("Niveaux"));
        // A region chosen without a country fills the country.
        QTest::mouseClick(child<QToolButton>(e, "Btn_Region"), Qt::LeftButton);
        // With no country set, the region list is not narrowed, so Toscane can be picked and
        // brings Italie with it.
        EXPECT_TRUE(pickEntry(QStringLiteral("Toscane")));
        EXPECT_EQ(child<QLineEdit>(e, "Ed_Country")->text(), QStringLiteral("Italie"));
        // A new country empties region and appellation.
        QTest::mouseClick(child<QToolButton>(e, "Btn_Country"), Qt::LeftButton);
        EXPECT_TRUE(pickEntry(QStringLiteral("Pays d'Oc")));
        EXPECT_TRUE(child<QLineEdit>(e, "Ed_Region")->text().isEmpty());
        QTest::mouseClick(child<QToolButton>(e, "Btn_Region"), Qt::LeftButton);
        // Only the empty entry and Garrigue appear, so narrowing by a title that contains a quote
        // still matches its region.
        EXPECT_EQ(pickEntries(), (QStringList{QString(), QStringLiteral("Garrigue")}));
        // Escape closes the pick list without a choice. The editor's buffer data().Wine keeps the
        // region unset, as the next check shows.
        QTest::keyClick(TStrList::current(), Qt::Key_Escape);
        EXPECT_EQ(data().Wine.integer(QStringLiteral("Id_Region")), -1);
        // An appellation chosen without a region fills region and country;
        // Enter in its box opens its list.
        QTest::mouseClick(child<QToolButton>(e, "Btn_Country"), Qt::LeftButton);
        // Clearing the country with the empty entry leaves the appellation list unnarrowed for the
        // next step.
        EXPECT_TRUE(pickEntry(QString()));
        child<QLineEdit>(e, "Ed_Appellation")->setFocus();
        QTest::keyClick(child<QLineEdit>(e, "Ed_Appellation"), Qt::Key_Return);
        ASSERT_NE(TStrList::current(), nullptr);
        EXPECT_TRUE(pickEntry(QStringLiteral("Margaux")));
        EXPECT_EQ(child<QLineEdit>(e, "Ed_Region")->text(), QStringLiteral("Bordeaux"));
        EXPECT_EQ(child<QLineEdit>(e, "Ed_Country")->text(), QStringLiteral("France"));
        QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
    });
    // The stored ids are those of France, Bordeaux and Margaux, filled upward from the
    // appellation.
    EXPECT_EQ(wineRow(newestWine(), QStringLiteral("Id_Country, Id_Region, Id_Appellation")), (QVariantList{1, 3, 306}));
}

// Each reference list stores what it shows: the empty entry clears the
// link, and an entry at the same place of a differently narrowed list is
// the one shown, not the one chosen there before.
TEST_F(EnterWineTest, PickListsStoreWhatTheyShow)
{
    // Xanadu owns region Aa, and Yonne owns regions Ab and Ac. This makes a narrowed region list
    // whose entries can line up with places in the full list.
    db().exec(QStringLiteral("INSERT INTO WINE_COUNTRY (Id, Id_File, Title) VALUES (900, -1, 'Xanadu'), (910, -1, 'Yonne')"));
    db().exec(QStringLiteral("INSERT INTO WINE_REGION (Id, Id_File, Id_Country, Title) VALUES (901, -1, 900, 'Aa'), "
                             "(911, -1, 910, 'Ab'), (912, -1, 910, 'Ac')"));
    // The wine must start with a producer, so that the -1 at the end can only come from the empty
    // entry.
    ASSERT_NE(wineRow(kWine, QStringLiteral("Id_Producer")).value(0).toLongLong(), -1);
    runEditor(
        [](TEnterWine &e) {
            // Clears each of the four links through its own empty entry. The object names are
            // built from the link's name, for example Btn_Region and Ed_Region.
            for (const char *link : {"Appellation", "Region", "Country", "Producer"}) {
                QTest::mouseClick(child<QToolButton>(e, QByteArray("Btn_").append(link).constData()), Qt::LeftButton);
                EXPECT_TRUE(pickEntry(QString())) << link;
                EXPECT_TRUE(child<QLineEdit>(e, QByteArray("Ed_").append(link).constData())->text().isEmpty());
            }
            QTest::mouseClick(child<QToolButton>(e, "Btn_Region"), Qt::LeftButton);
            // Ab's place in the full, unnarrowed region list, taken just before it is picked.
            const int row = int(pickEntries().indexOf(QStringLiteral("Ab")));
            EXPECT_TRUE(pickEntry(QStringLiteral("Ab")));
            EXPECT_EQ(child<QLineEdit>(e, "Ed_Country")->text(), QStringLiteral("Yonne"));
            QTest::mouseClick(child<QToolButton>(e, "Btn_Region"), Qt::LeftButton);
            EXPECT_EQ(pickEntries(), (QStringList{QString(), QStringLiteral("Ab"), QStringLiteral("Ac")}));
            // The test only proves something if Ac, in the list narrowed to Yonne, sits where Ab
            // sat in the full list.
            ASSERT_EQ(pickEntries().indexOf(QStringLiteral("Ac")), row); // the same place
            EXPECT_TRUE(pickEntry(QStringLiteral("Ac")));
            QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
        },
        kWine);
    // Producer and appellation were cleared, the country came from picking Ab (910), and the
    // region is the Ac actually picked (912).
    EXPECT_EQ(wineRow(kWine, QStringLiteral("Id_Producer, Id_Country, Id_Region, Id_Appellation")),
              (QVariantList{-1, 910, 912, -1}));
}

TEST_F(EnterWineTest, VanishedCountryEmptiesTheThreeLevels)
{
    // The wine is pointed at a country that is then deleted, so it refers to a country row that no
    // longer exists.
    db().exec(QStringLiteral("INSERT INTO WINE_COUNTRY (Id, Id_File, Title) VALUES (900, -1, 'Atlantide')"));
    db().exec(QStringLiteral("UPDATE WINE SET Id_Country=900 WHERE Id=%1").arg(kWine));
    db().exec(QStringLiteral("DELETE FROM WINE_COUNTRY WHERE Id=900"));
    runEditor(
        [](TEnterWine &e) {
            for (QLineEdit *b :
                 {child<QLineEdit>(e, "Ed_Country"), child<QLineEdit>(e, "Ed_Region"), child<QLineEdit>(e, "Ed_Appellation")})
                EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
            // The producer is not part of the country, region and appellation chain, so it is
            // still shown.
            EXPECT_FALSE(child<QLineEdit>(e, "Ed_Producer")->text().isEmpty());
            QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
        },
        kWine);
    // OK stores -1 for the three missing levels, while producer 2 is kept as it was.
    EXPECT_EQ(wineRow(kWine, QStringLiteral("Id_Country, Id_Region, Id_Appellation, Id_Producer")),
              (QVariantList{-1, -1, -1, 2}));
}

TEST_F(EnterWineTest, RatingPairingsAndFieldsOnOkAndCancel)
{
    // Stored values that the editor must show on opening and give back untouched when the edit is
    // cancelled.
    db().exec(QStringLiteral("UPDATE WINE SET Rate=3, Food='Gibier, Plats mijotés', Alcohol=13.5 WHERE Id=%1").arg(kWine));
    // Cancel keeps what was stored.
    runEditor(
        [](TEnterWine &e) {
            EXPECT_EQ(child<TRating>(e, "Rating")->rate(), 3);
            EXPECT_EQ(child<QListWidget>(e, "List_Food")->count(), 2);
            // The box shows the decimal with a comma, 13,5 for the stored 13.5.
            EXPECT_EQ(child<QLineEdit>(e, "Ed_Alcohol")->text(), QStringLiteral("13,5"));
            // A right click on a star clears the rating to 0, whichever star is clicked.
            clickStar(child<TRating>(e, "Rating"), 2, Qt::RightButton);
            EXPECT_EQ(child<TRating>(e, "Rating")->rate(), 0);
            child<QLineEdit>(e, "Ed_Alcohol")->clear();
            typeText(child<QLineEdit>(e, "Ed_Alcohol"), QStringLiteral("14,2"));
            QTest::mouseClick(child<QPushButton>(e, "Btn_Cancel"), Qt::LeftButton);
        },
        kWine);
    // After Cancel both the cleared rating and the retyped alcohol are gone from the database.
    EXPECT_EQ(wineRow(kWine, QStringLiteral("Rate, Alcohol")), (QVariantList{3, 13.5}));

    // OK stores them; an entry holding ", " comes back as two.
    db().exec(QStringLiteral("UPDATE WINE SET Food='Poisson, sauce beurre blanc' WHERE Id=%1").arg(kWine));
    runEditor(
        [](TEnterWine &e) {
            EXPECT_EQ(child<QListWidget>(e, "List_Food")->count(), 2);
            // Row 1 is "sauce beurre blanc", so deleting it leaves only Poisson.
            child<QListWidget>(e, "List_Food")->setCurrentRow(1);
            QTest::mouseClick(child<QToolButton>(e, "Btn_Food_Delete"), Qt::LeftButton);
            EXPECT_EQ(child<QListWidget>(e, "List_Food")->count(), 1);
            clickStar(child<TRating>(e, "Rating"), 5);
            child<QLineEdit>(e, "Ed_Alcohol")->clear();
            typeText(child<QLineEdit>(e, "Ed_Alcohol"), QStringLiteral("14,2"));
            // Emptying the title disables OK; typing a new title enables it again.
            child<QLineEdit>(e, "Ed_Title")->clear();
            EXPECT_FALSE(child<QPushButton>(e, "Btn_Ok")->isEnabled());
            typeText(child<QLineEdit>(e, "Ed_Title"), QStringLiteral("Meursault"));
            QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
        },
        kWine);
    EXPECT_EQ(wineRow(kWine, QStringLiteral("Rate, Alcohol, Food, Title")),
              (QVariantList{5, 14.2, QStringLiteral("Poisson"), QStringLiteral("Meursault")}));
    // The main window's card for the wine shows the new title once OK has been pressed.
    EXPECT_EQ(m_form->wineCards().cards()[size_t(m_form->wineCards().rowOf(kWine))].title, QStringLiteral("Meursault"));
}

// Per box kind, texts that do not read keep the stored value, mark the box
// and stop OK with the field's name; a text box stores whatever is typed.
TEST_F(EnterWineTest, TextsThatDoNotReadAreNeverStored)
{
    db().exec(QStringLiteral("UPDATE WINE SET Alcohol=13.5, CellarTemperature=12, AlarmStock=2, PurchaseStock=4, "
                             "Code='A1' WHERE Id=%1")
                  .arg(kWine));
    // Each typed text is one that the named box must refuse. caption is the field name the refusal
    // message has to quote.
    const struct {
        const char *box, *field, *caption, *typed;
    } cases[] = {
        {"Ed_Alcohol", "Alcohol", "Degré d'alcool", "douze"},
        {"Ed_Alcohol", "Alcohol", "Degré d'alcool", "12,5,0"},
        {"Ed_CellarTemperature", "CellarTemperature", "Température de cave", "80"},
        {"Ed_ServeTemperature", "ServeTemperature", "Température de consommation", "16,25"},
        {"Ed_AlarmStock", "AlarmStock", "Stock d'alarme", "2,5"},
        {"Ed_PurchaseStock", "PurchaseStock", "Stock d'achat", "-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString field = QLatin1String(c.field);
        // The value stored before the edit, which the buffer and then the table must both keep.
        const QVariantList stored = wineRow(kWine, field);
        runEditor(
            [&](TEnterWine &e) {
                QLineEdit *box = child<QLineEdit>(e, c.box);
                // Selecting all first makes the typing replace the box's text instead of adding to
                // it.
                box->selectAll();
                typeText(box, QString::fromUtf8(c.typed));
                // A refused text sets the box's invalid property, which marks the box.
                EXPECT_TRUE(box->property("invalid").toBool());
                // The editor's buffer still holds the stored value while the box shows the refused
                // text.
                EXPECT_EQ(data().Wine.value(field), stored.value(0));
                prompt::clear();
                // Refused from another page too: the box's page comes back.
                child<QTabWidget>(e, "PageControl")->setCurrentIndex(1);
                QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(child<QTabWidget>(e, "PageControl")->currentIndex(), 0);
                EXPECT_TRUE(prompt::lastText().startsWith(
                    QStringLiteral("Le champ « %1 » n'est pas valide.\n").arg(QString::fromUtf8(c.caption))))
                    << prompt::lastText().toStdString();
                // Cancel after the refusal, so the check below compares the table against the
                // value read before the edit.
                QTest::mouseClick(child<QPushButton>(e, "Btn_Cancel"), Qt::LeftButton);
            },
            kWine);
        EXPECT_EQ(wineRow(kWine, field), stored);
    }
    // Text boxes take anything, quotes and look-alike digits included.
    runEditor(
        [](TEnterWine &e) {
            child<QLineEdit>(e, "Ed_Code")->selectAll();
            // The letter O inside 2O19 would not read as a number, yet a text box stores it as
            // typed.
            typeText(child<QLineEdit>(e, "Ed_Code"), QStringLiteral("2O19 l'été"));
            EXPECT_FALSE(child<QLineEdit>(e, "Ed_Code")->property("invalid").toBool());
            QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
        },
        kWine);
    EXPECT_EQ(wineRow(kWine, QStringLiteral("Code")), QVariantList{QStringLiteral("2O19 l'été")});
}

TEST_F(EnterWineTest, CaptionsBelongToTheirDossier)
{
    db().exec(QStringLiteral("INSERT INTO PROFILES (ID, FullName) VALUES (2, 'Autre cave')"));
    // Sets up captions for dossier 2, whose CUSTOMLAB row must keep its default after dossier 1's
    // caption is renamed.
    data().customCaptions(2);
    runEditor(
        [](TEnterWine &e) {
            QLabel *caption = child<QLabel>(e, "Lab_Wine_Misc03");
            EXPECT_EQ(caption->text(), QStringLiteral("Divers 3"));
            EXPECT_EQ(caption->toolTip(), QStringLiteral("Double-cliquez\r\npour modifier"));
            whenShown<TEnterStr>([](TEnterStr *d) {
                child<QLineEdit>(*d, "Ed_Str")->selectAll();
                typeText(child<QLineEdit>(*d, "Ed_Str"), QStringLiteral("Garde"));
                QTest::mouseClick(child<QPushButton>(*d, "Btn_Ok"), Qt::LeftButton);
            });
            // A double-click on the caption opens the text box answered above.
            QTest::mouseDClick(caption, Qt::LeftButton);
            EXPECT_EQ(caption->text(), QStringLiteral("Garde"));
            // The editor is cancelled, yet the new caption is already in CUSTOMLAB for dossier 1,
            // as the checks below show.
            QTest::mouseClick(child<QPushButton>(e, "Btn_Cancel"), Qt::LeftButton);
        },
        kWine);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Wine_Misc03 FROM CUSTOMLAB WHERE Id_File=1")).toString(), QStringLiteral("Garde"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Wine_Misc03 FROM CUSTOMLAB WHERE Id_File=2")).toString(), QStringLiteral("Divers 3"));
}

TEST_F(EnterWineTest, BottleLinesExitsAndHistoryFromTheEditor)
{
    // Count of wine 2's movements before the test; one exit is added and one deleted, so the same
    // count is expected at the end.
    const qint64 moves = count(QStringLiteral("HISTORIC"), QStringLiteral("Id_Wine=%1").arg(kWine));
    runEditor(
        [this](TEnterWine &e) {
            QTableView *lines = child<QTableView>(e, "Grid_Bottle");
            EXPECT_EQ(lines->model()->rowCount(), 2);
            // Sorting on the stock column puts the 2-bottle line first.
            QTest::mouseClick(lines->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(lines->columnViewportPosition(0) + 5, 5));
            // A click on header column 0 sorts by stock; the editor reports the sort key it is
            // using.
            EXPECT_EQ(e.bottleSortKey(), QStringLiteral("Quantity"));
            EXPECT_EQ(lines->model()->index(0, 0).data().toInt(), 2);

            // Btn_Up is clicked once before OK, and the confirmation is answered Yes. Wine 2's
            // stock then goes from 2 + 3 = 5 bottles to 4.
            whenShown<TEnterExitCellar>([](TEnterExitCellar *w) {
                QTest::mouseClick(child<QToolButton>(*w, "Btn_Up"), Qt::LeftButton);
                prompt::setNextAnswer(prompt::Yes);
                QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(e, "Btn_Bottle_Exit"), Qt::LeftButton);
            EXPECT_EQ(scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_Wine=%1").arg(kWine)).toInt(), 4);

            child<QTabWidget>(e, "PageControl")->setCurrentIndex(3);
            // The exits page lists every movement of the kind counted here for wine 2, including
            // the exit just made.
            ASSERT_EQ(child<QTableView>(e, "Grid_Exit")->model()->rowCount(),
                      int(count(QStringLiteral("HISTORIC"), QStringLiteral("Id_Wine=2 AND ActionType=2"))));
            // Selects the first exit as the one that Btn_Exit_Delete acts on.
            clickRow(child<QTableView>(e, "Grid_Exit"), 0);
            const int exits = child<QTableView>(e, "Grid_Exit")->model()->rowCount();
            // Answering No first shows that the question defaults to No and deletes nothing.
            prompt::setNextAnswer(prompt::No);
            QTest::mouseClick(child<QPushButton>(e, "Btn_Exit_Delete"), Qt::LeftButton);
            EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("Supprimer de l'historique la sortie du ")))
                << prompt::lastText().toStdString();
            EXPECT_TRUE(prompt::lastText().endsWith(QStringLiteral(" ? Les bouteilles en cave ne changent pas.")));
            EXPECT_EQ(prompt::asked().last().message.defaultButton, prompt::No);
            EXPECT_EQ(child<QTableView>(e, "Grid_Exit")->model()->rowCount(), exits);
            prompt::setNextAnswer(prompt::Yes);
            QTest::mouseClick(child<QPushButton>(e, "Btn_Exit_Delete"), Qt::LeftButton);
            EXPECT_EQ(child<QTableView>(e, "Grid_Exit")->model()->rowCount(), exits - 1);
            QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
        },
        kWine);
    // One exit written, one deleted; no bottle line changed by the deletion.
    EXPECT_EQ(count(QStringLiteral("HISTORIC"), QStringLiteral("Id_Wine=%1").arg(kWine)), moves);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_Wine=%1").arg(kWine)).toInt(), 4);
    // The main window's card stock matches the table after the editor closes.
    EXPECT_EQ(m_form->wineCards().cards()[size_t(m_form->wineCards().rowOf(kWine))].stock, 4);
}

TEST_F(EnterWineTest, ValueRenamedInTheOrganiserReachesTheOpenWine)
{
    runEditor(
        [](TEnterWine &e) {
            // Runs inside the organiser that the double-click on the category box opens. Its node
            // editor is queued before Btn_Modify and answered there.
            whenShown<TTreeMisc>([](TTreeMisc *tree) {
                const auto found = child<QTreeWidget>(*tree, "Tree_Misc")
                                       ->findItems(QStringLiteral("Vin tranquille"), Qt::MatchExactly | Qt::MatchRecursive);
                ASSERT_EQ(found.size(), 1);
                child<QTreeWidget>(*tree, "Tree_Misc")->setCurrentItem(found.first());
                whenShown<TEnterTreeMiscNode>([](TEnterTreeMiscNode *node) {
                    child<QLineEdit>(*node, "Ed_Title")->selectAll();
                    typeText(child<QLineEdit>(*node, "Ed_Title"), QStringLiteral("Vin calme"));
                    QTest::mouseClick(child<QPushButton>(*node, "Btn_Ok"), Qt::LeftButton);
                });
                QTest::mouseClick(child<QPushButton>(*tree, "Btn_Modify"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>(*tree, "Btn_Close"), Qt::LeftButton);
            });
            QTest::mouseDClick(child<QLineEdit>(e, "Ed_Category"), Qt::LeftButton);
            // The rename made in the organiser reaches the open editor's category box before OK is
            // pressed.
            EXPECT_EQ(child<QLineEdit>(e, "Ed_Category")->text(), QStringLiteral("Vin calme"));
            QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
        },
        kWine);
    EXPECT_EQ(wineRow(kWine, QStringLiteral("Category")), (QVariantList{QStringLiteral("Vin calme")}));
}

TEST_F(EnterWineTest, DoubleClickOpensTheWineOfACardOnly)
{
    QListView *cards = child<QListView>(*m_form, "Grid_WineList");
    const auto doubleClick = [cards](int row) {
        // A widget's double-click event comes after the press and release of the first click.
        const QPoint at = cards->visualRect(cards->model()->index(row, 0)).center();
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(cards->viewport(), Qt::LeftButton, {}, at);
    };
    qint64 opened = -1;
    // Records which wine the editor opened on and rejects it at once, so nothing is stored.
    whenShown<TEnterWine>([this, &opened](TEnterWine *e) {
        opened = data().Wine.integer(QStringLiteral("Id"));
        e->reject();
    });
    doubleClick(1);
    EXPECT_EQ(opened, m_form->wineCards().idAt(1));

    // The filler row after the last card opens nothing ("Fiche" is off there).
    cards->scrollToBottom();
    opened = -1;
    bool shown = false;
    whenShown<TEnterWine>([&shown](TEnterWine *e) {
        shown = true;
        e->reject();
    });
    // The index equal to cardCount is one past the last card, which is the filler row.
    doubleClick(m_form->wineCards().cardCount());
    QTest::qWait(200); // the watch gives up meanwhile
    EXPECT_FALSE(shown);
}

TEST(WineLogic, FoodAndRating)
{
    // An entry holding ", " is split when joined, so {A, "B, C"} gives "A, B, C", which splits
    // back into 3. An empty string gives no entries at all.
    EXPECT_EQ(wine::joinFood({QStringLiteral("A"), QStringLiteral("B, C")}), QStringLiteral("A, B, C"));
    EXPECT_EQ(wine::splitFood(QStringLiteral("A, B, C")).size(), 3);
    EXPECT_TRUE(wine::splitFood(QString()).isEmpty());
    const struct {
        int x, rate;
    } cases[] = {{0, 1}, {21, 1}, {22, 2}, {109, 5}, {400, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(stars::rateAt(c.x, 20, 2), c.rate) << c.x;
    // A column that names a linked company sorts on that table's Title, while Title sorts on
    // WINE.Id.
    EXPECT_EQ(wine::bottleSortExpression(QStringLiteral("PurchaseCompagny")), QStringLiteral("PURCHASECOMPAGNY.Title"));
    EXPECT_EQ(wine::bottleSortExpression(QStringLiteral("Title")), QStringLiteral("WINE.Id"));
}
