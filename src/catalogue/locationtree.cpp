/*
 * Helpers that build and search the tree of cellar places shared by the location windows. fill
 * makes one item per stored node and hangs it under its parent as given by locations::parents,
 * path rebuilds an item's slash-joined path from its ancestors, and find and select use path to
 * locate the item for a stored path.
 */
#include "locationtree.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace locationtree {

QIcon icon(const QByteArray &image)
{
    QPixmap pixmap;
    // An empty or unreadable image falls back to the style's folder icon.
    if (!image.isEmpty() && pixmap.loadFromData(image))
        return QIcon(pixmap);
    return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

QList<QTreeWidgetItem *> fill(QTreeWidget *tree, const QList<locations::Node> &nodes, bool showRoot)
{
    tree->clear();
    const QList<int> parents = locations::parents(nodes);
    QList<QTreeWidgetItem *> items(nodes.size(), nullptr);
    for (int i = 0; i < nodes.size(); ++i) {
        const int parent = parents[i];
        // A node whose parent is -2 gets no item and its slot stays nullptr; a child whose parent
        // slot is nullptr, left out or not yet built, becomes a top item.
        if (parent == -2)
            continue;
        const bool root = parent == -1 && nodes[i].title == locations::kRoot;
        if (root && !showRoot)
            continue;
        auto *item = new QTreeWidgetItem(QStringList{nodes[i].title});
        item->setData(0, kIdRole, nodes[i].id);
        item->setData(0, kImageRole, nodes[i].image);
        item->setIcon(0, icon(nodes[i].image));
        if (parent >= 0 && items[parent])
            items[parent]->addChild(item);
        else
            tree->addTopLevelItem(item);
        items[i] = item;
    }
    return items;
}

QString path(const QTreeWidgetItem *item, bool rootShown)
{
    QStringList titles;
    for (const QTreeWidgetItem *i = item; i; i = i->parent())
        if (!rootShown || i->parent())
            titles.prepend(i->text(0));
    return titles.join(u'/');
}

QTreeWidgetItem *find(QTreeWidget *tree, const QString &wanted, bool rootShown)
{
    // An empty wanted path returns nullptr at once, before the shown root, whose path is also
    // empty, could be matched.
    if (wanted.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (path(*it, rootShown) == wanted)
            return *it;
    return nullptr;
}

bool select(QTreeWidget *tree, const QString &wanted, bool rootShown)
{
    QTreeWidgetItem *item = find(tree, wanted, rootShown);
    if (!item)
        return false;
    // Each ancestor is expanded so the item is visible before the tree scrolls to it.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    item->setExpanded(true);
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
    return true;
}

} // namespace locationtree
