/*
 * Shows the cellar's places as a tree and, on demand, the open dossier's bottle lines stored at
 * each place, so the user can pick one line. The constructor builds a glass icon for each colour,
 * fills the tree through locationtree::fill and tags each place item with kPlace. Clicking or
 * activating a place calls showLines, which adds that place's lines as kBottle children.
 * chosenBottle and chosenWine read the current item's roles, and refreshOk enables Ok only while a
 * line is current.
 */
#include "locationbrowser.h"

#include "cellar/colours.h"
#include "cellar/locations.h"
#include "cellar/tint.h"
#include "locationtree.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "storage/datamodule.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Side in pixels of the glass pictures and of the tree's icon size.
constexpr int kGlass = 20;
// Values stored under kKindRole; places and lines are told apart by comparing with these strings.
const QString kPlace = QStringLiteral("implantation");
const QString kBottle = QStringLiteral("bottle");

} // namespace

TTree::TTree(TDataModule1 &dataModule, qint64 dossier, const QString &startPath, QWidget *parent)
    : QDialog(parent)
    , Tree_Location(new QTreeWidget(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
    , m_data(dataModule)
    , m_dossier(dossier)
{
    setObjectName(QStringLiteral("TTree"));
    setWindowTitle(QStringLiteral("  Localisation en cave"));
    setModal(true);
    Tree_Location->setObjectName(QStringLiteral("Tree_Location"));
    Tree_Location->setHeaderHidden(true);
    Tree_Location->setIconSize(QSize(kGlass, kGlass));
    Tree_Location->setStyleSheet(QStringLiteral("QTreeWidget::item { padding: 2px 0; }"));
    for (QPushButton *b : {Btn_Ok, Btn_Cancel})
        b->setAutoDefault(false);
    Btn_Ok->setDefault(true);
    auto *hint = new QLabel(QStringLiteral("Cliquez sur une localisation pour voir les bouteilles du dossier qui y sont "
                                           "rangées, puis choisissez-en une."),
                            this);
    hint->setObjectName(QStringLiteral("Lab_Hint"));
    hint->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(hint);
    layout->addWidget(Tree_Location, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(560, 560);

    loadGlasses();
    QList<locations::Node> stored;
    command::guard(m_data.ADOConnection1, [&] { stored = locations::nodes(m_data.ADOConnection1); });
    // fill gives nullptr for rows left out, hence the check; only places are tagged here, and
    // lines get their tag in showLines.
    for (QTreeWidgetItem *item : locationtree::fill(Tree_Location, stored, true))
        if (item)
            item->setData(0, kKindRole, kPlace);
    if (Tree_Location->topLevelItemCount() > 0)
        Tree_Location->topLevelItem(0)->setExpanded(true);

    connect(Tree_Location, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // A click on a line does nothing here; only places load lines.
        if (item && item->data(0, kKindRole).toString() == kPlace)
            showLines(item);
    });
    // The keyboard opens a place as the mouse does.
    connect(Tree_Location, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        // Activating a line closes the dialog with 1, as Ok does.
        if (item->data(0, kKindRole).toString() == kPlace)
            showLines(item);
        else
            done(1);
    });
    connect(Tree_Location, &QTreeWidget::currentItemChanged, this, &TTree::refreshOk);
    connect(Btn_Ok, &QPushButton::clicked, this, [this] {
        // Checked again so a press while no line is current does nothing.
        if (Btn_Ok->isEnabled())
            done(1);
    });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });

    // A start path naming a place opens it with its lines at once; otherwise only the top item is
    // expanded.
    if (locationtree::select(Tree_Location, startPath, true))
        showLines(Tree_Location->currentItem());
    refreshOk();
    Tree_Location->setFocus();
}

void TTree::loadGlasses()
{
    QList<colours::Entry> entries;
    command::guard(m_data.ADOConnection1, [&] { entries = colours::list(m_data); });
    for (const colours::Entry &e : std::as_const(entries))
        if (!m_glasses.contains(e.title))
            m_glasses.insert(e.title, QIcon(QPixmap::fromImage(tintPicture(glassPicture(kGlass), e.background, e.intensity))));
    // Used for lines whose colour has no entry in m_glasses.
    m_noColour = QIcon(QPixmap::fromImage(glassPicture(kGlass)));
}

void TTree::showLines(QTreeWidgetItem *place)
{
    QList<locations::Line> lines;
    // A top node's path is empty: it gathers the lines without a place.
    const QString path = locationtree::path(place, true);
    command::guard(m_data.ADOConnection1, [&] { lines = locations::linesAt(m_data.ADOConnection1, m_dossier, path); });
    // showLines can run on the same place many times; lines already added are skipped by bottle
    // Id, so a later click adds only new lines and removes none.
    QSet<qint64> shown;
    for (int i = 0; i < place->childCount(); ++i)
        if (place->child(i)->data(0, kKindRole).toString() == kBottle)
            shown.insert(place->child(i)->data(0, locationtree::kIdRole).toLongLong());
    for (const locations::Line &line : std::as_const(lines)) {
        if (shown.contains(line.bottle))
            continue;
        auto *item = new QTreeWidgetItem(QStringList{locations::lineText(line)});
        item->setData(0, locationtree::kIdRole, line.bottle);
        item->setData(0, kWineRole, line.wine);
        item->setData(0, kKindRole, kBottle);
        item->setIcon(0, m_glasses.value(line.colour, m_noColour));
        // Lines are leaves and stay selectable so that chosenBottle can read the current one.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
        place->addChild(item);
    }
    place->setExpanded(true);
}

qint64 TTree::chosenBottle() const
{
    const QTreeWidgetItem *item = Tree_Location->currentItem();
    // Places carry an Id in kIdRole too, so the kind is checked before the Id is taken as a
    // bottle.
    return item && item->data(0, kKindRole).toString() == kBottle ? item->data(0, locationtree::kIdRole).toLongLong() : -1;
}

qint64 TTree::chosenWine() const
{
    const QTreeWidgetItem *item = Tree_Location->currentItem();
    return item && item->data(0, kKindRole).toString() == kBottle ? item->data(0, kWineRole).toLongLong() : -1;
}

void TTree::refreshOk()
{
    // Enabled only while a bottle line, not a place, is current.
    Btn_Ok->setEnabled(chosenBottle() >= 0);
}
