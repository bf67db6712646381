/*
 * Edits the three-level geography of countries, regions and appellations in three side-by-side
 * lists. Calling load on a level fills its list and then loads the level below from the new
 * selection, down to appellations, where refreshCommands enables the buttons and menu items.
 * m_loading stops the lists' row-change signals from starting a second cascade while a list is
 * being filled. Adding, renaming and deleting are reached from the buttons, the popup menu,
 * double-click and the Insert, F2 and Delete keys. Each one runs its database call inside
 * command::guard and reloads the level only if that call succeeded.
 */
#include "enterappellations.h"

#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/pickdialogs.h"
#include "storage/datamodule.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using geography::Level;

namespace {

// int(level) indexes both names[] and m_columns, so each level's value is also its grid column.
constexpr Level kLevels[] = {Level::Country, Level::Region, Level::Appellation};

QString caption(Level level)
{
    switch (level) {
    case Level::Country:
        return QStringLiteral("Pays");
    case Level::Region:
        return QStringLiteral("Régions");
    case Level::Appellation:
        break;
    }
    // Appellation breaks out of the switch and, like any other value, gets this plural caption.
    return QStringLiteral("Appellations");
}

// The title of the entry dialog.
QString entryTitle(Level level)
{
    switch (level) {
    case Level::Country:
        return QStringLiteral("Pays");
    case Level::Region:
        return QStringLiteral("Région");
    case Level::Appellation:
        break;
    }
    return QStringLiteral("Appellation");
}

Level below(Level level)
{
    // Country leads to Region and every other level to Appellation; load never asks for the level
    // below Appellation.
    return level == Level::Country ? Level::Region : Level::Appellation;
}

} // namespace

TEnterAppellations::TEnterAppellations(TDataModule1 &dataModule, QWidget *parent)
    : QDialog(parent)
    , m_data(dataModule)
{
    setObjectName(QStringLiteral("TEnterAppellations"));
    setWindowTitle(QStringLiteral("  Appellations"));
    setModal(true);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // These give the object names, such as List_Region or Btn_Country_Add.
    const char *names[] = {"Country", "Region", "Appellation"};
    for (Level level : kLevels) {
        const int i = int(level);
        m_columns[i] = makeColumn(level, names[i]);
        const Column &c = m_columns[i];
        grid->addWidget(c.caption, 0, i);
        grid->addWidget(c.list, 1, i);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(c.add);
        buttons->addWidget(c.remove);
        buttons->addStretch();
        grid->addLayout(buttons, 2, i);
        grid->setColumnStretch(i, 1);
    }
    grid->setRowStretch(1, 1);

    Btn_Close = dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer"));
    Btn_Close->setDefault(true);
    connect(Btn_Close, &QPushButton::clicked, this, [this] { done(1); });
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttonRow({Btn_Close}));
    resize(900, 520);

    // Loading the countries cascades to the regions and appellations of the first country.
    load(Level::Country, -1);
    column(Level::Country).list->setFocus();
}

TEnterAppellations::Column TEnterAppellations::makeColumn(Level level, const char *name)
{
    Column c;
    const QString n = QLatin1String(name);
    c.caption = new QLabel(this);
    c.caption->setObjectName(QStringLiteral("Lab_") + n);
    QFont bold = c.caption->font();
    bold.setBold(true);
    c.caption->setFont(bold);
    c.list = new QListWidget(this);
    c.list->setObjectName(QStringLiteral("List_") + n);
    c.list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lists' key presses go to eventFilter.
    c.list->installEventFilter(this);
    c.add = dialogButton(this, qPrintable(QStringLiteral("Btn_") + n + QStringLiteral("_Add")), QStringLiteral(" Ajouter"));
    c.remove =
        dialogButton(this, qPrintable(QStringLiteral("Btn_") + n + QStringLiteral("_Delete")), QStringLiteral(" Supprimer"));
    // Without this, a focused Add or Delete button would take Enter away from the default Close
    // button.
    for (QPushButton *b : {c.add, c.remove})
        b->setAutoDefault(false);
    c.popup = new QMenu(this);
    c.popup->setObjectName(QStringLiteral("Popup_") + n);
    c.popupAdd = c.popup->addAction(QStringLiteral("&Ajouter"));
    c.popupModify = c.popup->addAction(QStringLiteral("&Modifier"));
    c.popupDelete = c.popup->addAction(QStringLiteral("&Supprimer"));
    c.popupAdd->setObjectName(QStringLiteral("Popup_") + n + QStringLiteral("_Add"));
    c.popupModify->setObjectName(QStringLiteral("Popup_") + n + QStringLiteral("_Modify"));
    c.popupDelete->setObjectName(QStringLiteral("Popup_") + n + QStringLiteral("_Delete"));

    connect(c.add, &QPushButton::clicked, this, [this, level] { addEntry(level); });
    connect(c.popupAdd, &QAction::triggered, this, [this, level] { addEntry(level); });
    connect(c.popupModify, &QAction::triggered, this, [this, level] { renameEntry(level); });
    connect(c.remove, &QPushButton::clicked, this, [this, level] { deleteEntry(level); });
    connect(c.popupDelete, &QAction::triggered, this, [this, level] { deleteEntry(level); });
    connect(c.list, &QListWidget::itemDoubleClicked, this, [this, level] { renameEntry(level); });
    // Clearing a list and setting its row both emit currentRowChanged. load already reloads the
    // level below itself, so the guard prevents that being done twice. Appellations have no level
    // below.
    connect(c.list, &QListWidget::currentRowChanged, this, [this, level] {
        if (!m_loading && level != Level::Appellation)
            load(below(level), -1);
    });
    QListWidget *list = c.list;
    QMenu *popup = c.popup;
    connect(c.list, &QWidget::customContextMenuRequested, this,
            [list, popup](const QPoint &at) { popup->popup(list->viewport()->mapToGlobal(at)); });
    return c;
}

qint64 TEnterAppellations::selectedId(Level level) const
{
    const QListWidgetItem *item = column(level).list->currentItem();
    // -1 means nothing is selected; load then leaves the lists below empty.
    return item ? item->data(Qt::UserRole).toLongLong() : -1;
}

void TEnterAppellations::load(Level level, qint64 select)
{
    Column &c = column(level);
    QList<Named> rows;
    // If the guarded read fails, rows stays empty and the list is cleared.
    command::guard(m_data.ADOConnection1, [&] {
        Connection &db = m_data.ADOConnection1;
        switch (level) {
        case Level::Country:
            rows = geography::countries(db);
            break;
        case Level::Region:
            if (const qint64 country = selectedId(Level::Country); country >= 0)
                rows = geography::regions(db, country);
            break;
        case Level::Appellation:
            if (const qint64 region = selectedId(Level::Region); region >= 0)
                rows = geography::appellationsOf(db, region);
            break;
        }
    });
    m_loading = true;
    c.list->clear();
    // The first row is selected by default, and a row whose id equals select overrides it;
    // load(level, -1) therefore selects the first row.
    int row = rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < rows.size(); ++i) {
        auto *item = new QListWidgetItem(rows[i].title, c.list);
        item->setData(Qt::UserRole, rows[i].id);
        if (rows[i].id == select)
            row = i;
    }
    c.list->setCurrentRow(row);
    m_loading = false;
    // The caption shows the count, for example "Régions (5)".
    c.caption->setText(QStringLiteral("%1 (%2)").arg(caption(level)).arg(rows.size()));
    // The recursion stops at appellations, so the commands are refreshed once the whole chain has
    // been loaded.
    if (level == Level::Appellation)
        refreshCommands();
    else
        load(below(level), -1);
}

void TEnterAppellations::refreshCommands()
{
    // A level can be added to only when the column above has entries, and can be renamed or
    // deleted only when its own column has entries. For example, with no regions, appellations
    // cannot be added.
    bool parentHasEntries = true; // countries may always be added
    for (Level level : kLevels) {
        Column &c = column(level);
        const bool any = c.list->count() > 0;
        c.add->setEnabled(parentHasEntries);
        c.popupAdd->setEnabled(parentHasEntries);
        c.remove->setEnabled(any);
        c.popupDelete->setEnabled(any);
        c.popupModify->setEnabled(any);
        parentHasEntries = any;
    }
}

void TEnterAppellations::addEntry(Level level)
{
    Column &c = column(level);
    // This check makes the key and menu paths follow the same rule as the button.
    if (!c.add->isEnabled())
        return;
    QString title;
    // A cancelled dialog or a blank title adds nothing.
    if (!EnterString(this, entryTitle(level), title) || title.trimmed().isEmpty())
        return;
    // A region's parent is the selected country, and an appellation's parent is the selected
    // region; countries have no parent.
    const qint64 parent = level == Level::Region        ? selectedId(Level::Country)
                          : level == Level::Appellation ? selectedId(Level::Region)
                                                        : -1;
    qint64 id = -1;
    if (command::guard(m_data.ADOConnection1, [&] { id = geography::add(m_data.ADOConnection1, level, title, parent); }))
        load(level, id);
    c.list->setFocus();
}

void TEnterAppellations::renameEntry(Level level)
{
    Column &c = column(level);
    QListWidgetItem *item = c.list->currentItem();
    // The Delete button's enabled state means this column has entries.
    if (!c.remove->isEnabled() || !item)
        return;
    const QString old = item->text();
    QString title = old;
    // An unchanged or blank title leaves the entry as it is.
    if (!EnterString(this, entryTitle(level), title) || title == old || title.trimmed().isEmpty())
        return;
    const qint64 id = selectedId(level);
    if (command::guard(m_data.ADOConnection1, [&] { geography::rename(m_data.ADOConnection1, level, id, title); }))
        load(level, id);
    c.list->setFocus();
}

void TEnterAppellations::deleteEntry(Level level)
{
    Column &c = column(level);
    QListWidgetItem *item = c.list->currentItem();
    if (!c.remove->isEnabled() || !item)
        return;
    const qint64 id = selectedId(level);
    geography::Below b;
    // The counts of regions and appellations below the entry are only for the confirmation text.
    command::guard(m_data.ADOConnection1, [&] { b = geography::below(m_data.ADOConnection1, level, id); });
    QString text;
    switch (level) {
    case Level::Country:
        text = QStringLiteral("Confirmez-vous la suppression de ce pays, de toutes ces régions et de toutes ces appellations ?"
                              "\r\n« %1 » : %2 région(s), %3 appellation(s).")
                   .arg(item->text())
                   .arg(b.regions)
                   .arg(b.appellations);
        break;
    case Level::Region:
        text = QStringLiteral("Confirmez-vous la suppression de cette région et de toutes ces appellations ?"
                              "\r\n« %1 » : %2 appellation(s).")
                   .arg(item->text())
                   .arg(b.appellations);
        break;
    case Level::Appellation:
        text = QStringLiteral("Confirmez-vous la suppression de cette appellation ?\r\n« %1 »").arg(item->text());
        break;
    }
    if (!prompt::question(text, {}, false))
        return;
    if (command::guard(m_data.ADOConnection1, [&] { geography::remove(m_data.ADOConnection1, level, id); }))
        load(level, -1);
    c.list->setFocus();
}

bool TEnterAppellations::eventFilter(QObject *watched, QEvent *event)
{
    // Only the three lists are handled here. Insert, F2 and Delete are consumed even when the
    // matching action turns out to be disabled.
    if (event->type() == QEvent::KeyPress)
        for (Level level : kLevels)
            if (watched == column(level).list) {
                switch (static_cast<QKeyEvent *>(event)->key()) {
                case Qt::Key_Insert:
                    addEntry(level);
                    return true;
                case Qt::Key_F2:
                    renameEntry(level);
                    return true;
                case Qt::Key_Delete:
                    deleteEntry(level);
                    return true;
                default:
                    break;
                }
            }
    return QDialog::eventFilter(watched, event);
}
