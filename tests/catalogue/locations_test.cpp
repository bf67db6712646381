/*
 * Tests the places where bottle lines lie: the organiser that edits the tree of places, the
 * chooser and display dialogs, the browser that lists each place's lines, the bottle editor's
 * links to them, a bottle card's pin, and the command-line report. Dialogs built directly are
 * handed to open(), which keeps them in m_window until TearDown destroys them; dialogs reached
 * through the main window are answered with whenShown or whenUp, queued before the click that
 * opens them. cellier() replaces the sample tree with a small one and points bottle lines at its
 * paths, including look-alikes and a line in another dossier. Results are read back from
 * BOTTLE.Location and from the stored tree through locations::nodes.
 */
#include "catalogue/enterbottle.h"
#include "catalogue/listproducer.h"
#include "catalogue/locationbrowser.h"
#include "catalogue/treelocation.h"
#include "cellar/locations.h"
#include "platform/prompt.h"
#include "shell/carddelegates.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Acts on the modal window of class T as soon as it is up.
template <class T>
void whenUp(std::function<void(T *)> action, int tries = 2000)
{
    // Each try waits for one zero-delay timer, so the check also runs inside the event loop of a
    // modal dialog. If no window of class T is the active modal widget after tries retries, the
    // action is dropped without any failure being reported.
    QTimer::singleShot(0, [action, tries] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(w);
        else if (tries > 0)
            whenUp<T>(action, tries - 1);
    });
}

// Answers the node editor with title.
void answerNode(const QString &title)
{
    // Must be called before the click that opens the node editor; it replaces the title with the
    // given one and presses OK.
    whenUp<TEnterTreeLocationNode>([title](TEnterTreeLocationNode *e) {
        QLineEdit *box = child<QLineEdit>(*e, "Ed_Title");
        box->selectAll();
        typeText(box, title);
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
}

QTreeWidgetItem *itemOf(QTreeWidget *tree, const QString &path, bool rootShown)
{
    // Walks every item in the tree and builds its path from its own title up to the top. It
    // returns the first item whose path equals path, or nullptr if none does.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QStringList titles;
        // With rootShown the top-level item is left out of the path, since stored paths start
        // below it. Rang 2 then reads Cellier/Casier 1/Rang 2.
        for (const QTreeWidgetItem *i = *it; i; i = i->parent())
            if (!rootShown || i->parent())
                titles.prepend(i->text(0));
        if (titles.join(u'/') == path)
            return *it;
    }
    return nullptr;
}

// The tree as "level title" lines, as read back from the table.
QStringList storedTree(Connection &c)
{
    // One line per stored node in the stored order, for example "2 Casier A".
    QStringList out;
    for (const locations::Node &n : locations::nodes(c))
        out << QStringLiteral("%1 %2").arg(n.level).arg(n.title);
    return out;
}

} // namespace

class LocationsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        prompt::clear();
    }
    void TearDown() override
    {
        // The window opened by open() is destroyed before the base fixture's teardown, and the
        // prompt record is emptied so the next test starts without it.
        m_window.reset();
        prompt::clear();
        MainWindowTest::TearDown();
    }
    // Cellier with Casier 1 (and its Rang 2) and Casier 10; a place whose
    // title holds a LIKE wildcard; the lines that use them, one in another
    // dossier, and lines that only look like them.
    void cellier()
    {
        // Replaces the whole tree. The NodeLevel column gives the depth, and pos keeps the rows in
        // the order listed, which is the order of the tree.
        db().exec(QStringLiteral("DELETE FROM TREE_LOCATION"));
        const char *rows[][2] = {{"Localisations", "0"}, {"Cellier", "1"}, {"Casier 1", "2"}, {"Rang 2", "3"},
                                 {"Casier 10", "2"},     {"Cas%", "1"},    {"Bar", "1"}};
        int pos = 0;
        for (const auto &r : rows)
            db().exec(QStringLiteral("INSERT INTO TREE_LOCATION (NodeTitle, NodeLevel, NodePos) VALUES (?, ?, ?)"),
                      {QString::fromUtf8(r[0]), QString::fromLatin1(r[1]).toInt(), pos++});
        const char *lines[] = {
            "Cellier", "Cellier/Casier 1", "Cellier/Casier 1/Rang 2", "Cellier/Casier 10", "cellier/casier 1", "Cas%", "Castle"};
        qint64 id = 1;
        for (const char *l : lines)
            db().exec(QStringLiteral("UPDATE BOTTLE SET Location=? WHERE Id=?"), {QString::fromUtf8(l), id++});
        // Dossier 2 with its own wine and bottle 900 under Rang 2, to show that a change to a
        // place reaches lines in every dossier.
        db().exec(QStringLiteral("INSERT INTO PROFILES (ID, LoginName) VALUES (2, 'Autre cave')"));
        db().exec(QStringLiteral("INSERT INTO WINE (Id, Id_File, Title) VALUES (900, 2, 'Ailleurs')"));
        db().exec(QStringLiteral("INSERT INTO BOTTLE (Id, Id_File, Id_Wine, Quantity, Location) VALUES "
                                 "(900, 2, 900, 1, 'Cellier/Casier 1/Rang 2')"));
    }
    QString location(qint64 bottle)
    {
        return scalar(QStringLiteral("SELECT Location FROM BOTTLE WHERE Id=%1").arg(bottle)).toString();
    }
    QStringList locations(std::initializer_list<qint64> bottles)
    {
        QStringList out;
        for (qint64 b : bottles)
            out << location(b);
        return out;
    }
    template <class W>
    W &open(std::unique_ptr<W> window)
    {
        W &w = *window;
        // Moving a new window into m_window destroys the one held before, so a test can open
        // several windows one after another.
        m_window = std::move(window);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    QTreeWidget *tree() const { return child<QTreeWidget>(*m_window, "Tree_Location"); }
    void clickItem(QTreeWidgetItem *item)
    {
        ASSERT_NE(item, nullptr);
        // Scrolling first ensures the item's rectangle is inside the viewport when the click is
        // sent.
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
    }

    std::unique_ptr<QDialog> m_window;
};

// Giving Casier 1 a new title moves the lines there and below it, in every
// dossier, at once; Casier 10, a path in another letter case and the other
// places keep theirs. After " &Fermer" the stored rows give the same tree.
TEST_F(LocationsTest, RenamingAPlaceMovesItsLinesOnly)
{
    cellier();
    // The organiser opens on the given path with that place current and its branch expanded.
    auto &w = open(std::make_unique<TTreeLocation>(data(), QStringLiteral("Cellier/Casier 1")));
    EXPECT_EQ(w.currentPath(), QStringLiteral("Cellier/Casier 1"));
    EXPECT_TRUE(tree()->currentItem()->isExpanded());
    answerNode(QStringLiteral("Casier A"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Modify"), Qt::LeftButton);
    // Bottles 2 and 3 and dossier 2's bottle 900 move. Casier 10 shares the prefix "Cellier/Casier
    // 1" but is a different place, and bottle 5 differs in letter case, so neither moves.
    EXPECT_EQ(locations({1, 2, 3, 4, 5, 900}),
              (QStringList{QStringLiteral("Cellier"), QStringLiteral("Cellier/Casier A"),
                           QStringLiteral("Cellier/Casier A/Rang 2"), QStringLiteral("Cellier/Casier 10"),
                           QStringLiteral("cellier/casier 1"), QStringLiteral("Cellier/Casier A/Rang 2")}));
    EXPECT_EQ(w.currentPath(), QStringLiteral("Cellier/Casier A"));

    // A title that holds a LIKE wildcard matches itself only.
    clickItem(itemOf(tree(), QStringLiteral("Cas%"), true));
    answerNode(QStringLiteral("Caisse"));
    // F2 renames the current item the same way the Modify button does.
    QTest::keyClick(tree(), Qt::Key_F2);
    EXPECT_EQ(locations({6, 7}), (QStringList{QStringLiteral("Caisse"), QStringLiteral("Castle")}));

    QTest::mouseClick(child<QPushButton>(w, "Btn_Close"), Qt::LeftButton);
    EXPECT_EQ(storedTree(db()),
              (QStringList{QStringLiteral("0 Localisations"), QStringLiteral("1 Cellier"), QStringLiteral("2 Casier A"),
                           QStringLiteral("3 Rang 2"), QStringLiteral("2 Casier 10"), QStringLiteral("1 Caisse"),
                           QStringLiteral("1 Bar")}));
}

// Deleting Casier 1 asks first, naming it and its lines ("Non" by
// default), then empties the places of its lines and those below it only.
TEST_F(LocationsTest, DeletingAPlaceClearsItsLinesOnly)
{
    cellier();
    auto &w = open(std::make_unique<TTreeLocation>(data(), QStringLiteral("Cellier/Casier 1")));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Delete"), Qt::LeftButton);
    // No answer was queued, so the question gets its default No and bottle 2 keeps its place.
    const prompt::Message asked = prompt::asked().last().message;
    EXPECT_EQ(asked.defaultButton, prompt::No);
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("Désirez-vous supprimer cette branche ?")));
    EXPECT_TRUE(asked.text.contains(QStringLiteral("« Cellier/Casier 1 »")));
    // The 3 lines are bottles 2 and 3 plus bottle 900 in dossier 2; bottle 5, in another letter
    // case, is not counted.
    EXPECT_TRUE(asked.text.contains(QStringLiteral("3 ligne(s)"))) << asked.text.toStdString();
    EXPECT_EQ(location(2), QStringLiteral("Cellier/Casier 1"));

    prompt::setNextAnswer(prompt::Yes);
    // The Delete key runs the same deletion, this time with Yes queued.
    QTest::keyClick(tree(), Qt::Key_Delete);
    EXPECT_EQ(locations({1, 2, 3, 4, 5, 900}),
              (QStringList{QStringLiteral("Cellier"), QString(), QString(), QStringLiteral("Cellier/Casier 10"),
                           QStringLiteral("cellier/casier 1"), QString()}));
    EXPECT_EQ(itemOf(tree(), QStringLiteral("Cellier/Casier 1"), true), nullptr);
    w.reject(); // closing by Escape writes the tree too
    EXPECT_EQ(storedTree(db()), (QStringList{QStringLiteral("0 Localisations"), QStringLiteral("1 Cellier"),
                                             QStringLiteral("2 Casier 10"), QStringLiteral("1 Cas%"), QStringLiteral("1 Bar")}));
}

// A place moves among its siblings only; the new order is what is stored.
// The top node cannot be changed or deleted; a title cannot hold "/" nor be
// a sibling's.
TEST_F(LocationsTest, MovesAndTitlesThatAreRefused)
{
    cellier();
    auto &w = open(std::make_unique<TTreeLocation>(data()));
    QTreeWidgetItem *casier10 = itemOf(tree(), QStringLiteral("Cellier/Casier 10"), true);
    QTreeWidgetItem *bar = itemOf(tree(), QStringLiteral("Bar"), true);
    QTreeWidgetItem *cellierItem = itemOf(tree(), QStringLiteral("Cellier"), true);
    // Casier 10 and Bar have different parents, and Cellier is Casier 10's parent rather than a
    // sibling, so both moves are refused.
    EXPECT_FALSE(w.movePlace(casier10, bar));
    EXPECT_FALSE(w.movePlace(casier10, cellierItem));
    // Bar goes before Cellier. Moving a place among its siblings leaves every path unchanged, so
    // bottle 1 still reads Cellier.
    EXPECT_TRUE(w.movePlace(bar, cellierItem));
    EXPECT_EQ(location(1), QStringLiteral("Cellier"));

    // The top node can receive new places but cannot be renamed or deleted.
    clickItem(tree()->topLevelItem(0));
    EXPECT_FALSE(child<QPushButton>(w, "Btn_Modify")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "Btn_Delete")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(w, "Btn_Add")->isEnabled());

    clickItem(cellierItem);
    bool slashRefused = false;
    whenShown<TEnterTreeLocationNode>([&slashRefused](TEnterTreeLocationNode *e) {
        typeText(child<QLineEdit>(*e, "Ed_Title"), QStringLiteral("Haut/Bas"));
        // Typing "/" disables the node editor's OK; Escape then closes it without adding anything.
        slashRefused = !child<QPushButton>(*e, "Btn_Ok")->isEnabled();
        QTest::keyClick(child<QLineEdit>(*e, "Ed_Title"), Qt::Key_Escape);
    });
    QTest::mouseClick(child<QPushButton>(w, "Btn_Add"), Qt::LeftButton);
    EXPECT_TRUE(slashRefused);
    // Casier 10 already exists under Cellier, so the add is refused with a message and no node is
    // created.
    answerNode(QStringLiteral("Casier 10"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Add"), Qt::LeftButton);
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("a déjà une place nommée « Casier 10 »")));
    answerNode(QStringLiteral("Casier 11"));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Add"), Qt::LeftButton);
    EXPECT_EQ(w.currentPath(), QStringLiteral("Cellier/Casier 11"));

    QTest::mouseClick(child<QPushButton>(w, "Btn_Close"), Qt::LeftButton);
    EXPECT_EQ(storedTree(db()),
              (QStringList{QStringLiteral("0 Localisations"), QStringLiteral("1 Bar"), QStringLiteral("1 Cellier"),
                           QStringLiteral("2 Casier 1"), QStringLiteral("3 Rang 2"), QStringLiteral("2 Casier 10"),
                           QStringLiteral("2 Casier 11"), QStringLiteral("1 Cas%")}));
}

// The chooser opens on the line's place, its branch open; a place that is
// gone opens it without a choice and " &Ok" disabled.
TEST_F(LocationsTest, ChooserStartsOnTheLinesPlace)
{
    // Uses the sample tree as it stands, without cellier().
    auto &w = open(std::make_unique<TSelectTreeLocation>(data(), QStringLiteral("Cave/Casier A/Rangée 2"),
                                                         QStringLiteral("Sélectionnez une localisation")));
    ASSERT_NE(tree()->currentItem(), nullptr);
    EXPECT_EQ(tree()->currentItem()->text(0), QStringLiteral("Rangée 2"));
    EXPECT_TRUE(tree()->currentItem()->parent()->isExpanded());
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), QStringLiteral("Cave")); // the top node is not shown
    // The chooser does not show the top node, so paths are built with rootShown false.
    clickItem(itemOf(tree(), QStringLiteral("Cellier/Étagère"), false));
    // Return accepts the chooser with the current place.
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(w.path(), QStringLiteral("Cellier/Étagère"));

    // The display shows the place and only closes.
    auto &display = open(std::make_unique<TShowTreeLocation>(data(), QStringLiteral("Cellier/Armoire à vin/Clayette 1")));
    ASSERT_EQ(tree()->selectedItems().size(), 1);
    EXPECT_EQ(tree()->selectedItems().first()->text(0), QStringLiteral("Clayette 1"));
    EXPECT_TRUE(child<QPushButton>(display, "Btn_Ok")->isHidden());
    EXPECT_TRUE(child<QPushButton>(display, "Btn_Cancel")->isDefault());

    // A path that is not in the tree leaves nothing selected, OK disabled and the returned path
    // empty.
    auto &gone = open(std::make_unique<TSelectTreeLocation>(data(), QStringLiteral("Cave/Casier Z"), QString()));
    EXPECT_TRUE(tree()->selectedItems().isEmpty());
    EXPECT_FALSE(child<QPushButton>(gone, "Btn_Ok")->isEnabled());
    EXPECT_TRUE(gone.path().isEmpty());
}

// The bottle editor: its location button runs the chooser, whose place is
// stored; a double-click on the supplier box opens the supplier list.
TEST_F(LocationsTest, BottleEditorChoosesAPlaceAndOpensTheSuppliers)
{
    show();
    // Wine 1 and bottle 1 are made current so that Act_Edit_Bottle opens the editor on bottle 1.
    m_form->SelectWineAndBottle(1, 1);
    bool suppliers = false;
    whenShown<TEnterBottle>([&suppliers](TEnterBottle *e) {
        // Queued before Btn_Location_Select, which opens the chooser; it picks a place directly
        // and accepts.
        whenShown<TSelectTreeLocation>([](TSelectTreeLocation *c) {
            QTreeWidget *t = child<QTreeWidget>(*c, "Tree_Location");
            t->setCurrentItem(itemOf(t, QStringLiteral("Cellier/Étagère"), false));
            QTest::mouseClick(child<QPushButton>(*c, "Btn_Ok"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QToolButton>(*e, "Btn_Location_Select"), Qt::LeftButton);
        EXPECT_EQ(child<QLineEdit>(*e, "Ed_Location")->text(), QStringLiteral("Cellier/Étagère"));
        whenShown<TListCompagny>([&suppliers](TListCompagny *l) {
            suppliers = true;
            l->reject();
        });
        QLineEdit *supplier = child<QLineEdit>(*e, "Ed_Compagny");
        // The supplier list opened by this double-click is recorded and rejected, and the bottle
        // editor then stores the chosen place with OK.
        QTest::mouseDClick(supplier, Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
    command("Act_Edit_Bottle")->trigger();
    EXPECT_TRUE(suppliers);
    EXPECT_EQ(location(1), QStringLiteral("Cellier/Étagère"));
}

// The browser lists a place's lines once however often it is clicked;
// " &Ok" waits for a line, names without title or colour read well, and
// the main window goes to the chosen line.
TEST_F(LocationsTest, BrowserGoesToTheChosenLine)
{
    // Wine 10 loses its title, category and colour, so its line is labelled "Sans nom" and no
    // bracketed part appears after the vintage.
    db().exec(QStringLiteral("UPDATE WINE SET Title='', Category='', Color='' WHERE Id=10"));
    show();
    QAction *action = command("Localisationencave1");
    ASSERT_TRUE(action->isEnabled());
    bool shown = false;
    whenShown<TTree>([&shown](TTree *w) {
        shown = true;
        QTreeWidget *t = child<QTreeWidget>(*w, "Tree_Location");
        QTreeWidgetItem *place = itemOf(t, QStringLiteral("Cave/Casier B/Rangée 1"), true);
        ASSERT_NE(place, nullptr);
        // The place is clicked twice; it must still hold one child per line, not one per click.
        for (int twice = 0; twice < 2; ++twice) {
            t->scrollToItem(place);
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(place).center());
        }
        ASSERT_EQ(place->childCount(), 3);
        // With a place selected rather than a line, OK stays disabled.
        EXPECT_FALSE(child<QPushButton>(*w, "Btn_Ok")->isEnabled());
        QStringList texts;
        for (int i = 0; i < place->childCount(); ++i)
            texts << place->child(i)->text(0);
        EXPECT_TRUE(texts.contains(QStringLiteral("5 Sans nom 2018"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("2 Meursault Premier Cru Les Genevrières 2018 (Vin tranquille - Blanc)")))
            << texts.join(u'|').toStdString();
        QTreeWidgetItem *meursault = nullptr;
        for (int i = 0; i < place->childCount(); ++i)
            if (place->child(i)->text(0).startsWith(QStringLiteral("3 Meursault")))
                meursault = place->child(i);
        ASSERT_NE(meursault, nullptr);
        t->setCurrentItem(meursault);
        EXPECT_TRUE(child<QPushButton>(*w, "Btn_Ok")->isEnabled());
        // Return accepts with the 3-bottle Meursault line, which the main window then selects as
        // wine 2, bottle 4.
        QTest::keyClick(t, Qt::Key_Return);
    });
    action->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(m_form->currentWine(), 2);
    EXPECT_EQ(m_form->currentBottle(), 4);
}

// The top node gathers the dossier's lines that have no place.
TEST_F(LocationsTest, BrowserTopNodeHoldsTheLinesWithoutAPlace)
{
    // Both NULL and an empty string count as a line without a place.
    db().exec(QStringLiteral("UPDATE BOTTLE SET Location=NULL WHERE Id=14"));
    db().exec(QStringLiteral("UPDATE BOTTLE SET Location='' WHERE Id=16"));
    auto &w = open(std::make_unique<TTree>(data(), 1));
    QTreeWidgetItem *top = tree()->topLevelItem(0);
    clickItem(top);
    QStringList texts;
    // The top node's children include places as well as lines, so only children whose kind role is
    // "bottle" are kept.
    for (int i = 0; i < top->childCount(); ++i)
        if (top->child(i)->data(0, TTree::kKindRole).toString() == QStringLiteral("bottle"))
            texts << top->child(i)->text(0);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1 Ravaud XO Grande Champagne (Cognac - Ambré)"),
                                  QStringLiteral("2 Single malt tourbé 10 ans d'âge (Whisky - Ambré)")}));
    // The report's first line gives the top node 2 lines and 1 + 2 = 3 bottles.
    EXPECT_EQ(locations::report(db(), 1).value(0), QStringLiteral("Localisations\t2\t3"));
    (void)w;
}

// A bottle card's pin says where the line lies and opens the browser there.
TEST_F(LocationsTest, CardPinOpensTheBrowserOnItsPlace)
{
    show();
    m_form->SelectWineAndBottle(1, 2);
    auto *cards = m_form->findChild<QListView *>(QStringLiteral("Grid_BottleList"));
    ASSERT_NE(cards, nullptr);
    // The delegate's geometry is tested directly with a style option built like the view's own for
    // the current card.
    auto *delegate = dynamic_cast<BottleCardDelegate *>(cards->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QModelIndex index = cards->currentIndex();
    QStyleOptionViewItem option;
    option.initFrom(cards);
    option.rect = cards->visualRect(index);
    const QPoint pin = delegate->locationIconRect(option).center();
    EXPECT_EQ(delegate->locationAt(option, index, pin), QStringLiteral("Cave/Casier A/Rangée 3"));
    // A point in the card's corner is outside the pin, so no location is returned.
    EXPECT_TRUE(delegate->locationAt(option, index, option.rect.topLeft() + QPoint(2, 2)).isEmpty());
    // The pointing hand over the pin only.
    const auto moveTo = [cards](QPoint at) {
        // A plain move with no button pressed is sent so that the view updates its cursor for that
        // point.
        QMouseEvent move(QEvent::MouseMove, at, cards->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cards->viewport(), &move);
    };
    moveTo(pin);
    EXPECT_EQ(cards->viewport()->cursor().shape(), Qt::PointingHandCursor);
    moveTo(option.rect.topLeft() + QPoint(2, 2));
    EXPECT_NE(cards->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QString opened;
    int lines = -1;
    whenShown<TTree>([&](TTree *w) {
        QTreeWidget *t = child<QTreeWidget>(*w, "Tree_Location");
        QTreeWidgetItem *current = t->currentItem();
        ASSERT_NE(current, nullptr);
        opened = current->text(0);
        lines = current->childCount();
        w->reject();
    });
    // A click on the pin opens the browser with the line's place current, holding its one line.
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, pin);
    EXPECT_EQ(opened, QStringLiteral("Rangée 3"));
    EXPECT_EQ(lines, 1);
}

// tonnel-cli prints the tree with each place's lines and bottles, on the
// browser's code.
TEST_F(LocationsTest, CommandLinePrintsTheTree)
{
    // The test's own connection is closed before a separate process opens the same data.
    data().ADOConnection1.close();
    QProcess p;
    p.start(binary(QStringLiteral("tonnel-cli")), {QStringLiteral("--data"), userData(), QStringLiteral("locations")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Lines are split on newlines, and empty ones are dropped.
    const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out[0], QStringLiteral("Localisation\tLignes\tBouteilles"));
    EXPECT_EQ(out[1], QStringLiteral("Localisations\t0\t0"));
    // Each level indents by two spaces: Bar at level 1 has two spaces, and Rangée 1 at level 3 has
    // six.
    EXPECT_TRUE(out.contains(QStringLiteral("      Rangée 1\t3\t10"))) << out.join(u'|').toStdString(); // Casier B
    EXPECT_TRUE(out.contains(QStringLiteral("  Bar\t2\t3")));
}

// A rename that would make a line's path longer than a line holds is
// refused whole: no line moves and the place keeps its title.
TEST_F(LocationsTest, RenameThatWouldOverflowAPathIsRefused)
{
    cellier();
    // The path is 17 + 200 = 217 characters long. Renaming Casier 1 (8 characters) to 100
    // characters would make it 217 - 8 + 100 = 309, over the limit of 255.
    const QString deep = QStringLiteral("Cellier/Casier 1/") + QString(200, u'x');
    db().exec(QStringLiteral("UPDATE BOTTLE SET Location=? WHERE Id=8"), {deep});
    auto &w = open(std::make_unique<TTreeLocation>(data(), QStringLiteral("Cellier/Casier 1")));
    answerNode(QString(100, u'y'));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Modify"), Qt::LeftButton);
    EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Error);
    EXPECT_TRUE(prompt::lastText().contains(QStringLiteral("255 caractères"))) << prompt::lastText().toStdString();
    // Bottles 2 and 3 would still fit under the new title, yet they do not move either: the whole
    // rename is refused.
    EXPECT_EQ(locations({2, 3, 8}),
              (QStringList{QStringLiteral("Cellier/Casier 1"), QStringLiteral("Cellier/Casier 1/Rang 2"), deep}));
    EXPECT_EQ(tree()->currentItem()->text(0), QStringLiteral("Casier 1"));
    EXPECT_EQ(w.currentPath(), QStringLiteral("Cellier/Casier 1"));
}

// A double-click on the bottle editor's location box opens the organiser on
// the line's place; renamed there, the box shows the new path and OK keeps it.
TEST_F(LocationsTest, BottleEditorFollowsAPlaceRenamedInTheOrganiser)
{
    show();
    m_form->SelectWineAndBottle(1, 2);
    QString opened, shown;
    whenShown<TEnterBottle>([&](TEnterBottle *e) {
        // The organiser is found with whenUp by polling for the active modal window. The node
        // editor is then queued inside it, before its Modify click.
        whenUp<TTreeLocation>([&opened](TTreeLocation *o) {
            opened = o->currentPath();
            answerNode(QStringLiteral("Rangée haute"));
            QTest::mouseClick(child<QPushButton>(*o, "Btn_Modify"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(*o, "Btn_Close"), Qt::LeftButton);
        });
        QTest::mouseDClick(child<QLineEdit>(*e, "Ed_Location"), Qt::LeftButton);
        // Read after the organiser has closed, so the box already shows the renamed path.
        shown = child<QLineEdit>(*e, "Ed_Location")->text();
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
    command("Act_Edit_Bottle")->trigger();
    EXPECT_EQ(opened, QStringLiteral("Cave/Casier A/Rangée 3"));
    EXPECT_EQ(shown, QStringLiteral("Cave/Casier A/Rangée haute"));
    EXPECT_EQ(location(2), QStringLiteral("Cave/Casier A/Rangée haute"));
}

// A place's picture: the dialog starts among the shipped pictures, a larger
// picture is made 16 × 16, and it is stored with the place.
TEST_F(LocationsTest, PlacePicturesAreStoredSmall)
{
    const QString large = m_dir.filePath(QStringLiteral("large.png"));
    // The picture is larger than 16 × 16 and filled with one colour, so the scaled picture's
    // centre pixel must keep that colour.
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(QColor(122, 31, 53));
    ASSERT_TRUE(picture.save(large));
    auto &w = open(std::make_unique<TTreeLocation>(data(), QStringLiteral("Cellier")));
    whenUp<TEnterTreeLocationNode>([large](TEnterTreeLocationNode *e) {
        // Queues the file name that the next file request returns. The request itself is recorded
        // and checked below.
        prompt::setNextFileName(large);
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Image"), Qt::LeftButton);
        typeText(child<QLineEdit>(*e, "Ed_Title"), QStringLiteral("Casier rouge"));
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
    // Insert adds a new place under the current one, Cellier, through the node editor answered
    // above.
    QTest::keyClick(tree(), Qt::Key_Insert);
    const prompt::FileRequest asked = prompt::asked().last().fileRequest;
    EXPECT_TRUE(asked.directory.endsWith(QStringLiteral("Icon/Location/")));
    EXPECT_TRUE(QFile::exists(asked.directory + QStringLiteral("Casier.png")));
    QTest::mouseClick(child<QPushButton>(w, "Btn_Close"), Qt::LeftButton);

    QImage stored;
    // Reads the stored nodes back and decodes the picture of the place added here.
    for (const locations::Node &n : locations::nodes(db()))
        if (n.title == QStringLiteral("Casier rouge"))
            stored.loadFromData(n.image);
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), QSize(16, 16));
    EXPECT_EQ(stored.pixelColor(8, 8), QColor(122, 31, 53));
}
