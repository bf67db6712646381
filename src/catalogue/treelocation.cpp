/*
 * Implements three windows for the cellar's places: a dialog that edits one place's title and
 * picture, an organiser for the place tree, and a chooser that can also serve as a plain display.
 * TEnterTreeLocationNode keeps the picture as PNG bytes in m_image. TTreeLocation fills the
 * TreeOrganiser view from locations::nodes. It keeps the selected place's path in m_path, which
 * onSelected refreshes, and uses that path as the old path when a place is renamed or deleted;
 * both of these go to the database at once through locations::movePath. New places, pictures and
 * sibling order are written only when the window closes: writeBack flattens the tree into
 * pre-order nodes with depths. TSelectTreeLocation fills a tree that cannot be edited and reports
 * the selected place's path; TShowTreeLocation reuses it with no choice and a single close button.
 */
#include "treelocation.h"

#include "cellar/locations.h"
#include "locationtree.h"
#include "platform/busycursor.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "storage/appfolders.h"
#include "storage/datamodule.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// Side of a place picture in pixels: larger images are shrunk to it in chooseImage, and the
// picture frame is 8 pixels wider so the picture sits inside its border.
constexpr int kNodeImage = 16;

// The nodes of the view in display (pre-order) order, with their depth.
void collect(const QTreeWidgetItem *item, int depth, QList<locations::Node> &out)
{
    // Each node takes the id from kIdRole (−1 for places added in this window), the title, the
    // depth and the picture bytes. The child loop that follows makes the list pre-order, e.g.
    // Cave(0), Casier 1(1), Rang A(2), Casier 2(1).
    out.append({item->data(0, locationtree::kIdRole).toLongLong(), item->text(0), depth,
                item->data(0, locationtree::kImageRole).toByteArray()});
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), depth + 1, out);
}

} // namespace

// --- TEnterTreeLocationNode ----------------------------------------------------

TEnterTreeLocationNode::TEnterTreeLocationNode(const QString &title, const QByteArray &image, QWidget *parent)
    : QDialog(parent)
    , Ed_Title(new QLineEdit(title, this))
    , Img_Node(new QLabel(this))
    , Btn_Image(dialogButton(this, "Btn_Image", QStringLiteral("Sélection d'une image")))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
    , m_image(image)
{
    setObjectName(QStringLiteral("TEnterTreeLocationNode"));
    setWindowTitle(QStringLiteral("  Saisie d'une branche"));
    setModal(true);
    Ed_Title->setObjectName(QStringLiteral("Ed_Title"));
    Ed_Title->setMaxLength(128);
    Ed_Title->setMinimumWidth(300);
    Img_Node->setObjectName(QStringLiteral("Img_Node"));
    Img_Node->setFixedSize(kNodeImage + 8, kNodeImage + 8);
    Img_Node->setAlignment(Qt::AlignCenter);
    Img_Node->setStyleSheet(QStringLiteral("border: 1px solid #cfc8bf; background: white;"));
    Img_Node->setPixmap(locationtree::icon(m_image).pixmap(kNodeImage, kNodeImage));
    // With auto-default off, Return goes to the default OK button even while the picture button
    // has the focus.
    for (QPushButton *b : {Btn_Image, Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);
    connect(Ed_Title, &QLineEdit::textChanged, this, &TEnterTreeLocationNode::refreshOk);
    connect(Btn_Image, &QPushButton::clicked, this, [this] { command::guard([this] { chooseImage(); }); });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] {
        // Whatever the source of the click, result 1 is only given while the title is valid.
        if (Btn_Ok->isEnabled())
            done(1);
    });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    auto *label = new QLabel(QStringLiteral("Titre"), this);
    label->setObjectName(QStringLiteral("Lab_Title"));
    layout->addWidget(label);
    layout->addWidget(Ed_Title);
    auto *picture = new QHBoxLayout;
    picture->addWidget(Img_Node);
    picture->addWidget(Btn_Image);
    picture->addStretch();
    layout->addLayout(picture);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    // Sets OK for the title given to the constructor, since textChanged is not emitted for text
    // set at construction.
    refreshOk();
    Ed_Title->setFocus();
}

QString TEnterTreeLocationNode::title() const
{
    // Trimmed, so " Casier 1 " and "Casier 1" count as the same title in the checks and in the
    // stored text.
    return Ed_Title->text().trimmed();
}

void TEnterTreeLocationNode::refreshOk()
{
    const QString t = title();
    // A title such as "Casier/1" would read as two places in a path like "Cave/Casier/1", so it is
    // refused and the tooltip says why.
    const bool slash = t.contains(u'/');
    Btn_Ok->setEnabled(!t.isEmpty() && !slash);
    Ed_Title->setToolTip(slash ? QStringLiteral("Le caractère « / » sépare les places d'une localisation : "
                                                "il ne peut pas faire partie d'un titre.")
                               : QString());
}

void TEnterTreeLocationNode::chooseImage()
{
    // The pictures shipped for places are offered first.
    const QString file =
        prompt::openFileName(QStringLiteral("Sélection d'une image"), app::findProgramFolder() + QStringLiteral("Icon/Location/"),
                             QStringLiteral("Images (*.png *.ico *.bmp);;icône (*.ico);;Bitmap (*.bmp)"));
    // An empty name means the file dialog was cancelled; the current picture stays.
    if (file.isEmpty())
        return;
    QImage image(file);
    if (image.isNull()) {
        prompt::warning(QStringLiteral("« %1 » n'est pas une image lisible.").arg(file));
        return;
    }
    // Images are only shrunk, never enlarged, and the aspect ratio is ignored: 32×24 becomes
    // 16×16, while 12×12 stays 12×12.
    if (image.width() > kNodeImage || image.height() > kNodeImage)
        image = image.scaled(kNodeImage, kNodeImage, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // QBuffer opened WriteOnly alone does not truncate, so m_image is cleared first; otherwise the
    // bytes of an older, longer picture would remain after the new PNG.
    QBuffer buffer(&m_image);
    m_image.clear();
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG"); // keeps an icon's transparency
    Img_Node->setPixmap(QPixmap::fromImage(image));
}

// --- TTreeLocation -----------------------------------------------------------------

namespace {
// A place moves among its siblings only.
bool canDrop(const QTreeWidgetItem *place, const QTreeWidgetItem *target)
{
    // The place must have a parent, so the top node never moves, and the target must share that
    // parent: dropping "Casier 2" on its sibling "Casier 1" passes, but dropping it on a child of
    // "Casier 1" fails.
    return place && target && place != target && place->parent() && place->parent() == target->parent();
}
} // namespace

TTreeLocation::TTreeLocation(TDataModule1 &dataModule, const QString &startPath, QWidget *parent)
    : TreeOrganiser(QStringLiteral("Tree_Location"), canDrop, parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("TTreeLocation"));
    setWindowTitle(QStringLiteral("  Organisation des localisations"));
    resize(480, 480);

    load();
    // When startPath matches no place, the first top-level node is expanded and made current
    // instead, which also selects it.
    if (!locationtree::select(m_tree, startPath, true) && m_tree->topLevelItemCount() > 0) {
        m_tree->topLevelItem(0)->setExpanded(true);
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    // Called directly so that m_path and the buttons are correct even when no selection change was
    // emitted, e.g. for an empty tree.
    onSelected();
    m_tree->setFocus();
}

void TTreeLocation::load()
{
    QList<locations::Node> stored;
    // If the read fails inside the guard, stored stays empty and the tree opens empty.
    command::guard(m_data.ADOConnection1, [&] { stored = locations::nodes(m_data.ADOConnection1); });
    // fill returns one entry per stored node, in the same order, with null for a node that found
    // no place in the tree.
    const QList<QTreeWidgetItem *> items = locationtree::fill(m_tree, stored, true);
    for (int i = 0; i < stored.size(); ++i) {
        if (items[i]) {
            // m_loaded lists the ids shown in the view; m_kept lists stored rows left out of it.
            // Both go to locations::writeBack at close.
            m_loaded << stored[i].id;
            // Only the places below the top node move.
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (items[i]->parent())
                flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
            items[i]->setFlags(flags);
        } else {
            m_kept << stored[i].id; // rows that fit nowhere stay as they are
        }
    }
}

QTreeWidgetItem *TTreeLocation::selected() const
{
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

void TTreeLocation::onSelected()
{
    const QTreeWidgetItem *item = selected();
    // m_path becomes the old path used by changeNode and deleteNode; it is empty when nothing is
    // selected.
    m_path = item ? locationtree::path(item, true) : QString();
    refreshCommands();
}

void TTreeLocation::refreshCommands()
{
    const QTreeWidgetItem *item = selected();
    // A "place" is any node below the top node. The top node may receive children but cannot be
    // renamed or deleted.
    const bool place = item && item->parent();
    Btn_Add->setEnabled(item != nullptr);
    Popup_Add->setEnabled(item != nullptr);
    for (QWidget *w : std::initializer_list<QWidget *>{Btn_Modify, Btn_Delete})
        w->setEnabled(place);
    Popup_Modify->setEnabled(place);
    Popup_Delete->setEnabled(place);
}

bool TTreeLocation::titleTaken(const QTreeWidgetItem *parent, const QTreeWidgetItem *item, const QString &title) const
{
    // A null parent gives false. The comparison is exact text, so "casier 1" and "Casier 1" are
    // different titles.
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i) != item && parent->child(i)->text(0) == title)
            return true;
    return false;
}

void TTreeLocation::addNode()
{
    QTreeWidgetItem *parent = selected();
    if (!parent)
        return;
    TEnterTreeLocationNode editor(QString(), QByteArray(), this);
    if (editor.exec() != 1)
        return;
    // Passing a null item compares the title against every existing child.
    if (titleTaken(parent, nullptr, editor.title())) {
        prompt::warning(QStringLiteral("« %1 » a déjà une place nommée « %2 ».").arg(parent->text(0), editor.title()));
        return;
    }
    auto *item = new QTreeWidgetItem(QStringList{editor.title()});
    // Id −1 marks a place that has not been stored yet; collect passes it to locations::writeBack
    // with the other nodes when the window closes.
    item->setData(0, locationtree::kIdRole, qint64(-1));
    item->setData(0, locationtree::kImageRole, editor.image());
    item->setIcon(0, locationtree::icon(editor.image()));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    parent->addChild(item);
    parent->setExpanded(true);
    // Making it current selects it, so onSelected sets m_path to the new place's path.
    m_tree->setCurrentItem(item);
}

void TTreeLocation::changeNode()
{
    QTreeWidgetItem *item = selected();
    if (!item || !item->parent())
        return;
    TEnterTreeLocationNode editor(item->text(0), item->data(0, locationtree::kImageRole).toByteArray(), this);
    if (editor.exec() != 1)
        return;
    // The item itself is excluded, so keeping its own title passes the check.
    if (titleTaken(item->parent(), item, editor.title())) {
        prompt::warning(QStringLiteral("« %1 » a déjà une place nommée « %2 ».").arg(item->parent()->text(0), editor.title()));
        return;
    }
    const QString old = item->text(0);
    // The title is set before the path is computed, because the path is read from the item texts:
    // with m_path "Cave/Casier 1" and the new title "Casier A", moved is "Cave/Casier A".
    item->setText(0, editor.title());
    const QString moved = locationtree::path(item, true);
    // The lines there and below follow at once; refused, the place keeps its title.
    if (moved != m_path
        && !command::guard(
            m_data.ADOConnection1, [&] { locations::movePath(m_data.ADOConnection1, m_path, moved); },
            QStringLiteral("La localisation n'a pas pu être renommée."))) {
        // The database refused the rename, so the old title returns and the tree stays in step
        // with the bottle lines.
        item->setText(0, old);
        return;
    }
    // The picture changes only after the rename has succeeded; its bytes reach the database at
    // close through writeBack.
    item->setData(0, locationtree::kImageRole, editor.image());
    item->setIcon(0, locationtree::icon(editor.image()));
    // The selection has not changed, so onSelected will not run; m_path is updated here so that a
    // second rename starts from the new path.
    m_path = moved;
}

void TTreeLocation::deleteNode()
{
    QTreeWidgetItem *item = selected();
    if (!item || !item->parent())
        return;
    qint64 lines = 0;
    // Counted only for the question text; if the count fails, lines stays 0 and the message gives
    // no count.
    command::guard(m_data.ADOConnection1, [&] { lines = locations::linesUnder(m_data.ADOConnection1, m_path); });
    QString text = QStringLiteral("Désirez-vous supprimer cette branche ?\r\n« %1 »").arg(m_path);
    if (item->childCount() > 0)
        text += QStringLiteral(" et les places qu'elle contient");
    text += lines > 0
                ? QStringLiteral(" ; %1 ligne(s) de bouteilles, tous dossiers confondus, perdront leur localisation.").arg(lines)
                : QStringLiteral(".");
    if (!prompt::question(text, {}, false))
        return;
    // Moving to an empty path strips the place from every bottle line at or below m_path before
    // the node leaves the view.
    if (!command::guard(
            m_data.ADOConnection1, [&] { locations::movePath(m_data.ADOConnection1, m_path, QString()); },
            QStringLiteral("La localisation n'a pas pu être supprimée.")))
        return;
    // Deleting the item also removes its children from the view; onSelected is called next so that
    // m_path and the buttons follow the new selection.
    delete item;
    onSelected();
}

// The target's index is read after the place has been taken out, so the place lands in front of
// the target: with A,B,C,D, dropping A on C gives B,A,C,D, and dropping D on B gives A,D,B,C.
bool TTreeLocation::movePlace(QTreeWidgetItem *place, QTreeWidgetItem *target)
{
    if (!canDrop(place, target))
        return false;
    QTreeWidgetItem *parent = place->parent();
    // Taking an item out and putting it back loses its expanded state, so the state is saved here
    // and restored after the insert.
    const bool expanded = place->isExpanded();
    parent->takeChild(parent->indexOfChild(place));
    parent->insertChild(parent->indexOfChild(target), place);
    place->setExpanded(expanded);
    m_tree->setCurrentItem(place);
    return true;
}

// Called by TreeOrganiser::done; a false result keeps the window open.
bool TTreeLocation::writeBack()
{
    QList<locations::Node> nodes;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        collect(m_tree->topLevelItem(i), 0, nodes);
    // Refused: the window stays open with the tree as arranged.
    return command::guard(
        m_data.ADOConnection1,
        [&] {
            const BusyCursor busy;
            locations::writeBack(m_data.ADOConnection1, nodes, m_loaded, m_kept);
        },
        QStringLiteral("Les localisations n'ont pas pu être enregistrées."));
}

// --- TSelectTreeLocation, TShowTreeLocation --------------------------------------

TSelectTreeLocation::TSelectTreeLocation(TDataModule1 &dataModule, const QString &startPath, const QString &title,
                                         QWidget *parent)
    : TSelectTreeLocation(dataModule, startPath, title, true, parent)
{
}

TSelectTreeLocation::TSelectTreeLocation(TDataModule1 &dataModule, const QString &startPath, const QString &title, bool choosing,
                                         QWidget *parent)
    : QDialog(parent)
    , Lab_Title(new QLabel(title, this))
    , Tree_Location(new QTreeWidget(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", choosing ? QStringLiteral(" &Annuler") : QStringLiteral(" &Fermer")))
{
    setObjectName(QStringLiteral("TSelectTreeLocation"));
    setWindowTitle(QStringLiteral("  Organisation de vos familles et implantations"));
    setModal(true);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    QFont bold = Lab_Title->font();
    bold.setBold(true);
    Lab_Title->setFont(bold);
    Tree_Location->setObjectName(QStringLiteral("Tree_Location"));
    Tree_Location->setHeaderHidden(true);
    Tree_Location->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 2px 0; }"));
    for (QPushButton *b : {Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(Lab_Title);
    layout->addWidget(Tree_Location, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(420, 460);

    QList<locations::Node> stored;
    command::guard(dataModule.ADOConnection1, [&] { stored = locations::nodes(dataModule.ADOConnection1); });
    locationtree::fill(Tree_Location, stored, false);
    locationtree::select(Tree_Location, startPath, false);
    // The start path is kept only if select found a matching place; otherwise m_path starts empty.
    m_path = Tree_Location->selectedItems().isEmpty() ? QString() : startPath;

    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });
    // Display mode: OK is hidden, the close button is the default, and selection is not tracked,
    // so path() stays at the start path.
    if (!choosing) {
        Btn_Ok->hide();
        Btn_Cancel->setDefault(true);
        Tree_Location->setFocus();
        return;
    }
    Btn_Ok->setDefault(true);
    // A place is chosen once selected: the focus alone makes the first item
    // current without choosing it.
    const auto refresh = [this] {
        const QList<QTreeWidgetItem *> chosen = Tree_Location->selectedItems();
        // Clearing the selection keeps the last chosen path but disables OK, so that path cannot
        // be confirmed.
        if (!chosen.isEmpty())
            m_path = locationtree::path(chosen.first(), false);
        Btn_Ok->setEnabled(!chosen.isEmpty());
    };
    connect(Tree_Location, &QTreeWidget::itemSelectionChanged, this, refresh);
    connect(Tree_Location, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (Btn_Ok->isEnabled())
            done(1);
    });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] {
        if (Btn_Ok->isEnabled())
            done(1);
    });
    // Run once so that OK and m_path reflect the selection made by select above.
    refresh();
    Tree_Location->setFocus();
}

TShowTreeLocation::TShowTreeLocation(TDataModule1 &dataModule, const QString &path, QWidget *parent)
    : TSelectTreeLocation(dataModule, path, QStringLiteral("  Localisation en cave"), false, parent)
{
    setObjectName(QStringLiteral("TShowTreeLocation"));
}
