/*
 * A dialog showing the saved tree of queries or of statistics, with SavedTree as its tree widget:
 * only folders accept drops, and drops follow moveNode's rules. The tree is read from the database
 * when the dialog opens. Folder additions and renames, moves and deletions are then made on the
 * widget only, and done writes the whole tree back through writeTree before the dialog closes.
 * Items differ: a new or duplicated item and a changed definition are written at once. Selecting
 * an item runs it through present and shows its caption, and database actions go through
 * command::guard or command::guarded.
 */
#include "savedviewer.h"

#include "platform/busycursor.h"
#include "platform/connection.h"
#include "platform/prompt.h"
#include "results.h"
#include "savedtree.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/pickdialogs.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Each node keeps its tree Id (-1 for a folder not yet written) and whether it is a folder in
// these item data roles.
constexpr int kIdRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

} // namespace

// --- SavedTree ------------------------------------------------------------

SavedTree::SavedTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    // InternalMove lets nodes be dragged within the tree, and dropEvent takes each drop over so
    // that moveNode decides where the node lands.
    setDragDropMode(QAbstractItemView::InternalMove);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

qint64 SavedTree::idOf(const QTreeWidgetItem *node)
{
    // No node gives -1, the same Id as a node that has no row yet.
    return node ? node->data(0, kIdRole).toLongLong() : -1;
}

bool SavedTree::isFolder(const QTreeWidgetItem *node)
{
    return node && node->data(0, kFolderRole).toBool();
}

QTreeWidgetItem *SavedTree::addNode(QTreeWidgetItem *parent, qint64 id, const QString &title, bool folder)
{
    // A null parent puts the node at the top level.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, title);
    node->setData(0, kIdRole, id);
    node->setData(0, kFolderRole, folder);
    node->setIcon(0, style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
    // Every node can be dragged; only folders accept drops.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (folder)
        flags |= Qt::ItemIsDropEnabled;
    node->setFlags(flags);
    return node;
}

bool SavedTree::moveNode(QTreeWidgetItem *dragged, QTreeWidgetItem *target)
{
    // A node cannot be dropped on itself or on anything inside it, since that would detach the
    // subtree from the tree.
    if (!dragged || !target || dragged == target)
        return false;
    for (const QTreeWidgetItem *up = target; up; up = up->parent())
        if (up == dragged)
            return false;
    // Taking the node out can change the current item, so whether it was current is noted first
    // and restored afterwards.
    const bool wasCurrent = currentItem() == dragged;
    QTreeWidgetItem *from = dragged->parent();
    if (from)
        from->takeChild(from->indexOfChild(dragged));
    else
        takeTopLevelItem(indexOfTopLevelItem(dragged));
    // An item dropped on a folder goes last inside it. Any other drop, including a folder dropped
    // on a folder, inserts the node just before the target among the target's siblings. The
    // target's index is read after the node is taken out, so it is still right when both share a
    // parent.
    if (!isFolder(dragged) && isFolder(target)) {
        target->addChild(dragged);
        target->setExpanded(true);
    } else if (QTreeWidgetItem *parent = target->parent()) {
        parent->insertChild(parent->indexOfChild(target), dragged);
    } else {
        insertTopLevelItem(indexOfTopLevelItem(target), dragged);
    }
    if (wasCurrent)
        setCurrentItem(dragged);
    // Emitted only after an actual move; a refused drop returns false without a signal.
    emit moved();
    return true;
}

void SavedTree::keyPressEvent(QKeyEvent *event)
{
    // Delete without modifiers asks for a removal instead of reaching QTreeWidget. The viewer
    // answers with remove, which asks for confirmation first.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit deleteRequested();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void SavedTree::dropEvent(QDropEvent *event)
{
    // Qt's own move would follow its own rules; ours are the saved tree's.
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    // A drop on empty space gives a null target, which moveNode refuses. The drop action is set to
    // ignore so that the view does not carry out a move of its own after moveNode's, yet the event
    // is still accepted.
    moveNode(currentItem(), target);
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

// --- SavedViewer ----------------------------------------------------------

SavedViewer::SavedViewer(Connection &db, queries::Kind kind, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_kind(kind)
{
    const bool stat = kind == queries::Kind::Stat;
    setObjectName(stat ? QStringLiteral("StatMainForm") : QStringLiteral("QueryMainForm"));
    setWindowTitle(stat ? QStringLiteral("  Visualiseur de statistiques") : QStringLiteral("  Visualiseur de requêtes"));
    resize(1100, 680);

    tree_Query = new SavedTree(this);
    tree_Query->setObjectName(QStringLiteral("tree_Query"));
    Btn_Add = dialogButton(this, "Btn_Add", QStringLiteral("&Ajouter"));
    Btn_Delete = dialogButton(this, "Btn_Delete", QStringLiteral("S&upprimer"));
    Btn_Export = dialogButton(this, "Btn_Export", QStringLiteral("&Exporter"));
    Btn_Print = dialogButton(this, "Btn_Print", QStringLiteral("&Imprimer"));
    Btn_Close = dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer"));
    for (QPushButton *b : {Btn_Add, Btn_Delete, Btn_Export, Btn_Print})
        b->setAutoDefault(false);
    // Only Close is the default button, so Enter closes the dialog rather than pressing any other
    // button.
    Btn_Close->setDefault(true);

    Pan_Title =
        new QLabel(stat ? QStringLiteral("Sélectionnez une statistique") : QStringLiteral("Sélectionnez une requête"), this);
    Pan_Title->setObjectName(QStringLiteral("Pan_Title"));
    QFont big = Pan_Title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Pan_Title->setFont(big);
    Pan_Title->setContentsMargins(6, 4, 6, 4);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tree_Query);
    auto *treeButtons = new QHBoxLayout;
    treeButtons->addWidget(Btn_Add);
    treeButtons->addWidget(Btn_Delete);
    treeButtons->addStretch();
    leftLayout->addLayout(treeButtons);

    auto *right = new QWidget(this);
    m_resultArea = new QVBoxLayout(right);
    m_resultArea->setContentsMargins(0, 0, 0, 0);
    m_resultArea->addWidget(Pan_Title);

    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({280, 800});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttonRow({Btn_Export, Btn_Print, Btn_Close}));

    auto *exportMenu = new QMenu(Btn_Export);
    exportMenu->setObjectName(QStringLiteral("Popup_Export"));
    // Like every command here that may reach the database, each export runs wrapped by
    // command::guarded with the connection.
    exportMenu->addAction(QStringLiteral("&Fichier texte (.txt)"), this, command::guarded(m_db, [this] { exportText(); }));
    exportMenu->addAction(QStringLiteral("Page web (.html)"), this, command::guarded(m_db, [this] { exportHtml(); }));
    Btn_Export->setMenu(exportMenu);

    connect(Btn_Add, &QPushButton::clicked, this,
            command::guarded(m_db, [this] { openMenu(Btn_Add->mapToGlobal(QPoint(0, Btn_Add->height())), selected(), false); }));
    connect(Btn_Delete, &QPushButton::clicked, this, command::guarded(m_db, [this] { remove(); }));
    connect(Btn_Print, &QPushButton::clicked, this, command::guarded(m_db, [this] { print(); }));
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(tree_Query, &QWidget::customContextMenuRequested, this, command::guarded(m_db, [this] {
                // The hit node is found from the cursor in viewport coordinates. A click on empty
                // space gives null, and the menu then offers only a top-level folder.
                const QPoint at = tree_Query->viewport()->mapFromGlobal(QCursor::pos());
                openMenu(QCursor::pos(), tree_Query->itemAt(at), true);
            }));
    connect(tree_Query, &SavedTree::deleteRequested, this, command::guarded(m_db, [this] { remove(); }));
    // Buttons are updated before the run because runNode disables the dialog while it works; the
    // run itself goes through command::guard.
    connect(tree_Query, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        updateButtons();
        command::guard(m_db, [this, current] { runNode(current); });
    });
    connect(tree_Query, &QTreeWidget::itemDoubleClicked, this, command::guarded(m_db, [this] { modify(); }));

    // load selects the first node, so when that node is an item, currentItemChanged runs it at
    // once.
    command::guard(m_db, [this] { load(); });
    updateButtons();
}

QString SavedViewer::itemWord() const
{
    return m_kind == queries::Kind::Stat ? QStringLiteral("la statistique") : QStringLiteral("la requête");
}

void SavedViewer::load()
{
    // Rows come in stored order, and placeTree always names an earlier row as parent, so
    // nodes[parents[i]] already exists when row i is added.
    const QList<queries::TreeRow> rows = queries::readTree(m_db, m_kind);
    const QList<int> parents = queries::placeTree(rows);
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem *parent = parents[i] >= 0 ? nodes[parents[i]] : nullptr;
        nodes << tree_Query->addNode(parent, rows[i].id, rows[i].title, rows[i].type == queries::Folder);
    }
    tree_Query->expandAll();
    if (!nodes.isEmpty())
        tree_Query->setCurrentItem(nodes.first());
    tree_Query->setFocus();
}

QTreeWidgetItem *SavedViewer::selected() const
{
    return tree_Query->currentItem();
}

void SavedViewer::updateButtons()
{
    QTreeWidgetItem *node = selected();
    const bool folder = SavedTree::isFolder(node);
    // Adding needs a folder, or nothing, selected; export and print apply only to an item.
    Btn_Add->setEnabled(!node || folder);
    Btn_Delete->setEnabled(node != nullptr);
    Btn_Export->setEnabled(node && !folder);
    Btn_Print->setEnabled(node && !folder);
}

void SavedViewer::showButtons(bool exportShown, bool printShown)
{
    Btn_Export->setVisible(exportShown);
    Btn_Print->setVisible(printShown);
}

void SavedViewer::setResultCaption(const QString &caption)
{
    Pan_Title->setText(caption);
}

void SavedViewer::openMenu(const QPoint &at, QTreeWidgetItem *hit, bool withEdit)
{
    const bool folder = SavedTree::isFolder(hit);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup_Tree"));
    QAction *addTop =
        menu.addAction(QStringLiteral("Ajouter un &dossier"), [this] { command::guard(m_db, [this] { addFolder(false); }); });
    QAction *addSub =
        menu.addAction(QStringLiteral("Ajouter un sous-dossier"), [this] { command::guard(m_db, [this] { addFolder(true); }); });
    QAction *add = menu.addAction(m_kind == queries::Kind::Stat ? QStringLiteral("Ajouter une s&tatistique")
                                                                : QStringLiteral("Ajouter une &requête"),
                                  [this] { command::guard(m_db, [this] { addItem(); }); });
    QAction *dup = menu.addAction(QStringLiteral("Dupliquer"), [this] { command::guard(m_db, [this] { duplicate(); }); });
    // Without a hit, only a top-level folder can be added. Sub-folders and items need a folder,
    // and Duplicate appears only on an item.
    addTop->setEnabled(!hit || folder);
    addSub->setEnabled(hit && folder);
    add->setEnabled(hit && folder);
    dup->setVisible(hit && !folder);
    if (withEdit) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("&Modifier"), [this] { command::guard(m_db, [this] { modify(); }); })
            ->setEnabled(hit != nullptr);
        menu.addAction(QStringLiteral("&Supprimer"), [this] { command::guard(m_db, [this] { remove(); }); })
            ->setEnabled(hit != nullptr);
    }
    // The hit node is made current before the menu runs because every action works on selected();
    // through currentItemChanged, this also runs the node when it is an item.
    if (hit)
        tree_Query->setCurrentItem(hit);
    menu.exec(at);
}

void SavedViewer::addFolder(bool sub)
{
    // A top-level folder is added even when a folder is selected, while a sub-folder needs the
    // selected node to be a folder.
    QTreeWidgetItem *parent = sub ? selected() : nullptr;
    if (sub && !SavedTree::isFolder(parent))
        return;
    QString name;
    if (!EnterString(this, sub ? QStringLiteral("Nom du sous-dossier") : QStringLiteral("Nom du dossier"), name))
        return;
    // The folder gets Id -1 and no database row until the tree is written back; its name is cut to
    // kTitleLength characters.
    QTreeWidgetItem *node = tree_Query->addNode(parent, -1, name.left(queries::kTitleLength), true);
    if (parent)
        parent->setExpanded(true);
    tree_Query->setCurrentItem(node);
}

void SavedViewer::addItem()
{
    QTreeWidgetItem *folder = selected();
    if (!SavedTree::isFolder(folder))
        return;
    QString title;
    QString definition;
    // build is given empty texts to fill with the title and the definition. When it returns false,
    // nothing is added.
    if (!build(title, definition))
        return;
    // The level is one more than the folder's depth: an item in a top-level folder gets level 1,
    // and one in a sub-folder gets level 2.
    int level = 1;
    for (const QTreeWidgetItem *up = folder->parent(); up; up = up->parent())
        ++level;
    // The item's row and its definition are written now, under a new Id, so the definition is kept
    // even before the tree is written back; until then the item stays last in the stored order.
    const qint64 id = queries::addItem(m_db, m_kind, title, level, definition);
    QTreeWidgetItem *node = tree_Query->addNode(folder, id, title, false);
    folder->setExpanded(true);
    tree_Query->setCurrentItem(node);
}

void SavedViewer::duplicate()
{
    QTreeWidgetItem *source = selected();
    if (!source || SavedTree::isFolder(source))
        return;
    QString title;
    // The copy starts from the source's definition and an empty title, and build may change both.
    QString definition = queries::readDefinition(m_db, m_kind, SavedTree::idOf(source));
    if (!build(title, definition))
        return;
    // Level counts the source's ancestors, so the copy sits at the source's level under the same
    // parent.
    int level = 0;
    for (const QTreeWidgetItem *up = source->parent(); up; up = up->parent())
        ++level;
    const qint64 id = queries::addItem(m_db, m_kind, title, level, definition);
    // The copy is appended at the end of the source's parent (or of the top level), not placed
    // right after the source.
    tree_Query->setCurrentItem(tree_Query->addNode(source->parent(), id, title, false));
}

void SavedViewer::modify()
{
    QTreeWidgetItem *node = selected();
    if (!node)
        return;
    // A folder is renamed on the widget only; the new title reaches the database when the tree is
    // written back.
    if (SavedTree::isFolder(node)) {
        QString name = node->text(0);
        if (EnterString(this, node->parent() ? QStringLiteral("Nom du sous-dossier") : QStringLiteral("Nom du dossier"), name))
            node->setText(0, name.left(queries::kTitleLength));
        return;
    }
    QString title = node->text(0);
    QString definition = queries::readDefinition(m_db, m_kind, SavedTree::idOf(node));
    if (!build(title, definition))
        return;
    // The definition is saved now, but the title is stored with the tree when it is written back.
    // The item is then run again to show the result of the new definition.
    node->setText(0, title);
    queries::saveDefinition(m_db, m_kind, SavedTree::idOf(node), definition);
    runNode(node);
}

void SavedViewer::remove()
{
    QTreeWidgetItem *node = selected();
    if (!node)
        return;
    const QString what = SavedTree::isFolder(node)
                             ? QStringLiteral("le dossier « %1 » et tout ce qu'il contient").arg(node->text(0))
                             : itemWord() + QStringLiteral(" « %1 »").arg(node->text(0));
    if (!prompt::question(QStringLiteral("Confirmez-vous la suppression ?\n\nSera supprimé : ") + what, windowTitle().trimmed(),
                          false))
        return;
    // Deleting the widget node also deletes its children. Their rows and definitions leave the
    // database only when writeBack leaves them out.
    delete node;
    updateButtons();
}

void SavedViewer::runSelected()
{
    runNode(selected());
}

void SavedViewer::runNode(QTreeWidgetItem *node)
{
    // m_running refuses a nested run, such as a selection change arriving while present is still
    // working.
    if (!node || SavedTree::isFolder(node) || m_running)
        return;
    const QString caption = node->text(0);
    const QString definition = queries::readDefinition(m_db, m_kind, SavedTree::idOf(node));
    m_running = true;
    setEnabled(false);
    BusyCursor busy;
    // The caption changes only after present succeeds, so on failure the previous caption stays.
    // Each failure path re-enables the dialog and clears m_running before showing its message, and
    // the database's own text is preferred over the error's message when it is not empty.
    try {
        present(caption, definition);
        setResultCaption(caption);
    } catch (const DbError &e) {
        setEnabled(true);
        m_running = false;
        prompt::error(queries::failureMessage(caption, e.engineText().isEmpty() ? e.message() : e.engineText()),
                      windowTitle().trimmed());
        return;
    } catch (const queries::DefinitionError &e) {
        setEnabled(true);
        m_running = false;
        prompt::error(queries::failureMessage(caption, e.message()), windowTitle().trimmed());
        return;
    }
    setEnabled(true);
    m_running = false;
    tree_Query->setFocus();
}

void SavedViewer::writeBack()
{
    QList<queries::WrittenNode> nodes;
    QList<QTreeWidgetItem *> items;
    // The walk goes depth-first, each parent before its children, with the top level at 0, as
    // writeTree expects. items holds, at the same index, the widget node of each entry.
    std::function<void(QTreeWidgetItem *, int)> visit = [&](QTreeWidgetItem *node, int level) {
        nodes << queries::WrittenNode{SavedTree::idOf(node), node->text(0), level,
                                      SavedTree::isFolder(node) ? queries::Folder : queries::Item};
        items << node;
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i), level + 1);
    };
    for (int i = 0; i < tree_Query->topLevelItemCount(); ++i)
        visit(tree_Query->topLevelItem(i), 0);
    const QList<qint64> ids = queries::writeTree(m_db, m_kind, nodes);
    // Nodes written for the first time, such as new folders, get their new Ids, so a later write
    // updates them instead of inserting them again.
    for (int i = 0; i < items.size() && i < ids.size(); ++i)
        items[i]->setData(0, kIdRole, ids[i]);
}

void SavedViewer::done(int result)
{
    // m_written makes the tree be written only once, even if done is reached again. When the guard
    // reports a failure, done returns without closing.
    if (!m_written) {
        // A tree that cannot be written keeps the viewer open, its edits with it.
        if (!command::guard(
                m_db, [this] { writeBack(); }, QStringLiteral("L'arborescence n'a pas pu être enregistrée.")))
            return;
        m_written = true;
    }
    QDialog::done(result);
}

void SavedViewer::saveText(const QString &title, const QString &filter, const QString &extension, const QByteArray &bytes)
{
    // The suggested file name is the selected node's title followed by the extension.
    QString name = prompt::saveFileName(title, selected() ? selected()->text(0) + u'.' + extension : QString(), filter);
    if (name.isEmpty())
        return;
    // The extension is added only when the chosen name has none.
    if (QFileInfo(name).suffix().isEmpty())
        name += u'.' + extension;
    QSaveFile file(name);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        prompt::error(QStringLiteral("Impossible de créer le fichier ") + name, windowTitle().trimmed());
        return;
    }
    prompt::information(QStringLiteral("Fichier enregistré :\n") + QDir::toNativeSeparators(name), windowTitle().trimmed());
}
