/*
 * Tests the bottle editor that the main form opens modally, and the period dialog. The fixture
 * adds a supplier row named "Cave Durand", shows the main window and records the current wine.
 * Each editor test first queues its steps with onEditor and then clicks the main form button (or
 * makes the direct call) that opens the editor, so the steps run inside the editor's modal loop.
 * The database is checked only after that loop returns. The tests cover a new entry, cancelling,
 * the quantity rule for OK, editing a line, supplier clearing, and boxes whose text does or does
 * not read.
 */
#include "catalogue/enterbottle.h"
#include "cellar/stock.h"
#include "mainwindow/mainform.h"
#include "platform/prompt.h"
#include "shell/strlist.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// The bottle editor run by the main window on the sample dossier "Ma cave".
class EnterBottleTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The row is inserted before show(), and its Id is read back so tests can compare
        // Id_PurchaseCompagny against it.
        db().exec(QStringLiteral("INSERT INTO COMPAGNY (Id_File, CoType, Title) VALUES (-1, 1, 'Cave Durand')"));
        m_supplier = db().scalar(QStringLiteral("SELECT Id FROM COMPAGNY WHERE Title='Cave Durand'")).toLongLong();
        show();
        m_wine = m_form->currentWine();
        // Every test needs a current wine, because stock() and the edited line both depend on it.
        ASSERT_GE(m_wine, 0);
    }
    // Runs action on the editor once it is open modally.
    void onEditor(std::function<void(TEnterBottle &)> action)
    {
        // A zero-delay timer fires only once the event loop runs, and the next loop to run is the
        // editor's modal one, so the action must end by closing the editor or the opening call
        // never returns. A failed ASSERT here leaves only the lambda.
        QTimer::singleShot(0, [action] {
            auto *editor = qobject_cast<TEnterBottle *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            action(*editor);
        });
    }
    // Fails the test, with the text as its message, when pickEntry returns false.
    static void choose(const QString &text) { ASSERT_TRUE(pickEntry(text)) << text.toStdString(); }
    // Total quantity over the BOTTLE lines of the fixture's wine.
    qint64 stock()
    {
        return scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_Wine=%1").arg(m_wine)).toLongLong();
    }

    qint64 m_wine = -1;
    qint64 m_supplier = -1;
};

TEST_F(EnterBottleTest, ConfirmedEntryWritesOneMovementAndTheStockFollows)
{
    const qint64 before = stock();
    // Total over dossier 1. It is compared later with the main form's heading, which must grow by
    // the 3 entered bottles.
    const qint64 bottles = scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_File=1")).toLongLong();
    onEditor([this](TEnterBottle &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("  Saisie de bouteille(s)"));
        // An empty editor starts with OK disabled, since no quantity has been typed yet.
        EXPECT_FALSE(child<QPushButton>(e, "Btn_Ok")->isEnabled());
        typeText(child<QLineEdit>(e, "Ed_Code"), QStringLiteral("A12"));
        typeText(child<QLineEdit>(e, "Ed_Quantity"), QStringLiteral("3"));
        typeText(child<QLineEdit>(e, "Ed_Vintage"), QStringLiteral("2015"));
        typeText(child<QLineEdit>(e, "Ed_PurchasePrice"), QStringLiteral("12,5"));
        // Focus leaves the price box, which reformats it to two decimals, so "12,5" becomes
        // "12,50".
        leave(child<QLineEdit>(e, "Ed_PurchasePrice"));
        EXPECT_EQ(child<QLineEdit>(e, "Ed_PurchasePrice")->text(), QStringLiteral("12,50"));
        QTest::mouseClick(child<QToolButton>(e, "Btn_Compagny"), Qt::LeftButton);
        choose(QStringLiteral("Cave Durand"));
        EXPECT_EQ(child<QLineEdit>(e, "Ed_Compagny")->text(), QStringLiteral("Cave Durand"));
        EXPECT_EQ(child<QLabel>(e, "Lab_PurchasePrice_Money")->text(), m_form->currency());
        QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
    });
    // Opens the editor. The queued steps above run inside this click.
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Add_Bottle"), Qt::LeftButton);

    // The new entry is taken to be the line with the highest Id.
    const qint64 line = scalar(QStringLiteral("SELECT Max(Id) FROM BOTTLE")).toLongLong();
    EXPECT_EQ(stock(), before + 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id_PurchaseCompagny FROM BOTTLE WHERE Id=%1").arg(line)).toLongLong(), m_supplier);
    ASSERT_EQ(count(QStringLiteral("HISTORIC"), QStringLiteral("Id_Bottle=%1").arg(line)), 1);
    const ResultSet h = db().select(QStringLiteral("SELECT ActionType, Id_Wine, Quantity, Code, Vintage, PurchasePrice, "
                                                   "PurchaseCompagny, ActionDate, Id_File FROM HISTORIC WHERE Id_Bottle=%1")
                                        .arg(line));
    // These are the first seven HISTORIC columns in select order, compared as strings, so 12.5
    // must read back as "12.5". ActionType 1 is what a confirmed entry writes.
    const QVariantList expected{1, m_wine, 3, QStringLiteral("A12"), 2015, 12.5, QStringLiteral("Cave Durand")};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(h.at(0, c).toString(), expected.at(c).toString()) << h.names.at(c).toStdString();
    // Only the ISO date prefix is checked, so any time part stored in ActionDate does not matter.
    EXPECT_TRUE(h.at(0, 7).toString().startsWith(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(h.at(0, 8).toLongLong(), 1);
    // The heading is rebuilt from the new dossier total, bottles + 3.
    EXPECT_EQ(child<QLabel>(*m_form, "Lab_Wine")->text(), figures::wineHeading(11, bottles + 3));
    // After a confirmed entry, the main form makes the new line current.
    EXPECT_EQ(m_form->currentBottle(), line);
}

TEST_F(EnterBottleTest, CancelledEntryLeavesNoLineAndNoMovement)
{
    // Both tables are counted before the editor opens, so an untouched database shows equal counts
    // afterwards even though a quantity was typed.
    const qint64 lines = count(QStringLiteral("BOTTLE")), moves = count(QStringLiteral("HISTORIC"));
    onEditor([](TEnterBottle &e) {
        typeText(child<QLineEdit>(e, "Ed_Quantity"), QStringLiteral("3"));
        QTest::mouseClick(child<QPushButton>(e, "Btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Add_Bottle"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("BOTTLE")), lines);
    EXPECT_EQ(count(QStringLiteral("HISTORIC")), moves);
}

TEST_F(EnterBottleTest, QuantityRuleForOk)
{
    const struct {
        const char *typed;
        bool ok;
    } cases[] = {{"", false}, {"0", false}, {"abc", false}, {"-2", false}, {"3", true}, {"3x", false}, {"1 200", true}};
    for (const auto &c : cases) {
        // The lambda captures c by reference. This is safe because EnterBottles below runs the
        // editor to completion before the loop moves on.
        onEditor([&c](TEnterBottle &e) {
            typeText(child<QLineEdit>(e, "Ed_Quantity"), QString::fromLatin1(c.typed));
            EXPECT_EQ(child<QPushButton>(e, "Btn_Ok")->isEnabled(), c.ok) << c.typed;
            // Escape closes the editor without saving, so each case leaves the database untouched.
            QTest::keyClick(&e, Qt::Key_Escape);
        });
        // The editor is opened by calling EnterBottles directly, which returns -1 when it is
        // closed with Escape.
        EXPECT_EQ(m_form->EnterBottles(), -1);
    }
    // No line with a NULL quantity may remain for the wine after all the cancelled cases.
    EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Id_Wine=%1 AND Quantity IS NULL").arg(m_wine)), 0);
}

TEST_F(EnterBottleTest, EditingALineWritesItsColumnsAndNoMovement)
{
    const qint64 line = m_form->currentBottle();
    ASSERT_GE(line, 0);
    // The edited line gets a location of its own and every other line a different one, so the
    // final count proves that only this line lost its location.
    db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity=3, Vintage=2010, Location='Cave/Casier 1' WHERE Id=%1").arg(line));
    db().exec(QStringLiteral("UPDATE BOTTLE SET Location='Cave/Casier 2' WHERE Id<>%1").arg(line));
    const qint64 moves = count(QStringLiteral("HISTORIC"));
    onEditor([](TEnterBottle &e) {
        EXPECT_EQ(child<QLineEdit>(e, "Ed_Quantity")->text(), QStringLiteral("3"));
        child<QLineEdit>(e, "Ed_Quantity")->selectAll();
        typeText(child<QLineEdit>(e, "Ed_Quantity"), QStringLiteral("5"));
        QTest::mouseClick(child<QToolButton>(e, "Btn_Vintage"), Qt::LeftButton);
        // Picks the empty entry from the vintage chooser, which stores Vintage as NULL.
        choose(QString());
        for (QLineEdit *b : {child<QLineEdit>(e, "Ed_DrinkYearBegin"), child<QLineEdit>(e, "Ed_DrinkYearEnd")})
            b->clear();
        typeText(child<QLineEdit>(e, "Ed_DrinkYearBegin"), QStringLiteral("2012"));
        // An end year earlier than the begin year (2008 after 2012) is accepted and stored as
        // typed.
        typeText(child<QLineEdit>(e, "Ed_DrinkYearEnd"), QStringLiteral("2008"));
        // The Yes answer is queued before the delete click, so the confirmation text can then be
        // checked and the location is emptied.
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QToolButton>(e, "Btn_Location_Delete"), Qt::LeftButton);
        EXPECT_EQ(prompt::lastText(), QStringLiteral("Supprimer la localisation « Cave/Casier 1 » de cette ligne ?"));
        EXPECT_TRUE(child<QLineEdit>(e, "Ed_Location")->text().isEmpty());
        QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Edit_Bottle"), Qt::LeftButton);

    const ResultSet r = db().select(
        QStringLiteral("SELECT Quantity, Vintage, DrinkYearBegin, DrinkYearEnd, Location FROM BOTTLE WHERE Id=%1").arg(line));
    EXPECT_EQ(r.at(0, 0).toLongLong(), 5);
    EXPECT_TRUE(r.at(0, 1).isNull());
    EXPECT_EQ(r.at(0, 2).toLongLong(), 2012);
    EXPECT_EQ(r.at(0, 3).toLongLong(), 2008);
    EXPECT_TRUE(r.at(0, 4).toString().isEmpty());
    EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Location='Cave/Casier 2'")), count(QStringLiteral("BOTTLE")) - 1);
    // Editing a line adds no HISTORIC movement, unlike a new entry.
    EXPECT_EQ(count(QStringLiteral("HISTORIC")), moves);
}

TEST_F(EnterBottleTest, TheEmptySupplierClearsTheLink)
{
    const qint64 line = m_form->currentBottle();
    // Links the current line to the fixture's supplier, so the editor opens with its name shown.
    db().exec(QStringLiteral("UPDATE BOTTLE SET Id_PurchaseCompagny=%1 WHERE Id=%2").arg(m_supplier).arg(line));
    onEditor([](TEnterBottle &e) {
        EXPECT_EQ(child<QLineEdit>(e, "Ed_Compagny")->text(), QStringLiteral("Cave Durand"));
        QTest::mouseClick(child<QToolButton>(e, "Btn_Compagny"), Qt::LeftButton);
        choose(QString());
        EXPECT_TRUE(child<QLineEdit>(e, "Ed_Compagny")->text().isEmpty());
        QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Edit_Bottle"), Qt::LeftButton);
    // Choosing the empty supplier stores -1, not NULL: a NULL would read back as 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id_PurchaseCompagny FROM BOTTLE WHERE Id=%1").arg(line)).toLongLong(), -1);
}

TEST_F(EnterBottleTest, CancelledEditKeepsTheLine)
{
    const qint64 line = m_form->currentBottle();
    const QVariant quantity = scalar(QStringLiteral("SELECT Quantity FROM BOTTLE WHERE Id=%1").arg(line));
    onEditor([](TEnterBottle &e) {
        child<QLineEdit>(e, "Ed_Quantity")->selectAll();
        typeText(child<QLineEdit>(e, "Ed_Quantity"), QStringLiteral("9"));
        QTest::mouseClick(child<QPushButton>(e, "Btn_Cancel"), Qt::LeftButton);
    });
    // EditBottle is called directly and returns 2 when the editor is cancelled. The typed 9 must
    // not reach the line.
    EXPECT_EQ(m_form->EditBottle(line, false), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity FROM BOTTLE WHERE Id=%1").arg(line)), quantity);
}

TEST(EnterPeriod, OkFollowsTheTwoDates)
{
    const struct {
        const char *from, *to;
        bool ok;
    } cases[] = {{"05/03/2024", "05/03/2024", true},
                 {"06/03/2024", "05/03/2024", false},
                 {"31/12/2023", "01/01/2024", true},
                 {"", "05/03/2024", false},
                 {"05/03/2024", "", false}};
    for (const auto &c : cases) {
        TEnterPeriod period(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(period.windowTitle(), QStringLiteral("  Période"));
        EXPECT_EQ(child<QPushButton>(period, "Btn_Ok")->isEnabled(), c.ok) << c.from << " " << c.to;
    }
}

TEST(EnterPeriod, OkAndCancelResults)
{
    for (const bool ok : {true, false}) {
        TEnterPeriod period(QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"));
        // The timer fires inside exec(), clicking OK or Cancel on the dialog's modal loop.
        QTimer::singleShot(0, [&period, ok] {
            QTest::mouseClick(ok ? child<QPushButton>(period, "Btn_Ok") : child<QPushButton>(period, "Btn_Cancel"),
                              Qt::LeftButton);
        });
        // exec() returns 1 for OK and 2 for Cancel, and from() and to() keep the given dates
        // either way.
        EXPECT_EQ(period.exec(), ok ? 1 : 2);
        EXPECT_EQ(period.from(), QStringLiteral("01/01/2024"));
        EXPECT_EQ(period.to(), QStringLiteral("31/01/2024"));
    }
}

// Per box kind, a text that does not read: the box is marked with a French
// reason, the row keeps its value, OK names the field and the editor stays
// open; cancelled, the line is as it was.
TEST_F(EnterBottleTest, TextsThatDoNotReadAreMarkedNeverStoredAndRefusedAtOk)
{
    const qint64 line = m_form->currentBottle();
    ASSERT_GE(line, 0);
    // Every field under test gets a known non-NULL value, so "unchanged" can be checked against a
    // real stored value.
    db().exec(QStringLiteral("UPDATE BOTTLE SET Quantity=3, Vintage=2015, DrinkYearEnd=2030, PurchaseDate='2024-03-05', "
                             "PurchasePrice=12.5, PurchaseValue=20 WHERE Id=%1")
                  .arg(line));
    const struct {
        const char *box, *field, *caption, *typed;
    } cases[] = {
        {"Ed_Quantity", "Quantity", "Quantité", "3 bouteilles"},
        {"Ed_Vintage", "Vintage", "Millésime", "2O19"},
        {"Ed_DrinkYearEnd", "DrinkYearEnd", "Boire à", "219"},
        {"Ed_PurchaseDate", "PurchaseDate", "Date d'achat", "31/02/2024"},
        {"Ed_PurchasePrice", "PurchasePrice", "Prix d'achat", "abc"},
        {"Ed_PurchasePrice", "PurchasePrice", "Prix d'achat", "12 € 50"},
        {"Ed_PurchaseValue", "PurchaseValue", "Valeur estimée", "12,345"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString field = QLatin1String(c.field);
        const QVariant stored = scalar(QStringLiteral("SELECT %1 FROM BOTTLE WHERE Id=%2").arg(field).arg(line));
        // The lambda captures by reference; the loop's case stays alive until the editor closes
        // within the click below.
        onEditor([&](TEnterBottle &e) {
            QLineEdit *box = child<QLineEdit>(e, c.box);
            box->setFocus();
            box->selectAll();
            typeText(box, QString::fromUtf8(c.typed));
            EXPECT_TRUE(box->property("invalid").toBool());
            EXPECT_FALSE(box->toolTip().isEmpty());
            // While the box is marked invalid, the bottle row in data() keeps its stored value
            // instead of the bad text.
            EXPECT_EQ(data().Bottle.value(field).toString(), stored.toString());
            // An unreadable quantity disables OK outright. Any other bad box lets OK be clicked,
            // then reports the field by its caption, keeps the editor open and puts focus back on
            // that box.
            if (field != u"Quantity") { // OK waits for a quantity that reads
                prompt::clear();
                QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
                EXPECT_TRUE(e.isVisible());
                EXPECT_TRUE(prompt::lastText().startsWith(
                    QStringLiteral("Le champ « %1 » n'est pas valide.\n").arg(QString::fromUtf8(c.caption))))
                    << prompt::lastText().toStdString();
                EXPECT_EQ(e.focusWidget(), box);
            } else {
                EXPECT_FALSE(child<QPushButton>(e, "Btn_Ok")->isEnabled());
            }
            QTest::mouseClick(child<QPushButton>(e, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Edit_Bottle"), Qt::LeftButton);
        // After Cancel, the column still holds its stored value.
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM BOTTLE WHERE Id=%2").arg(field).arg(line)), stored);
    }
}

// Typed forms that read are stored as typed, and a box put right after a
// mistake stores the corrected value.
TEST_F(EnterBottleTest, TextsThatReadAreStoredAsTyped)
{
    // Opens on the current line, whose columns are then read back after OK.
    const qint64 line = m_form->currentBottle();
    onEditor([](TEnterBottle &e) {
        const std::pair<const char *, const char *> typed[] = {
            {"Ed_Quantity", "1 200"},          {"Ed_Vintage", " 2019 "},    {"Ed_PurchaseDate", "5/3/2024"},
            {"Ed_PurchasePrice", "1 234,5 €"}, {"Ed_PurchaseValue", "abc"}, {"Ed_BestYearBegin", "2O30"},
        };
        for (const auto &[name, text] : typed) {
            QLineEdit *box = child<QLineEdit>(e, name);
            box->setFocus();
            box->selectAll();
            typeText(box, QString::fromUtf8(text));
        }
        // Three backspaces empty "abc" but leave "2" from "2O30", so typing "030" afterwards gives
        // "2030". Both boxes go from invalid to a text that reads.
        for (const char *name : {"Ed_PurchaseValue", "Ed_BestYearBegin"}) {
            child<QLineEdit>(e, name)->backspace();
            child<QLineEdit>(e, name)->backspace();
            child<QLineEdit>(e, name)->backspace();
        }
        // A decimal point is accepted here as well as a comma.
        typeText(child<QLineEdit>(e, "Ed_PurchaseValue"), QStringLiteral("31.9"));
        typeText(child<QLineEdit>(e, "Ed_BestYearBegin"), QStringLiteral("030"));
        leave(child<QLineEdit>(e, "Ed_PurchaseValue")); // once left, the box shows the money form
        EXPECT_EQ(child<QLineEdit>(e, "Ed_PurchaseValue")->text(), QStringLiteral("31,90"));
        QTest::mouseClick(child<QPushButton>(e, "Btn_Ok"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>(*m_form, "Btn_Edit_Bottle"), Qt::LeftButton);
    const ResultSet r = db().select(
        QStringLiteral(
            "SELECT Quantity, Vintage, PurchaseDate, PurchasePrice, PurchaseValue, BestYearBegin FROM BOTTLE WHERE Id=%1")
            .arg(line));
    EXPECT_EQ(r.at(0, 0).toLongLong(), 1200);
    EXPECT_EQ(r.at(0, 1).toLongLong(), 2019);
    EXPECT_EQ(r.at(0, 2).toDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(r.at(0, 3).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(r.at(0, 4).toDouble(), 31.9);
    EXPECT_EQ(r.at(0, 5).toLongLong(), 2030);
}
