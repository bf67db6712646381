#pragma once
#include <QDialog>
#include <QTreeWidget>

class QAction;
class QMenu;
class QPushButton;

// A tree whose items are dragged within itself only, dropped where the
// owner's rule allows; the owner moves the item.
class OrganiserTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    using DropRule = bool (*)(const QTreeWidgetItem *item, const QTreeWidgetItem *target);
    OrganiserTreeView(DropRule rule, QWidget *parent);

signals:
    void itemDropped(QTreeWidgetItem *item, QTreeWidgetItem *target);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool ownDrag(const QDropEvent *event) const;
    DropRule m_rule;
};

// The frame of the tree organisers: the tree beside "Ajouter", "Modifier",
// "Supprimer" and "Fermer", the same three in the tree's menu and on Insert,
// F2 and Delete; the tree is written back when the window closes, whatever
// closes it, and the window stays open when that is refused.
class TreeOrganiser : public QDialog
{
    Q_OBJECT
public:
    void done(int result) override;

protected:
    TreeOrganiser(const QString &treeName, OrganiserTreeView::DropRule rule, QWidget *parent);

    virtual void addNode() = 0;
    virtual void changeNode() = 0;
    virtual void deleteNode() = 0;
    virtual void onSelected() = 0;
    virtual bool moveNode(QTreeWidgetItem *item, QTreeWidgetItem *target) = 0;
    // True once the tree is stored.
    virtual bool writeBack() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;

    OrganiserTreeView *const m_tree;
    QPushButton *const Btn_Add;
    QPushButton *const Btn_Modify;
    QPushButton *const Btn_Delete;
    QPushButton *const Btn_Close;
    QMenu *const Popup_Tree;
    QAction *Popup_Add;
    QAction *Popup_Modify;
    QAction *Popup_Delete;

private:
    bool m_written = false;
};
