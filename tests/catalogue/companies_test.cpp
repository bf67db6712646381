/*
 * Tests the producer and supplier lists (TListProducer, TListCompagny) and their editors, working
 * on the template database that MainWindowTest provides. The fixture keeps one list at a time in
 * m_list, finds its grid and buttons by object name, and clicks rows by the text of their first
 * column. Editors and pickers that a click opens are driven by callbacks registered with whenShown
 * before that click. The prompt and desktop stubs record the messages shown and the addresses
 * opened, and both are cleared in SetUp so each test reads only its own. The tests cover deletion
 * of companies used by wines and bottles, cancelled additions, stored fields, geography pickers,
 * sorting, address buttons, main-window commands and custom captions.
 */
#include "catalogue/enterproducer.h"
#include "catalogue/listproducer.h"
#include "platform/desktop.h"
#include "platform/prompt.h"
#include "shell/pickdialogs.h"
#include "shell/strlist.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {
const QString kHautVerdelais = QStringLiteral("Château Haut-Verdelais"); // producer 1 of the template
} // namespace

class CompaniesTest : public MainWindowTest
{
protected:
    // The stubs are cleared after the base setup, so that anything recorded while the base fixture
    // started is dropped as well.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        prompt::clear();
        desktop::clear();
    }
    void TearDown() override
    {
        // The open list is destroyed before the base fixture tears down what it was built on.
        m_list.reset();
        prompt::clear();
        MainWindowTest::TearDown();
    }
    // Creates the list with its concrete type and keeps a reference before moving ownership into
    // m_list, which stores only the QDialog base. Opening a list destroys the one opened before.
    template <class List>
    List &open()
    {
        auto list = std::make_unique<List>(data());
        List &w = *list;
        m_list = std::move(list);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    // Both list types name their grid Grid_Compagny.
    QTableView *grid() const { return child<QTableView>(*m_list, "Grid_Compagny"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(*m_list, name); }
    // Clicks the row whose first column shows title.
    void clickRow(const QString &title)
    {
        // Clicks the first row whose first column matches. If none matches, ADD_FAILURE marks the
        // test failed but lets it go on.
        QTableView *g = grid();
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, 0).data().toString() == title) {
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 0)).center());
                return;
            }
        ADD_FAILURE() << "no row " << title.toStdString();
    }
    // Returns column c's texts in the grid's current row order.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            out << grid()->model()->index(r, c).data().toString();
        return out;
    }
    qint64 addDossier(const QString &name)
    {
        // Adds a profile and takes the highest ID as the new dossier's number.
        db().exec(QStringLiteral("INSERT INTO PROFILES (LoginName) VALUES (?)"), {name});
        return scalar(QStringLiteral("SELECT Max(ID) FROM PROFILES")).toLongLong();
    }
    qint64 addWine(qint64 dossier, qint64 producer)
    {
        // The wine is titled 'Témoin' and points at the producer through Id_Producer.
        db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title, Id_Producer) VALUES (?, 'Témoin', ?)"), {dossier, producer});
        return db().lastInsertId();
    }

    // Typed as QDialog so both list classes fit.
    std::unique_ptr<QDialog> m_list;
};

// Deleting a producer used by wines of two dossiers: "Non" keeps it; a
// deletion the database refuses changes nothing and keeps the picture; "Oui"
// leaves every wine without producer, then removes the picture file.
TEST_F(CompaniesTest, ProducerUsedInTwoDossiersDeleted)
{
    const qint64 other = addDossier(QStringLiteral("Autre cave"));
    // One wine in dossier 1 and one in the new dossier both use producer 1.
    const qint64 here = addWine(1, 1);
    const qint64 there = addWine(other, 1);
    QDir().mkpath(data().dataFolder() + QStringLiteral("Images"));
    const QString picture = data().dataFolder() + QStringLiteral("Images/Producer1.jpg");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();
    // Counted across all dossiers. The question must quote this number.
    const qint64 users = count(QStringLiteral("WINE"), QStringLiteral("Id_Producer=1"));
    ASSERT_GE(users, 2);

    auto &w = open<TListProducer>();
    clickRow(kHautVerdelais);
    // No answer is queued for this first click. The question defaults to No, and the producer
    // stays.
    QTest::mouseClick(button("Btn_Delete"), Qt::LeftButton);
    ASSERT_EQ(prompt::asked().size(), 1);
    const prompt::Message asked = prompt::asked().last().message;
    EXPECT_EQ(asked.defaultButton, prompt::No);
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("Désirez-vous supprimer ce producteur ?")));
    EXPECT_TRUE(asked.text.contains(kHautVerdelais));
    EXPECT_TRUE(asked.text.contains(QString::number(users)));
    EXPECT_EQ(count(QStringLiteral("COMPAGNY"), QStringLiteral("Id=1")), 1);

    // A trigger that aborts any DELETE on COMPAGNY. After Yes, the wines must keep their producer,
    // the picture must remain and an error must be shown, so nothing done for the deletion may
    // outlast the refused delete.
    db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON COMPAGNY BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(button("Btn_Delete"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_Producer=1")), users);
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Error);

    // With the trigger dropped, a second Yes goes through.
    db().exec(QStringLiteral("DROP TRIGGER refuse"));
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(button("Btn_Delete"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("COMPAGNY"), QStringLiteral("Id=1")), 0);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id_Producer=1")), 0);
    // Wines left without a producer hold -1, in both dossiers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id_Producer FROM WINE WHERE Id=%1").arg(here)).toLongLong(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id_Producer FROM WINE WHERE Id=%1").arg(there)).toLongLong(), -1);
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_FALSE(column(0).contains(kHautVerdelais));
    // After the deletion the grid's current row is the first one.
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    (void)w;
}

// A supplier's bottle lines lose it; their movements keep its name.
TEST_F(CompaniesTest, SupplierDeletedMovementsKeepItsName)
{
    // Any bottle with a supplier. The >=0 test skips bottles whose Id_PurchaseCompagny is
    // negative.
    const QVariant supplier = scalar(QStringLiteral("SELECT Id_PurchaseCompagny FROM BOTTLE WHERE Id_PurchaseCompagny>=0"));
    ASSERT_TRUE(supplier.isValid());
    const QString title = scalar(QStringLiteral("SELECT Title FROM COMPAGNY WHERE Id=%1").arg(supplier.toLongLong())).toString();
    // Movements record the supplier by its title rather than by Id, so they are counted by that
    // text.
    const qint64 movements = count(QStringLiteral("HISTORIC"), QStringLiteral("PurchaseCompagny='%1'").arg(title));
    open<TListCompagny>();
    // The supplier list's first column is titled Fournisseur.
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fournisseur"));
    clickRow(title);
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(button("Btn_Delete"), Qt::LeftButton);
    EXPECT_TRUE(prompt::asked().last().message.text.startsWith(QStringLiteral("Désirez-vous supprimer ce fournisseur ?")));
    EXPECT_EQ(count(QStringLiteral("COMPAGNY"), QStringLiteral("Id=%1").arg(supplier.toLongLong())), 0);
    // Bottle lines that used the supplier no longer point at its Id.
    EXPECT_EQ(count(QStringLiteral("BOTTLE"), QStringLiteral("Id_PurchaseCompagny=%1").arg(supplier.toLongLong())), 0);
    EXPECT_EQ(count(QStringLiteral("HISTORIC"), QStringLiteral("PurchaseCompagny='%1'").arg(title)), movements);
}

// A new producer or supplier cancelled in its editor (button or Escape)
// leaves no row.
TEST_F(CompaniesTest, NewRowsCancelledLeaveNone)
{
    const qint64 before = count(QStringLiteral("COMPAGNY"));
    // Four runs: each list, with the Cancel button and with Escape.
    for (bool producer : {true, false})
        for (bool escape : {false, true}) {
            SCOPED_TRACE(producer ? "producer" : "supplier");
            if (producer)
                open<TListProducer>();
            else
                open<TListCompagny>();
            // Types a title first, so that cancelling an editor that already has content is what
            // gets tested.
            const auto act = [escape](QDialog *e) {
                typeText(child<QLineEdit>(*e, "Ed_Title"), QStringLiteral("Éphémère"));
                if (escape)
                    QTest::keyClick(child<QLineEdit>(*e, "Ed_Title"), Qt::Key_Escape);
                else
                    QTest::mouseClick(child<QPushButton>(*e, "Btn_Cancel"), Qt::LeftButton);
            };
            // Registered before the Btn_Add click that opens the editor.
            if (producer)
                whenShown<TEnterProducer>(act);
            else
                whenShown<TEnterCompagny>(act);
            QTest::mouseClick(button("Btn_Add"), Qt::LeftButton);
            EXPECT_EQ(count(QStringLiteral("COMPAGNY")), before);
            EXPECT_FALSE(column(0).contains(QStringLiteral("Éphémère")));
            // Dropping the list lets the next run open a fresh one.
            m_list.reset();
        }
}

// What is typed is stored: a postal code stays text, an e-mail address of
// the wrong shape keeps the editor open and names its field.
TEST_F(CompaniesTest, NewProducerStoredAsTyped)
{
    open<TListProducer>();
    whenShown<TEnterProducer>([](TEnterProducer *e) {
        // The editor opens with focus in the title box, and Ok stays disabled while the title is
        // empty.
        EXPECT_EQ(e->focusWidget(), child<QLineEdit>(*e, "Ed_Title"));
        EXPECT_FALSE(child<QPushButton>(*e, "Btn_Ok")->isEnabled());
        typeText(child<QLineEdit>(*e, "Ed_Title"), QStringLiteral("Domaine d'Ô"));
        // The leading zero of 01000 must survive, so the postal code is stored as text.
        typeText(child<QLineEdit>(*e, "Ed_CP"), QStringLiteral("01000"));
        // An address without the expected shape keeps the editor open, and the message names the
        // Email field.
        typeText(child<QLineEdit>(*e, "Ed_Email"), QStringLiteral("pas une adresse"));
        typeText(child<QLineEdit>(*e, "Ed_WebSite"), QStringLiteral("www.domaine-o.example"));
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("Email"))) << prompt::lastText().toStdString();
        QLineEdit *email = child<QLineEdit>(*e, "Ed_Email");
        email->selectAll();
        typeText(email, QStringLiteral("cave@domaine-o.example"));
        QTest::keyClick(email, Qt::Key_Return); // the default button
    });
    QTest::mouseClick(button("Btn_Add"), Qt::LeftButton);
    const ResultSet rs =
        db().select(QStringLiteral("SELECT CoType, CP, Email, WebSite, Id_File FROM COMPAGNY WHERE Title='Domaine d''Ô'"));
    ASSERT_EQ(rs.rowCount(), 1);
    // Producers are stored with CoType 2, the same value the sort test filters on. A null Id_File
    // means the new producer is tied to no dossier.
    EXPECT_EQ(rs.at(0, 0).toInt(), 2);
    EXPECT_EQ(rs.at(0, 1).toString(), QStringLiteral("01000"));
    EXPECT_EQ(rs.at(0, 2).toString(), QStringLiteral("cave@domaine-o.example"));
    EXPECT_EQ(rs.at(0, 3).toString(), QStringLiteral("www.domaine-o.example"));
    EXPECT_TRUE(rs.at(0, 4).isNull());
    EXPECT_TRUE(column(0).contains(QStringLiteral("Domaine d'Ô")));
}

// The producer's country and region come from the geography: a region
// chosen alone brings its country, another country empties the region, a
// country the geography does not know offers every region.
TEST_F(CompaniesTest, ProducerCountryAndRegion)
{
    // Gives producer 1 a country the geography does not know, and no region.
    db().exec(QStringLiteral("UPDATE COMPAGNY SET Country='Atlantide', Region='' WHERE Id=1"));
    const qint64 regions = count(QStringLiteral("WINE_REGION"));
    open<TListProducer>();
    clickRow(kHautVerdelais);
    whenShown<TEnterProducer>([regions](TEnterProducer *e) {
        QTest::mouseClick(child<QToolButton>(*e, "Btn_Region"), Qt::LeftButton);
        // With an unknown country, the region picker offers one entry more than WINE_REGION has
        // rows.
        EXPECT_EQ(pickEntries().size(), regions + 1);
        EXPECT_TRUE(pickEntry(QStringLiteral("Bordeaux")));
        EXPECT_EQ(child<QLineEdit>(*e, "Ed_Country")->text(), QStringLiteral("Atlantide")); // not empty: kept
        QTest::mouseClick(child<QToolButton>(*e, "Btn_Country"), Qt::LeftButton);
        // Choosing the empty country entry clears the region.
        EXPECT_TRUE(pickEntry(QString()));
        EXPECT_TRUE(child<QLineEdit>(*e, "Ed_Region")->text().isEmpty());
        QTest::mouseClick(child<QToolButton>(*e, "Btn_Region"), Qt::LeftButton);
        // A region of a known country fills the country box with that country.
        EXPECT_TRUE(pickEntry(QStringLiteral("Toscane")));
        EXPECT_EQ(child<QLineEdit>(*e, "Ed_Country")->text(), QStringLiteral("Italie"));
        // Enter in the country box opens its list; Italy's regions only then.
        child<QLineEdit>(*e, "Ed_Region")->setFocus();
        QTest::keyClick(child<QLineEdit>(*e, "Ed_Region"), Qt::Key_Return);
        EXPECT_FALSE(pickEntries().contains(QStringLiteral("Bordeaux")));
        // Escape closes the current picker without choosing anything.
        QTest::keyClick(TStrList::current(), Qt::Key_Escape);
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
    // Return on the grid opens the editor for the current row, which the callback above then
    // handles.
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Country FROM COMPAGNY WHERE Id=1")).toString(), QStringLiteral("Italie"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Region FROM COMPAGNY WHERE Id=1")).toString(), QStringLiteral("Toscane"));
}

// A click on a column title orders the list by that column; the row at hand stays chosen.
TEST_F(CompaniesTest, ColumnTitleOrdersTheList)
{
    auto &w = open<TListProducer>();
    clickRow(kHautVerdelais);
    // Column 2 of the producer grid is the city, as the header check confirms.
    const int city = 2;
    ASSERT_EQ(grid()->model()->headerData(city, Qt::Horizontal).toString(), QStringLiteral("Ville"));
    QHeaderView *header = grid()->horizontalHeader();
    // Clicks 5 pixels into the city section of the header to sort by it.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(city) + 5, 5));
    // order() reports the database column name used for sorting.
    EXPECT_EQ(w.order(), QStringLiteral("City"));
    // The expected order is the database's own ORDER BY City over producers, CoType 2.
    const ResultSet rs = db().select(QStringLiteral("SELECT City FROM COMPAGNY WHERE CoType=2 ORDER BY City"));
    QStringList expected;
    for (int r = 0; r < rs.rowCount(); ++r)
        expected << rs.at(r, 0).toString();
    EXPECT_EQ(column(city), expected);
    // Sorting keeps producer 1 as the current row.
    EXPECT_EQ(w.currentId(), 1);
    EXPECT_EQ(grid()->model()->index(grid()->currentIndex().row(), 0).data().toString(), kHautVerdelais);
}

// The e-mail and web buttons open the desktop's programs on the row's
// addresses, "http://" put in front of a bare site; without an address the
// button is disabled.
TEST_F(CompaniesTest, AddressesOpenOnTheDesktop)
{
    open<TListProducer>();
    clickRow(kHautVerdelais);
    // Web first, then e-mail: the desktop stub records addresses in the order they were opened.
    QTest::mouseClick(button("Btn_WebSite"), Qt::LeftButton);
    QTest::mouseClick(button("Btn_Email"), Qt::LeftButton);
    EXPECT_EQ(desktop::opened(), (QStringList{QStringLiteral("http://www.haut-verdelais.example"),
                                              QStringLiteral("mailto:contact@haut-verdelais.example")}));
    // This producer has an e-mail address but no website, so only the e-mail button is enabled.
    clickRow(QStringLiteral("Domaine du Clos des Aubépines"));
    EXPECT_FALSE(button("Btn_WebSite")->isEnabled());
    EXPECT_TRUE(button("Btn_Email")->isEnabled());
}

// The main window's commands open the lists, and the wine list follows a
// renamed producer.
TEST_F(CompaniesTest, MainWindowCommandsOpenTheLists)
{
    show();
    for (const char *name : {"Popup_Param_Producer", "Popup_Param_Compagny"}) {
        QAction *action = command(name);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled()) << name;
    }
    bool producers = false, suppliers = false;
    // Both callbacks are registered before their trigger. The producer list is closed with Escape
    // and the supplier list with its Close button.
    whenShown<TListProducer>([&](TListProducer *w) {
        producers = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    command("Popup_Param_Producer")->trigger();
    whenShown<TListCompagny>([&](TListCompagny *w) {
        suppliers = true;
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Close"), Qt::LeftButton);
    });
    command("Popup_Param_Compagny")->trigger();
    EXPECT_TRUE(producers);
    EXPECT_TRUE(suppliers);
}

// A double-click on the wine editor's producer box opens the producer list;
// the producer deleted there leaves the box empty and the wine without it.
TEST_F(CompaniesTest, WineEditorFollowsAProducerDeletedInTheList)
{
    show();
    // Selects wine 1 with no bottle, -1, for the edit command.
    m_form->SelectWineAndBottle(1, -1);
    QString box = QStringLiteral("unchanged");
    // Matched as a plain QDialog, so the wine editor is recognised by its objectName.
    whenShown<QDialog>([&box](QDialog *e) {
        ASSERT_EQ(e->objectName(), QStringLiteral("TEnterWine"));
        QLineEdit *producer = child<QLineEdit>(*e, "Ed_Producer");
        EXPECT_EQ(producer->text(), kHautVerdelais);
        // Registered inside the editor's callback, before the double-click that opens the producer
        // list.
        whenShown<TListProducer>([](TListProducer *l) {
            QTableView *g = child<QTableView>(*l, "Grid_Compagny");
            // The producer list opens with the wine's producer as its current row.
            ASSERT_EQ(g->model()->index(g->currentIndex().row(), 0).data().toString(), kHautVerdelais);
            prompt::setNextAnswer(prompt::Yes);
            // The Delete key deletes like the button, and the queued Yes confirms it.
            QTest::keyClick(g, Qt::Key_Delete);
            QTest::mouseClick(child<QPushButton>(*l, "Btn_Close"), Qt::LeftButton);
        });
        QTest::mouseDClick(producer, Qt::LeftButton);
        // Read after the list has closed, so it shows how the editor reacted to the deletion.
        box = producer->text();
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
    command("Act_Edit_Wine")->trigger();
    EXPECT_TRUE(box.isEmpty()) << box.toStdString();
    // The stored wine is also left without a producer, -1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id_Producer FROM WINE WHERE Id=1")).toLongLong(), -1);
}

// The page "Personnalisé": a caption renamed for the open dossier only, and
// the custom fields and memos stored with the producer.
TEST_F(CompaniesTest, ProducerCustomCaptionsAndFields)
{
    show();
    open<TListProducer>();
    clickRow(kHautVerdelais);
    whenShown<TEnterProducer>([](TEnterProducer *e) {
        // A double-click on this caption opens a TEnterStr to rename it.
        QLabel *caption = child<QLabel>(*e, "Lab_Producer_Misc01");
        whenShown<TEnterStr>([](TEnterStr *s) {
            // Replaces the caption's text, and Return confirms it.
            QLineEdit *box = child<QLineEdit>(*s, "Ed_Str");
            box->selectAll();
            typeText(box, QStringLiteral("Cépage phare"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseDClick(caption, Qt::LeftButton);
        EXPECT_EQ(caption->text(), QStringLiteral("Cépage phare"));
        typeText(child<QLineEdit>(*e, "Ed_Misc01"), QStringLiteral("Merlot"));
        typeText(child<QPlainTextEdit>(*e, "Ed_Misc12"), QStringLiteral("Visite sur rendez-vous"));
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
    // Modify opens the editor on the selected producer, which the callback above then handles.
    QTest::mouseClick(button("Btn_Modify"), Qt::LeftButton);
    // The caption is stored in CUSTOMLAB for dossier 1 only, while the field values go into the
    // producer's COMPAGNY row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Producer_Misc01 FROM CUSTOMLAB WHERE Id_File=1")).toString(),
              QStringLiteral("Cépage phare"));
    // Misc01 comes from a line edit and Misc12 from a multi-line memo. Both are stored in the
    // producer's own row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Misc01 FROM COMPAGNY WHERE Id=1")).toString(), QStringLiteral("Merlot"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Misc12 FROM COMPAGNY WHERE Id=1")).toString(),
              QStringLiteral("Visite sur rendez-vous"));
}
