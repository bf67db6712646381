/*
 * Manages the characteristics tree: top-level items are the branches and their children are the
 * values. load rebuilds the tree from a flat list of stored nodes with levels, drops the "Couleur"
 * branch from the view, and records the ids shown (m_loaded) and the ids left as they are
 * (m_kept). onSelected keeps the selected branch and value in m_branch and m_value, which
 * changeNode and deleteNode use to rewrite the stored values at once through
 * characteristics::rewriteValue. New values and their order are written only at close: writeBack
 * flattens the tree into pre-order nodes with depths for characteristics::writeBack.
 */
#include "treemisc.h"

#include "cellar/characteristics.h"
#include "platform/busycursor.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "storage/datamodule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Holds each node's stored id; values added in this window carry −1.
constexpr int kIdRole = Qt::UserRole;

// Counts ancestors: a branch is at depth 0 and its values at depth 1.
int depthOf(const QTreeWidgetItem *item)
{
    int depth = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

// Climbs to the top-level ancestor, i.e. the branch; a null item stays null.
const QTreeWidgetItem *branchOf(const QTreeWidgetItem *item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

// Nodes in display (pre-order) order.
void collect(QTreeWidgetItem *item, int depth, QList<characteristics::Node> &out)
{
    // Pre-order with depths, e.g. Pays(0), France(1), Italie(1), Région(0).
    out.append({item->data(0, kIdRole).toLongLong(), item->text(0), depth});
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), depth + 1, out);
}
} // namespace

// --- TEnterTreeMiscNode ----------------------------------------------------

TEnterTreeMiscNode::TEnterTreeMiscNode(const QString &title, QWidget *parent)
    : QDialog(parent)
    , Ed_Title(new QLineEdit(title, this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
{
    setObjectName(QStringLiteral("TEnterTreeMiscNode"));
    setWindowTitle(QStringLiteral("Saisie d'une branche"));
    setModal(true);
    Ed_Title->setObjectName(QStringLiteral("Ed_Title"));
    Ed_Title->setMaxLength(128);
    Ed_Title->setMinimumWidth(300);
    Btn_Ok->setDefault(true);
    // Only emptiness is checked; the title is not trimmed, so a title of spaces alone enables OK.
    const auto update = [this] { Btn_Ok->setEnabled(!Ed_Title->text().isEmpty()); };
    connect(Ed_Title, &QLineEdit::textChanged, this, update);
    update();
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    auto *label = new QLabel(QStringLiteral("Titre"), this);
    label->setObjectName(QStringLiteral("Lab_Title"));
    layout->addWidget(label);
    layout->addWidget(Ed_Title);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Btn_Ok);
    row->addWidget(Btn_Cancel);
    layout->addLayout(row);
}

QString TEnterTreeMiscNode::title() const
{
    return Ed_Title->text();
}

// --- TTreeMisc -------------------------------------------------------------

namespace {
// A value moves in front of another value of its branch.
bool canDrop(const QTreeWidgetItem *value, const QTreeWidgetItem *target)
{
    // Both items must be values, since each needs a parent, and both must belong to the same
    // top-level branch; a branch itself never moves and never receives a drop.
    return value && target && value != target && value->parent() && target->parent() && branchOf(value) == branchOf(target);
}
} // namespace

TTreeMisc::TTreeMisc(TDataModule1 &dataModule, QWidget *parent)
    : TreeOrganiser(QStringLiteral("Tree_Misc"), canDrop, parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("TTreeMisc"));
    setWindowTitle(QStringLiteral("Organisation des caractèristiques"));
    resize(460, 440);
    load();
    updateCommands();
    m_tree->setFocus();
}

QTreeWidgetItem *TTreeMisc::newNode(const QString &title, qint64 id)
{
    auto *item = new QTreeWidgetItem(QStringList{title});
    item->setData(0, kIdRole, id);
    return item;
}

// Values get a file icon and can be dragged and dropped on. Branches get an open folder icon while
// selected and a closed one otherwise, and cannot be dragged or dropped on.
void TTreeMisc::decorate(QTreeWidgetItem *item)
{
    QStyle *s = style();
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (item->parent()) {
        item->setIcon(0, s->standardIcon(QStyle::SP_FileIcon));
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    } else {
        item->setIcon(0, s->standardIcon(item->isSelected() ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    }
    item->setFlags(flags);
}

void TTreeMisc::load()
{
    const QList<characteristics::Node> stored = characteristics::nodes(m_data.ADOConnection1);
    QTreeWidgetItem *previous = nullptr;
    int previousLevel = 0;
    QList<QTreeWidgetItem *> order; // display order, for going backwards
    QList<qint64> skipped;
    // Rebuilds the tree from levels. With levels 0,1,1,0,1: the first row goes to the top, the
    // second becomes its child, the third becomes the next sibling of the second, the fourth goes
    // after the last depth-0 item, and the fifth becomes its child.
    for (const characteristics::Node &node : stored) {
        const qint64 id = node.id;
        const int level = node.level;
        QTreeWidgetItem *item = newNode(node.title, id);
        bool placed = true;
        // Same level: the row goes right after the previous one under the same parent. With no
        // previous row, only level 0 gets a top-level place, so a first row at level 1 is skipped.
        if (level == previousLevel) {
            if (previous && previous->parent())
                previous->parent()->insertChild(previous->parent()->indexOfChild(previous) + 1, item);
            else if (previous || level == 0)
                m_tree->addTopLevelItem(item);
            else
                placed = false;
        } else if (level > previousLevel) {
            // A deeper row becomes a child of the previous row, whatever the size of the jump;
            // with no previous row it is skipped.
            if (previous)
                previous->addChild(item);
            else
                placed = false;
        } else {
            // A shallower row goes after the most recent item whose actual depth equals its level;
            // if there is none, the row is skipped.
            placed = false;
            for (qsizetype i = order.size() - 1; i >= 0; --i) {
                if (depthOf(order[i]) != level)
                    continue;
                QTreeWidgetItem *sibling = order[i];
                if (QTreeWidgetItem *parent = sibling->parent())
                    parent->insertChild(parent->indexOfChild(sibling) + 1, item);
                else
                    m_tree->insertTopLevelItem(m_tree->indexOfTopLevelItem(sibling) + 1, item);
                placed = true;
                break;
            }
        }
        // Rows that found no place are deleted from the view, and their ids join m_kept below.
        if (!placed) {
            delete item;
            skipped << id;
            continue;
        }
        order << item;
        previous = item;
        previousLevel = level;
    }

    // Colours live in their own table: their branch stays out of the view,
    // and its rows are kept when the tree is written back.
    QSet<qint64> hidden;
    // The first top-level item titled exactly "Couleur" is taken as the colour branch.
    QTreeWidgetItem *colours = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount() && !colours; ++i)
        if (m_tree->topLevelItem(i)->text(0) == QStringLiteral("Couleur"))
            colours = m_tree->topLevelItem(i);
    if (colours) {
        QList<characteristics::Node> nodes;
        collect(colours, 0, nodes);
        for (const auto &n : nodes)
            hidden.insert(n.id);
    }
    // Hidden items are neither listed in m_loaded nor decorated.
    for (QTreeWidgetItem *item : std::as_const(order)) {
        const qint64 id = item->data(0, kIdRole).toLongLong();
        if (hidden.contains(id))
            continue;
        m_loaded << id;
        decorate(item);
    }
    // Deleting the branch item removes it and all its values from the view; their ids are already
    // in hidden.
    delete colours;
    // Kept rows go after the view's rows in their stored order.
    for (const characteristics::Node &node : stored)
        if (hidden.contains(node.id) || skipped.contains(node.id))
            m_kept << node.id;
    // Nothing starts selected, so the commands start disabled.
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
}

void TTreeMisc::updateCommands()
{
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    const QTreeWidgetItem *item = sel.isEmpty() ? nullptr : sel.first();
    // Add needs a selected branch; modify and delete need a selected value.
    const bool branch = item && !item->parent();
    const bool value = item && item->parent();
    Btn_Add->setEnabled(branch);
    Popup_Add->setEnabled(branch);
    Btn_Modify->setEnabled(value);
    Popup_Modify->setEnabled(value);
    Btn_Delete->setEnabled(value);
    Popup_Delete->setEnabled(value);
}

void TTreeMisc::onSelected()
{
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    QTreeWidgetItem *item = sel.isEmpty() ? nullptr : sel.first();
    // For a selected branch, m_value holds the branch's own title.
    m_branch = item ? branchOf(item)->text(0) : QString();
    m_value = item ? item->text(0) : QString();
    // Every branch is redecorated so that only the selected one shows the open folder.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        decorate(m_tree->topLevelItem(i));
    updateCommands();
}

void TTreeMisc::addNode()
{
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    if (sel.isEmpty() || sel.first()->parent())
        return;
    TEnterTreeMiscNode editor(QString(), this);
    if (editor.exec() == 1) {
        QTreeWidgetItem *item = newNode(editor.title(), -1);
        sel.first()->addChild(item);
        decorate(item);
        sel.first()->setExpanded(true);
    }
    updateCommands();
}

void TTreeMisc::changeNode()
{
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    if (sel.isEmpty() || !sel.first()->parent())
        return;
    QTreeWidgetItem *item = sel.first();
    TEnterTreeMiscNode editor(item->text(0), this);
    if (editor.exec() == 1) {
        const QString title = editor.title();
        item->setText(0, title);
        // An unchanged title skips the rewrite. m_value is updated afterwards because the
        // selection does not change, so onSelected will not run.
        if (title != m_value)
            command::guard(m_data.ADOConnection1,
                           [&] { characteristics::rewriteValue(m_data.ADOConnection1, m_branch, m_value, title); });
        m_value = title;
    }
    updateCommands();
}

void TTreeMisc::deleteNode()
{
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    if (sel.isEmpty() || !sel.first()->parent())
        return;
    // On "yes", the stored values are cleared and the item is deleted inside the same guarded
    // call, with the rewrite done first.
    if (prompt::question(QStringLiteral("Supprimer « %1 » de la liste « %2 » ? Les alcools et les bouteilles qui ont cette "
                                        "valeur la perdront.")
                             .arg(m_value, m_branch),
                         {}, false))
        command::guard(m_data.ADOConnection1, [&] {
            characteristics::rewriteValue(m_data.ADOConnection1, m_branch, m_value, QString());
            delete sel.first();
        });
    updateCommands();
}

// As with the places, the value lands in front of the target: with A,B,C, dropping A on C gives
// B,A,C.
bool TTreeMisc::moveValue(QTreeWidgetItem *value, QTreeWidgetItem *target)
{
    if (!canDrop(value, target))
        return false;
    QTreeWidgetItem *parent = value->parent();
    parent->takeChild(parent->indexOfChild(value));
    parent->insertChild(parent->indexOfChild(target), value);
    // Restores the value's icon and drag flags after it has been reinserted.
    decorate(value);
    m_tree->setCurrentItem(value);
    updateCommands();
    return true;
}

// Called by TreeOrganiser::done; a false result keeps the window open.
bool TTreeMisc::writeBack()
{
    QList<characteristics::Node> nodes;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        collect(m_tree->topLevelItem(i), 0, nodes);
    // Refused: the window stays open with the tree as arranged.
    return command::guard(
        m_data.ADOConnection1,
        [&] {
            const BusyCursor busy;
            characteristics::writeBack(m_data.ADOConnection1, nodes, m_loaded, m_kept);
        },
        QStringLiteral("Les caractéristiques n'ont pas pu être enregistrées."));
}
