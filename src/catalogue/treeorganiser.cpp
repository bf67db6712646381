/*
 * Provides the base window shared by the two tree organisers. OrganiserTreeView accepts only item
 * drags carrying its own format, asks the owner's DropRule whether the move is allowed, and
 * reports the drop with itemDropped instead of moving the item itself. TreeOrganiser routes the
 * buttons, the popup menu, the Insert, F2 and Delete keys, and double-clicks on non-top-level
 * items to the overridden addNode, changeNode, deleteNode and moveNode. When the window is closed,
 * done calls writeBack and stays open if writeBack fails.
 */
#include "treeorganiser.h"

#include "shell/dialogbutton.h"

#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

OrganiserTreeView::OrganiserTreeView(DropRule rule, QWidget *parent)
    : QTreeWidget(parent)
    , m_rule(rule)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 2px 0; }"));
}

// Item drags only; whatever their source, the item moved is this tree's
// current one, so nothing from elsewhere gets in.
bool OrganiserTreeView::ownDrag(const QDropEvent *event) const
{
    // The first format in QTreeWidget's mimeTypes list marks item drags; drops carrying any other
    // format are refused.
    return event->mimeData() && event->mimeData()->hasFormat(mimeTypes().value(0));
}

void OrganiserTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (ownDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrganiserTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The rule receives the dragged (current) item and the item under the cursor; over empty space
    // the target is null, which both shown rules refuse.
    if (ownDrag(event) && m_rule(currentItem(), itemAt(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void OrganiserTreeView::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    QTreeWidgetItem *item = currentItem();
    // The owner moves the item; the view must not move it too.
    event->setDropAction(Qt::IgnoreAction);
    if (!ownDrag(event) || !m_rule(item, target)) {
        event->ignore();
        return;
    }
    event->accept();
    emit itemDropped(item, target);
}

TreeOrganiser::TreeOrganiser(const QString &treeName, OrganiserTreeView::DropRule rule, QWidget *parent)
    : QDialog(parent)
    , m_tree(new OrganiserTreeView(rule, this))
    , Btn_Add(dialogButton(this, "Btn_Add", QStringLiteral(" &Ajouter")))
    , Btn_Modify(dialogButton(this, "Btn_Modify", QStringLiteral(" &Modifier")))
    , Btn_Delete(dialogButton(this, "Btn_Delete", QStringLiteral(" &Supprimer")))
    , Btn_Close(dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer")))
    , Popup_Tree(new QMenu(this))
{
    setModal(true);
    m_tree->setObjectName(treeName);
    // Lets eventFilter catch the tree's key presses before the tree handles them.
    m_tree->installEventFilter(this);
    Popup_Tree->setObjectName(QStringLiteral("Popup_Tree"));
    Popup_Add = Popup_Tree->addAction(QStringLiteral("&Ajouter"));
    Popup_Modify = Popup_Tree->addAction(QStringLiteral("&Modifier"));
    Popup_Delete = Popup_Tree->addAction(QStringLiteral("&Supprimer"));
    Popup_Add->setObjectName(QStringLiteral("Popup_Add"));
    Popup_Modify->setObjectName(QStringLiteral("Popup_Modify"));
    Popup_Delete->setObjectName(QStringLiteral("Popup_Delete"));

    connect(Btn_Add, &QPushButton::clicked, this, [this] { addNode(); });
    connect(Popup_Add, &QAction::triggered, this, [this] { addNode(); });
    connect(Btn_Modify, &QPushButton::clicked, this, [this] { changeNode(); });
    connect(Popup_Modify, &QAction::triggered, this, [this] { changeNode(); });
    connect(Btn_Delete, &QPushButton::clicked, this, [this] { deleteNode(); });
    connect(Popup_Delete, &QAction::triggered, this, [this] { deleteNode(); });
    Btn_Close->setDefault(true);
    connect(Btn_Close, &QPushButton::clicked, this, [this] {
        // Disabled during done so the button cannot be clicked again while the tree is written; it
        // is re-enabled if done returned without closing.
        Btn_Close->setEnabled(false);
        done(1);
        Btn_Close->setEnabled(true); // still open when the tree could not be written
    });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { onSelected(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent())
            changeNode();
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { Popup_Tree->popup(m_tree->viewport()->mapToGlobal(at)); });
    connect(m_tree, &OrganiserTreeView::itemDropped, this,
            [this](QTreeWidgetItem *item, QTreeWidgetItem *target) { moveNode(item, target); });

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(Btn_Add);
    buttons->addWidget(Btn_Modify);
    buttons->addWidget(Btn_Delete);
    buttons->addStretch();
    buttons->addWidget(Btn_Close);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(12);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
}

bool TreeOrganiser::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key so the tree does not act on it as well.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert:
            addNode();
            return true;
        case Qt::Key_F2:
            changeNode();
            return true;
        case Qt::Key_Delete:
            deleteNode();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TreeOrganiser::done(int result)
{
    // m_written is set before writeBack, so a second done that arrives during the write skips it;
    // a failure resets the flag, so the next close tries again.
    if (!m_written) {
        m_written = true; // a close asked while the refusal is shown writes nothing twice
        m_written = writeBack();
        if (!m_written)
            return;
    }
    QDialog::done(result);
}
