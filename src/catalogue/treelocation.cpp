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
#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

constexpr int kNodeImage = 16;

// The nodes of the view in display (pre-order) order, with their depth.
void collect(const QTreeWidgetItem *item, int depth, QList<locations::Node> &out)
{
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
    for (QPushButton *b : {Btn_Image, Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);
    connect(Ed_Title, &QLineEdit::textChanged, this, &TEnterTreeLocationNode::refreshOk);
    connect(Btn_Image, &QPushButton::clicked, this, [this] { command::guard([this] { chooseImage(); }); });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] {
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
    refreshOk();
    Ed_Title->setFocus();
}

QString TEnterTreeLocationNode::title() const
{
    return Ed_Title->text().trimmed();
}

void TEnterTreeLocationNode::refreshOk()
{
    const QString t = title();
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
    if (file.isEmpty())
        return;
    QImage image(file);
    if (image.isNull()) {
        prompt::warning(QStringLiteral("« %1 » n'est pas une image lisible.").arg(file));
        return;
    }
    if (image.width() > kNodeImage || image.height() > kNodeImage)
        image = image.scaled(kNodeImage, kNodeImage, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QBuffer buffer(&m_image);
    m_image.clear();
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG"); // keeps an icon's transparency
    Img_Node->setPixmap(QPixmap::fromImage(image));
}

// --- TLocationTreeView -----------------------------------------------------------

bool TLocationTreeView::canDrop(const QTreeWidgetItem *place, const QTreeWidgetItem *target)
{
    return place && target && place != target && place->parent() && place->parent() == target->parent();
}

bool TLocationTreeView::ownDrag(const QDropEvent *event) const
{
    return event->source() == this && event->mimeData() && event->mimeData()->hasFormat(mimeTypes().value(0));
}

void TLocationTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (ownDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLocationTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (ownDrag(event) && canDrop(currentItem(), itemAt(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TLocationTreeView::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    QTreeWidgetItem *place = currentItem();
    // The view must not move the item itself.
    event->setDropAction(Qt::IgnoreAction);
    if (!ownDrag(event) || !canDrop(place, target)) {
        event->ignore();
        return;
    }
    event->accept();
    emit placeDropped(place, target);
}

// --- TTreeLocation -----------------------------------------------------------------

TTreeLocation::TTreeLocation(TDataModule1 &dataModule, const QString &startPath, QWidget *parent)
    : QDialog(parent)
    , Tree_Location(new TLocationTreeView(this))
    , Btn_Add(dialogButton(this, "Btn_Add", QStringLiteral(" &Ajouter")))
    , Btn_Modify(dialogButton(this, "Btn_Modify", QStringLiteral(" &Modifier")))
    , Btn_Delete(dialogButton(this, "Btn_Delete", QStringLiteral(" &Supprimer")))
    , Btn_Close(dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer")))
    , Popup_Tree(new QMenu(this))
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("TTreeLocation"));
    setWindowTitle(QStringLiteral("  Organisation des localisations"));
    setModal(true);
    Tree_Location->setObjectName(QStringLiteral("Tree_Location"));
    Tree_Location->setHeaderHidden(true);
    Tree_Location->setDragEnabled(true);
    Tree_Location->setAcceptDrops(true);
    Tree_Location->viewport()->setAcceptDrops(true);
    Tree_Location->setDropIndicatorShown(true);
    Tree_Location->setDragDropMode(QAbstractItemView::InternalMove);
    Tree_Location->setContextMenuPolicy(Qt::CustomContextMenu);
    Tree_Location->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 2px 0; }"));
    Tree_Location->installEventFilter(this);
    Popup_Tree->setObjectName(QStringLiteral("Popup_Tree"));
    Popup_Add = Popup_Tree->addAction(QStringLiteral("Ajouter"));
    Popup_Modify = Popup_Tree->addAction(QStringLiteral("&Modifier"));
    Popup_Delete = Popup_Tree->addAction(QStringLiteral("&Supprimer"));
    Popup_Add->setObjectName(QStringLiteral("Popup_Add"));
    Popup_Modify->setObjectName(QStringLiteral("Popup_Modify"));
    Popup_Delete->setObjectName(QStringLiteral("Popup_Delete"));

    connect(Btn_Add, &QPushButton::clicked, this, &TTreeLocation::addPlace);
    connect(Popup_Add, &QAction::triggered, this, &TTreeLocation::addPlace);
    connect(Btn_Modify, &QPushButton::clicked, this, &TTreeLocation::changePlace);
    connect(Popup_Modify, &QAction::triggered, this, &TTreeLocation::changePlace);
    connect(Btn_Delete, &QPushButton::clicked, this, &TTreeLocation::deletePlace);
    connect(Popup_Delete, &QAction::triggered, this, &TTreeLocation::deletePlace);
    Btn_Close->setDefault(true);
    connect(Btn_Close, &QPushButton::clicked, this, [this] {
        Btn_Close->setEnabled(false);
        done(1);
        Btn_Close->setEnabled(true); // still open when the tree could not be written
    });
    connect(Tree_Location, &QTreeWidget::itemSelectionChanged, this, &TTreeLocation::onSelected);
    connect(Tree_Location, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->parent())
            changePlace();
    });
    connect(Tree_Location, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { Popup_Tree->popup(Tree_Location->viewport()->mapToGlobal(at)); });
    connect(Tree_Location, &TLocationTreeView::placeDropped, this, &TTreeLocation::movePlace);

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
    layout->addWidget(Tree_Location, 1);
    layout->addLayout(buttons);
    resize(480, 480);

    load();
    if (!locationtree::select(Tree_Location, startPath, true) && Tree_Location->topLevelItemCount() > 0) {
        Tree_Location->topLevelItem(0)->setExpanded(true);
        Tree_Location->setCurrentItem(Tree_Location->topLevelItem(0));
    }
    onSelected();
    Tree_Location->setFocus();
}

void TTreeLocation::load()
{
    QList<locations::Node> stored;
    command::guard(m_data.ADOConnection1, [&] { stored = locations::nodes(m_data.ADOConnection1); });
    const QList<QTreeWidgetItem *> items = locationtree::fill(Tree_Location, stored, true);
    for (int i = 0; i < stored.size(); ++i) {
        if (items[i]) {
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
    const QList<QTreeWidgetItem *> sel = Tree_Location->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

void TTreeLocation::onSelected()
{
    const QTreeWidgetItem *item = selected();
    m_path = item ? locationtree::path(item, true) : QString();
    refreshCommands();
}

void TTreeLocation::refreshCommands()
{
    const QTreeWidgetItem *item = selected();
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
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i) != item && parent->child(i)->text(0) == title)
            return true;
    return false;
}

void TTreeLocation::addPlace()
{
    QTreeWidgetItem *parent = selected();
    if (!parent)
        return;
    TEnterTreeLocationNode editor(QString(), QByteArray(), this);
    if (editor.exec() != 1)
        return;
    if (titleTaken(parent, nullptr, editor.title())) {
        prompt::warning(QStringLiteral("« %1 » a déjà une place nommée « %2 ».").arg(parent->text(0), editor.title()));
        return;
    }
    auto *item = new QTreeWidgetItem(QStringList{editor.title()});
    item->setData(0, locationtree::kIdRole, qint64(-1));
    item->setData(0, locationtree::kImageRole, editor.image());
    item->setIcon(0, locationtree::icon(editor.image()));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    parent->addChild(item);
    parent->setExpanded(true);
    Tree_Location->setCurrentItem(item);
}

void TTreeLocation::changePlace()
{
    QTreeWidgetItem *item = selected();
    if (!item || !item->parent())
        return;
    TEnterTreeLocationNode editor(item->text(0), item->data(0, locationtree::kImageRole).toByteArray(), this);
    if (editor.exec() != 1)
        return;
    if (titleTaken(item->parent(), item, editor.title())) {
        prompt::warning(QStringLiteral("« %1 » a déjà une place nommée « %2 ».").arg(item->parent()->text(0), editor.title()));
        return;
    }
    const QString old = item->text(0);
    item->setText(0, editor.title());
    const QString moved = locationtree::path(item, true);
    // The lines there and below follow at once; refused, the place keeps its title.
    if (moved != m_path
        && !command::guard(
            m_data.ADOConnection1, [&] { locations::movePath(m_data.ADOConnection1, m_path, moved); },
            QStringLiteral("La localisation n'a pas pu être renommée."))) {
        item->setText(0, old);
        return;
    }
    item->setData(0, locationtree::kImageRole, editor.image());
    item->setIcon(0, locationtree::icon(editor.image()));
    m_path = moved;
}

void TTreeLocation::deletePlace()
{
    QTreeWidgetItem *item = selected();
    if (!item || !item->parent())
        return;
    qint64 lines = 0;
    command::guard(m_data.ADOConnection1, [&] { lines = locations::linesUnder(m_data.ADOConnection1, m_path); });
    QString text = QStringLiteral("Désirez-vous supprimer cette branche ?\r\n« %1 »").arg(m_path);
    if (item->childCount() > 0)
        text += QStringLiteral(" et les places qu'elle contient");
    text += lines > 0
                ? QStringLiteral(" ; %1 ligne(s) de bouteilles, tous dossiers confondus, perdront leur localisation.").arg(lines)
                : QStringLiteral(".");
    if (!prompt::question(text, {}, false))
        return;
    if (!command::guard(
            m_data.ADOConnection1, [&] { locations::movePath(m_data.ADOConnection1, m_path, QString()); },
            QStringLiteral("La localisation n'a pas pu être supprimée.")))
        return;
    delete item;
    onSelected();
}

bool TTreeLocation::movePlace(QTreeWidgetItem *place, QTreeWidgetItem *target)
{
    if (!TLocationTreeView::canDrop(place, target))
        return false;
    QTreeWidgetItem *parent = place->parent();
    const bool expanded = place->isExpanded();
    parent->takeChild(parent->indexOfChild(place));
    parent->insertChild(parent->indexOfChild(target), place);
    place->setExpanded(expanded);
    Tree_Location->setCurrentItem(place);
    return true;
}

bool TTreeLocation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tree_Location && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Insert:
            addPlace();
            return true;
        case Qt::Key_F2:
            changePlace();
            return true;
        case Qt::Key_Delete:
            deletePlace();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTreeLocation::done(int result)
{
    if (!m_written) {
        QList<locations::Node> nodes;
        for (int i = 0; i < Tree_Location->topLevelItemCount(); ++i)
            collect(Tree_Location->topLevelItem(i), 0, nodes);
        // Refused: the window stays open with the tree as arranged.
        m_written = command::guard(
            m_data.ADOConnection1,
            [&] {
                const BusyCursor busy;
                locations::writeBack(m_data.ADOConnection1, nodes, m_loaded, m_kept);
            },
            QStringLiteral("Les localisations n'ont pas pu être enregistrées."));
        if (!m_written)
            return;
    }
    QDialog::done(result);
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
    m_path = Tree_Location->selectedItems().isEmpty() ? QString() : startPath;

    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });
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
    refresh();
    Tree_Location->setFocus();
}

TShowTreeLocation::TShowTreeLocation(TDataModule1 &dataModule, const QString &path, QWidget *parent)
    : TSelectTreeLocation(dataModule, path, QStringLiteral("  Localisation en cave"), false, parent)
{
    setObjectName(QStringLiteral("TShowTreeLocation"));
}
