/*
 * Tests the characteristics organiser, the popup value picker built from one branch, the free
 * value-list editor and the food chooser. TREE_MISC holds branches at NodeLevel 0 and values at
 * NodeLevel 1, ordered by NodePos. The fixture opens a TTreeMisc over the test data, finds items
 * by exact title anywhere in the tree and clicks them at their visual centre. After the tree
 * closes, it reads titles back in NodePos order. Modal editors are answered by handlers queued
 * with whenShown before the click that opens them. Tests seed rows with SQL, then check that edits
 * reach the WINE and BOTTLE columns.
 */
#include "catalogue/treemisc.h"
#include "catalogue/valuelists.h"
#include "cellar/characteristics.h"
#include "mainwindow/mainform.h"
#include "platform/prompt.h"
#include "shell/strlist.h"
#include "storage/appsettings.h"
#include "support/controls.h"
#include "support/fixtures.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Acts on the modal window of class T as soon as it is up.
template <class T>
void whenShown(std::function<void(T *)> action, int tries = 2000)
{
    // Each attempt runs on a zero-delay timer from the event loop, so it fires after the caller
    // has entered the modal dialog's loop. If the active modal widget is not yet a T, it tries
    // again, up to tries more times (2000 by default). After that it gives up silently and the
    // action never runs.
    QTimer::singleShot(0, [action, tries] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(w);
        else if (tries > 0)
            whenShown<T>(action, tries - 1);
    });
}

// Answers the node editor with title.
void answerNode(const QString &title)
{
    // The title is cleared first, and the handler checks that OK is disabled while the title is
    // empty. Only then does it type the new title and confirm.
    whenShown<TEnterTreeMiscNode>([title](TEnterTreeMiscNode *e) {
        child<QLineEdit>(*e, "Ed_Title")->selectAll();
        QTest::keyClick(child<QLineEdit>(*e, "Ed_Title"), Qt::Key_Delete);
        EXPECT_FALSE(child<QPushButton>(*e, "Btn_Ok")->isEnabled());
        typeText(child<QLineEdit>(*e, "Ed_Title"), title);
        QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
    });
}

} // namespace

class Characteristics : public CellarTest
{
protected:
    void SetUp() override
    {
        CellarTest::SetUp();
        prompt::clear();
    }
    void TearDown() override
    {
        // The tree is destroyed before the base teardown. Prompt state is cleared only in SetUp.
        m_tree.reset();
        CellarTest::TearDown();
    }
    TTreeMisc &openTree()
    {
        m_tree = std::make_unique<TTreeMisc>(data());
        m_tree->show();
        return *m_tree;
    }
    QTreeWidgetItem *find(const QString &title)
    {
        // MatchRecursive also finds values under collapsed branches. With several matches the
        // first is used. With none the result is nullptr, which the tests use to check that a
        // value is gone.
        const auto found = child<QTreeWidget>(*m_tree, "Tree_Misc")->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void click(QTreeWidgetItem *item)
    {
        QTreeWidget *t = child<QTreeWidget>(*m_tree, "Tree_Misc");
        // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on
        // the item.
        t->scrollToItem(item);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
    }
    void closeTree()
    {
        // Tests read TREE_MISC only after this call, because ordering and some removals are
        // checked once the window has closed.
        QTest::mouseClick(child<QPushButton>(*m_tree, "Btn_Close"), Qt::LeftButton);
        m_tree.reset();
    }
    QStringList titlesByPos()
    {
        QStringList out;
        // Rows come back in NodePos order, with branches and values interleaved as stored.
        const ResultSet rs = db().select(QStringLiteral("SELECT NodeTitle FROM TREE_MISC ORDER BY NodePos"));
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.at(r, 0).toString();
        return out;
    }
    std::unique_ptr<TTreeMisc> m_tree;
};

TEST_F(Characteristics, TreeItemsOfABranch)
{
    // The tree is replaced by a known layout. "Format" is both a branch and a value under
    // "Cépage", and "Classement" is a branch with no values.
    db().exec(QStringLiteral("DELETE FROM TREE_MISC"));
    db().exec(QStringLiteral("INSERT INTO TREE_MISC (NodeTitle, NodeLevel, NodePos) VALUES "
                             "('Format',0,0),('75 cl',1,1),('150 cl',1,2),('37,5 cl',1,3),"
                             "('Cépage',0,4),('Merlot',1,5),('Format',1,6),('Syrah',1,7),('Classement',0,8)"));
    struct Case {
        QString branch, expected;
    };
    // Each result starts and ends with CR LF. An unknown branch, a branch with no values, and a
    // branch named with different case all give a lone CR LF, so matching branch titles is
    // case-sensitive.
    const Case cases[] = {
        {QStringLiteral("Format"), QStringLiteral("\r\n75 cl\r\n150 cl\r\n37,5 cl\r\nFormat\r\nSyrah\r\n")},
        {QStringLiteral("Inconnu"), QStringLiteral("\r\n")},
        {QStringLiteral("Classement"), QStringLiteral("\r\n")},
        {QStringLiteral("format"), QStringLiteral("\r\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(characteristics::GetTreeItemsString(db(), c.branch), c.expected) << c.branch.toStdString();

    QLineEdit box;
    box.resize(200, 24);
    box.show();
    // The popup lists the "Cépage" values under the box, headed by an empty entry.
    TStrList *list = PickTreeValue(db(), &box, QStringLiteral("Cépage"));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_EQ(shown, (QStringList{QString(), QStringLiteral("Format"), QStringLiteral("Merlot"), QStringLiteral("Syrah")}));
    EXPECT_EQ(list->height(), 8 * list->sizeHintForRow(0) + 3); // never shrunk
    EXPECT_EQ(list->geometry().top(), box.mapToGlobal(QPoint(0, 0)).y() + 15);
    list->close();
}

TEST_F(Characteristics, ValueWithApostropheRenamedThenDeleted)
{
    const QString old = QStringLiteral("Vin d'Alsace");
    const QString renamed = QStringLiteral("Vin d'Alsace « grand »");
    // The value goes in at position 1, and every other row from 1 on moves up by one, which keeps
    // NodePos unique. The test expects this slot to fall under the "Catégorie" branch.
    db().exec(QStringLiteral("INSERT INTO TREE_MISC (NodeTitle, NodeLevel, NodePos) VALUES (?, 1, 1)"), {old});
    db().exec(QStringLiteral("UPDATE TREE_MISC SET NodePos=NodePos+1 WHERE NodePos>=1 AND NodeTitle<>?"), {old});
    db().exec(QStringLiteral("UPDATE WINE SET Category=? WHERE Id IN (1, 2)"), {old});
    db().exec(QStringLiteral("UPDATE WINE SET Classification=? WHERE Id=3"), {old}); // another branch's column
    db().exec(QStringLiteral("UPDATE BOTTLE SET Format=? WHERE Id=1"), {QStringLiteral("Cuve d'or")});
    // Here the quote is doubled in the SQL text itself, while the bound parameters above need no
    // escaping. The shift at 99 keeps positions unique in the same way.
    db().exec(QStringLiteral("INSERT INTO TREE_MISC (NodeTitle, NodeLevel, NodePos) VALUES ('Cuve d''or', 1, 99)"));
    db().exec(QStringLiteral("UPDATE TREE_MISC SET NodePos=NodePos+1 WHERE NodePos>=99 AND NodeTitle<>'Cuve d''or'"));

    TTreeMisc &tree = openTree();
    click(find(old));
    EXPECT_EQ(tree.currentBranch(), QStringLiteral("Catégorie"));
    answerNode(renamed);
    QTest::mouseClick(child<QPushButton>(tree, "Btn_Modify"), Qt::LeftButton);
    // The rename reaches both wines' Category, while the same text in Classification on wine 3 is
    // left as it was.
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Category='Vin d''Alsace « grand »'")), 2);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Classification='Vin d''Alsace'")), 1);

    click(find(QStringLiteral("Cuve d'or")));
    answerNode(QStringLiteral("Cuve d'argent"));
    QTest::mouseClick(child<QPushButton>(tree, "Btn_Modify"), Qt::LeftButton);
    // A value stored in BOTTLE.Format is renamed there too, so renames are not limited to WINE.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Format FROM BOTTLE WHERE Id=1")).toString(), QStringLiteral("Cuve d'argent"));

    click(find(renamed));
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(child<QPushButton>(tree, "Btn_Delete"), Qt::LeftButton);
    EXPECT_EQ(prompt::lastText(), QStringLiteral("Supprimer « %1 » de la liste « Catégorie » ? Les alcools et les bouteilles "
                                                 "qui ont cette valeur la perdront.")
                                      .arg(renamed));
    EXPECT_EQ(find(renamed), nullptr);
    // Deleting a value leaves the wines and blanks their column to an empty string.
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Id IN (1, 2) AND Category=''")), 2);
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Classification='Vin d''Alsace'")), 1);
    closeTree();
    // Checked after closing: neither the old nor the renamed title is left, and the second rename
    // is stored exactly once.
    EXPECT_EQ(count(QStringLiteral("TREE_MISC"), QStringLiteral("NodeTitle LIKE 'Vin d''Alsace%'")), 0);
    EXPECT_EQ(count(QStringLiteral("TREE_MISC"), QStringLiteral("NodeTitle='Cuve d''argent'")), 1);
}

TEST_F(Characteristics, DeletingAFoodPairingLeavesWinesAlone)
{
    const QString before = scalar(QStringLiteral("SELECT Food FROM WINE WHERE Id=1")).toString();
    TTreeMisc &tree = openTree();
    click(find(QStringLiteral("Agneau")));
    // A No answer must leave the value in place. Yes removes it from the tree, but WINE.Food must
    // still read as before once the tree is closed.
    prompt::setNextAnswer(prompt::No);
    QTest::mouseClick(child<QPushButton>(tree, "Btn_Delete"), Qt::LeftButton);
    EXPECT_NE(find(QStringLiteral("Agneau")), nullptr);
    prompt::setNextAnswer(prompt::Yes);
    QTest::mouseClick(child<QPushButton>(tree, "Btn_Delete"), Qt::LeftButton);
    EXPECT_EQ(find(QStringLiteral("Agneau")), nullptr);
    closeTree();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Food FROM WINE WHERE Id=1")).toString(), before);
}

TEST_F(Characteristics, CommandStatesFollowTheSelection)
{
    TTreeMisc &tree = openTree();
    // Reads three buttons and their three matching popup actions, in the same order each time.
    const auto states = [&] {
        return std::vector<bool>{
            child<QPushButton>(tree, "Btn_Add")->isEnabled(),    child<QPushButton>(tree, "Btn_Modify")->isEnabled(),
            child<QPushButton>(tree, "Btn_Delete")->isEnabled(), child<QAction>(tree, "Popup_Add")->isEnabled(),
            child<QAction>(tree, "Popup_Modify")->isEnabled(),   child<QAction>(tree, "Popup_Delete")->isEnabled()};
    };
    EXPECT_EQ(child<QTreeWidget>(tree, "Tree_Misc")->selectedItems().size(), 0);
    // With nothing selected all six are off. A selected branch allows only adding. A selected
    // value allows modifying and deleting but not adding.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false, false}));
    click(find(QStringLiteral("Cépage")));
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false, true, false, false}));
    // Values sit under collapsed branches, so the tree is expanded before one is clicked.
    child<QTreeWidget>(tree, "Tree_Misc")->expandAll();
    click(find(QStringLiteral("Merlot")));
    EXPECT_EQ(states(), (std::vector<bool>{false, true, true, false, true, true}));
}

TEST_F(Characteristics, ReorderedTreeIsWrittenBack)
{
    TTreeMisc &tree = openTree();
    child<QTreeWidget>(tree, "Tree_Misc")->expandAll();
    QTreeWidgetItem *gamay = find(QStringLiteral("Gamay"));
    QTreeWidgetItem *merlot = find(QStringLiteral("Merlot"));
    QTreeWidgetItem *champagne = find(QStringLiteral("Champagne"));
    // Selecting Gamay makes it the current index, which the drop helper packs into the drag's MIME
    // data.
    click(gamay);
    // Press on the value, then drag it: enter, move and drop on the target.
    const auto drop = [&](QTreeWidgetItem *target) {
        QTreeWidget *view = child<QTreeWidget>(tree, "Tree_Misc");
        view->scrollToItem(target);
        const QPointF at(view->visualItemRect(target).center());
        // The MIME data comes from the view's own model for the current index. The helper reports
        // whether the drag-move was accepted, and it sends the drop either way.
        std::unique_ptr<QMimeData> mime(view->model()->mimeData({view->currentIndex()}));
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &move);
        const bool accepted = move.isAccepted();
        QDropEvent event(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &event);
        return accepted;
    };
    EXPECT_FALSE(drop(champagne)); // another branch: refused
    // Dropping onto a branch itself is refused too, and Gamay stays under "Cépage".
    EXPECT_FALSE(drop(find(QStringLiteral("Cépage"))));
    EXPECT_EQ(gamay->parent()->text(0), QStringLiteral("Cépage"));
    // Dropped on a sibling, the move is accepted and Gamay lands right before Merlot.
    EXPECT_TRUE(drop(merlot));
    EXPECT_EQ(gamay->parent()->indexOfChild(gamay) + 1, gamay->parent()->indexOfChild(merlot));

    // Adding while "Cépage" is selected creates a value in that branch. The test expects it at the
    // end of the branch, just before "Classement".
    answerNode(QStringLiteral("Picpoul"));
    click(find(QStringLiteral("Cépage")));
    QTest::mouseClick(child<QPushButton>(tree, "Btn_Add"), Qt::LeftButton);
    // Counted before closing. Afterwards there must be one more row, and the highest NodePos must
    // equal the old count. For example, 40 rows before gives 41 after, with positions running up
    // to 40.
    const qint64 rows = count(QStringLiteral("TREE_MISC"));
    closeTree();

    const QStringList titles = titlesByPos();
    EXPECT_EQ(titles.indexOf(QStringLiteral("Gamay")) + 1, titles.indexOf(QStringLiteral("Merlot")));
    EXPECT_EQ(titles.indexOf(QStringLiteral("Picpoul")) + 1, titles.indexOf(QStringLiteral("Classement")));
    EXPECT_EQ(count(QStringLiteral("TREE_MISC")), rows + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(NodePos) FROM TREE_MISC")).toLongLong(), rows);
    EXPECT_EQ(count(QStringLiteral("TREE_MISC"), QStringLiteral("NodeTitle='Picpoul' AND NodeLevel=1")), 1);
}

TEST_F(Characteristics, ColourBranchIsKeptOutOfTheView)
{
    // Opens a gap of three at position 22 and inserts a "Couleur" branch with two values there.
    // The tree must hide it and show five top-level branches.
    db().exec(QStringLiteral("UPDATE TREE_MISC SET NodePos=NodePos+3 WHERE NodePos>=22"));
    db().exec(QStringLiteral("INSERT INTO TREE_MISC (NodeTitle, NodeLevel, NodePos) VALUES "
                             "('Couleur',0,22),('Rouge',1,23),('Blanc',1,24)"));
    TTreeMisc &tree = openTree();
    EXPECT_EQ(find(QStringLiteral("Couleur")), nullptr);
    EXPECT_EQ(find(QStringLiteral("Rouge")), nullptr);
    EXPECT_EQ(child<QTreeWidget>(tree, "Tree_Misc")->topLevelItemCount(), 5);
    closeTree();

    // After closing, the hidden branch and its values are the last rows in NodePos order, and the
    // shown branches keep their order, with "Liqueur" directly before "Cépage".
    const QStringList titles = titlesByPos();
    const auto couleur = titles.indexOf(QStringLiteral("Couleur"));
    ASSERT_GE(couleur, 0);
    EXPECT_EQ(titles.mid(couleur), (QStringList{QStringLiteral("Couleur"), QStringLiteral("Rouge"), QStringLiteral("Blanc")}));
    EXPECT_EQ(titles.indexOf(QStringLiteral("Liqueur")) + 1, titles.indexOf(QStringLiteral("Cépage")));
}

TEST_F(Characteristics, ValueListEditorSortsAndDropsRepeats)
{
    // Every COMBOITEMS row gets the CR LF separated list b, A, a, c. The editor must show it
    // sorted with "a" dropped as a repeat of "A", and OK stores it back joined with CR LF.
    db().exec(QStringLiteral("UPDATE COMBOITEMS SET Event=?"), {QStringLiteral("b\r\nA\r\na\r\nc")});
    whenShown<TComboList>([](TComboList *w) {
        EXPECT_EQ(child<QPlainTextEdit>(*w, "Memo_List")->toPlainText(), QStringLiteral("A\nb\nc"));
        EXPECT_EQ(child<QLabel>(*w, "Lab_Title")->text(), QStringLiteral(" Événements"));
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    EXPECT_TRUE(EditValueList(QStringLiteral("Événements"), QStringLiteral("Event"), data().ComboItems));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Event FROM COMBOITEMS")).toString(), QStringLiteral("A\r\nb\r\nc"));

    // With the table emptied, typing a value and confirming must still leave a row holding it.
    db().exec(QStringLiteral("DELETE FROM COMBOITEMS"));
    whenShown<TComboList>([](TComboList *w) {
        typeText(child<QPlainTextEdit>(*w, "Memo_List"), QStringLiteral("Brésil"));
        QTest::mouseClick(child<QPushButton>(*w, "Btn_Ok"), Qt::LeftButton);
    });
    EXPECT_TRUE(EditValueList(QStringLiteral("Pays"), QStringLiteral("Country"), data().ComboItems));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Country FROM COMBOITEMS")).toString(), QStringLiteral("Brésil"));
}

TEST_F(Characteristics, FoodListChoosesByDoubleClick)
{
    // With no values, OK starts disabled. With values, the first one is chosen before any click.
    TFoodList empty({});
    EXPECT_FALSE(child<QPushButton>(empty, "Btn_Ok")->isEnabled());
    TFoodList food({QStringLiteral("Huîtres"), QStringLiteral("Agneau")});
    food.show();
    EXPECT_EQ(food.chosen(), QStringLiteral("Huîtres"));
    QListWidget *list = child<QListWidget>(food, "List_Food");
    const QPoint at = list->visualItemRect(list->item(1)).center();
    // A click and then a double-click on the second item must accept the dialog with that item
    // chosen.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(food.result(), QDialog::Accepted);
    EXPECT_EQ(food.chosen(), QStringLiteral("Agneau"));
}

TEST_F(Characteristics, MainWindowCommandOpensTheOrganiser)
{
    AppSettings settings;
    TMainForm form(data(), settings, folders());
    form.show();
    QAction *command = form.findChild<QAction *>(QStringLiteral("Popup_Param_Misc"));
    ASSERT_TRUE(command->isEnabled());
    // The organiser opens modally from the menu action, so the handler is queued before trigger().
    // It renames "Vin tranquille", closes the tree, and the Category column is checked after
    // trigger() returns.
    whenShown<TTreeMisc>([](TTreeMisc *tree) {
        const auto found = child<QTreeWidget>(*tree, "Tree_Misc")
                               ->findItems(QStringLiteral("Vin tranquille"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        child<QTreeWidget>(*tree, "Tree_Misc")->scrollToItem(found.first());
        QTest::mouseClick(child<QTreeWidget>(*tree, "Tree_Misc")->viewport(), Qt::LeftButton, {},
                          child<QTreeWidget>(*tree, "Tree_Misc")->visualItemRect(found.first()).center());
        answerNode(QStringLiteral("Vin calme"));
        QTest::mouseClick(child<QPushButton>(*tree, "Btn_Modify"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*tree, "Btn_Close"), Qt::LeftButton);
    });
    command->trigger();
    EXPECT_EQ(count(QStringLiteral("WINE"), QStringLiteral("Category='Vin tranquille'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Category FROM WINE WHERE Id=1")).toString(), QStringLiteral("Vin calme"));
}
