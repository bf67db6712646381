/*
 * Runs the cellar-exit dialog for one wine: a grid of the wine's bottle lines, read through
 * BottleExitList, where the user marks how many bottles of each line leave, plus the occasion
 * fields recorded with the exit. The constructor clears the wine's marks in the database before
 * the first read, so m_total starts at zero in step with the stored data. Each plus or minus, from
 * the arrow buttons or from the keys, goes through step: it writes one mark change, adjusts
 * m_total, and calls reopen to re-read the list and refresh the header, the Ok button and the
 * overlay. confirm checks the date, asks the question and writes the exit before accepting.
 */
#include "enterexitcellar.h"
#include "cellar/movements.h"

#include "catalogue/valuelists.h"
#include "cellar/fieldrules.h"
#include "platform/dates.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/datagrid.h"
#include "shell/datasetmodel.h"
#include "shell/formboxes.h"
#include "shell/inputbox.h"
#include "shell/listcolumns.h"
#include "shell/pickdialogs.h"
#include "shell/strlist.h"
#include "storage/datamodule.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stock and marks stand out from the rest of the line.
class ExitModel : public DatasetModel
{
public:
    using DatasetModel::DatasetModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Columns 0 and 1 are Stock and Sortir, the two counts; they get bold black text on light
        // grey, whatever the dataset model returns for them.
        const bool counts = index.isValid() && index.column() < 2;
        if (counts && role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        if (counts && role == Qt::BackgroundRole)
            return QColor(0xF0, 0xF0, 0xF0);
        if (counts && role == Qt::ForegroundRole)
            return QColor(Qt::black);
        // Right-aligns the numeric columns: 0 to 2 (stock, exit, vintage) and 8 and 9 (the two
        // prices). These indices must follow the order in exitColumns.
        if (role == Qt::TextAlignmentRole && index.isValid() && (index.column() < 3 || index.column() > 7))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return DatasetModel::data(index, role);
    }
};

// The counts keep their grey on the selected line too.
class CountDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Dropping the selected state keeps the selection highlight from painting over the grey
        // and black set by ExitModel; the delegate is installed only on columns 0 and 1.
        option->state &= ~QStyle::State_Selected;
    }
};

QList<DatasetModel::Column> exitColumns(const QString &currency)
{
    const auto years = listcolumns::yearRange;
    const auto money = [&currency](const char *field) { return listcolumns::money(field, currency); };
    // The column order matters: ExitModel styles indices 0 and 1, aligns 0 to 2 and 8 to 9, and
    // placeUpDown puts the overlay on index 1, so inserting a column here shifts all three.
    return {
        {QStringLiteral("Quantity"), QStringLiteral("Stock"), 5},
        {QStringLiteral("Exit"), QStringLiteral("Sortir"), 7},
        {QStringLiteral("Vintage"), QStringLiteral("Millésime"), 4},
        {QStringLiteral("Format"), QStringLiteral("Format"), 16},
        {QStringLiteral("DrinkYear"), QStringLiteral("Boire"), 10, years("DrinkYearBegin", "DrinkYearEnd")},
        {QStringLiteral("BestYear"), QStringLiteral("Apogée"), 10, years("BestYearBegin", "BestYearEnd")},
        {QStringLiteral("PurchaseDate"), QStringLiteral("Date achat"), 10},
        {QStringLiteral("PurchaseCompagny"), QStringLiteral("Fournisseur"), 16},
        {QStringLiteral("PurchasePrice"), QStringLiteral("Prix d'achat (unit.)"), 0, money("PurchasePrice")},
        {QStringLiteral("PurchaseValue"), QStringLiteral("Valeur estimée (unit.)"), 0, money("PurchaseValue")},
    };
}

} // namespace

TEnterExitCellar::TEnterExitCellar(TDataModule1 &dataModule, qint64 wine, const QString &currency, QWidget *parent)
    : QDialog(parent)
    , BottleExitList(dataModule.ADOConnection1, QStringLiteral("BottleExitList"), movements::bottleExitList(wine))
    , m_data(dataModule)
    , m_wine(wine)
{
    setObjectName(QStringLiteral("TEnterExitCellar"));
    setWindowTitle(QStringLiteral("Sortie de cave"));
    setModal(true);
    resize(1160, 540);

    Lab_Header = new QLabel(this);
    Lab_Header->setObjectName(QStringLiteral("Lab_Header"));
    QFont heading = Lab_Header->font();
    heading.setBold(true);
    Lab_Header->setFont(heading);

    Grid_Exit = new QTableView(this);
    Grid_Exit->setObjectName(QStringLiteral("Grid_Exit"));
    m_model = new ExitModel(BottleExitList, exitColumns(currency), this);
    Grid_Exit->setModel(m_model);
    setUpDataGrid(Grid_Exit);
    // The overlay takes the height of the Sortir cell, so the 12 pixels added to the font height
    // give its arrow buttons room.
    Grid_Exit->verticalHeader()->setDefaultSectionSize(Grid_Exit->fontMetrics().height() + 12);
    auto *counts = new CountDelegate(Grid_Exit);
    // One delegate serves both count columns; it is parented to the grid, which deletes it.
    Grid_Exit->setItemDelegateForColumn(0, counts);
    Grid_Exit->setItemDelegateForColumn(1, counts);
    Grid_Exit->horizontalHeader()->setStretchLastSection(true);
    // The filter catches the grid's resizes, to move the overlay, and its + and - keys, to step
    // the current line.
    Grid_Exit->installEventFilter(this);

    // The up/down control rides on the "Sortir" cell of the current line.
    UpDown_Exit = new QWidget(Grid_Exit->viewport());
    // As a child of the viewport, the overlay is placed in viewport coordinates, which are the
    // ones visualRect returns in placeUpDown.
    UpDown_Exit->setObjectName(QStringLiteral("UpDown_Exit"));
    // Filling its background hides the cell's own text beneath the overlay.
    UpDown_Exit->setAutoFillBackground(true);
    Lab_Exit = new QLabel(UpDown_Exit);
    Lab_Exit->setObjectName(QStringLiteral("Lab_Exit"));
    Lab_Exit->setAlignment(Qt::AlignCenter);
    Lab_Exit->setFont(heading);
    Btn_Down = new QToolButton(UpDown_Exit);
    Btn_Down->setObjectName(QStringLiteral("Btn_Down"));
    Btn_Down->setArrowType(Qt::DownArrow);
    Btn_Up = new QToolButton(UpDown_Exit);
    Btn_Up->setObjectName(QStringLiteral("Btn_Up"));
    Btn_Up->setArrowType(Qt::UpArrow);
    for (QToolButton *b : {Btn_Down, Btn_Up}) {
        // Without focus on the arrows, the keyboard stays on the grid, where eventFilter reads +
        // and -.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
    }
    auto *ud = new QHBoxLayout(UpDown_Exit);
    ud->setContentsMargins(0, 0, 0, 0);
    ud->setSpacing(0);
    ud->addWidget(Btn_Down);
    ud->addWidget(Lab_Exit, 1);
    ud->addWidget(Btn_Up);
    // Up adds one bottle to the current line's exit and down removes one; step does the writing.
    connect(Btn_Up, &QToolButton::clicked, this, [this] { step(1); });
    connect(Btn_Down, &QToolButton::clicked, this, [this] { step(-1); });

    Ed_Date = new QLineEdit(dates::text(QDate::currentDate()), this);
    Ed_Date->setObjectName(QStringLiteral("Ed_Date"));
    Ed_Date->setMaximumWidth(120);
    Ed_Event = new QLineEdit(this);
    Ed_Event->setObjectName(QStringLiteral("Ed_Event"));
    Ed_Appreciation = new QLineEdit(this);
    Ed_Appreciation->setObjectName(QStringLiteral("Ed_Appreciation"));
    for (QLineEdit *e : {Ed_Date, Ed_Event, Ed_Appreciation})
        e->installEventFilter(this);
    // Event and appreciation are read-only: they are filled only from the pick lists opened by
    // their buttons, by Enter or by a double click.
    for (QLineEdit *e : {Ed_Event, Ed_Appreciation})
        e->setReadOnly(true);
    // Takes the date rule from fieldrules with required forced on, so confirm refuses an empty
    // date through acceptInputs.
    input::Rule date = fieldrules::date();
    date.required = true;
    m_date = new InputCheck(Ed_Date, date, QStringLiteral("Date"));
    Btn_Date = dropButton(this, "Btn_Date", QStringLiteral("…"));
    Btn_Event = dropButton(this, "Btn_Event", QStringLiteral("…"));
    Btn_Appreciation = dropButton(this, "Btn_Appreciation", QStringLiteral("…"));
    connect(Btn_Date, &QToolButton::clicked, this, [this] { PickDate(Ed_Date); });
    // The pick list reads its values from the database, so the click runs under the connection's
    // command guard.
    connect(Btn_Event, &QToolButton::clicked, this, command::guarded(m_data.ADOConnection1, [this] {
                PickValue(Ed_Event, true, m_data.ComboItems, QStringLiteral("Event"));
            }));
    connect(Btn_Appreciation, &QToolButton::clicked, this, command::guarded(m_data.ADOConnection1, [this] {
                PickValue(Ed_Appreciation, true, m_data.ComboItems, QStringLiteral("Appreciation"));
            }));
    Memo_Guest = new QPlainTextEdit(this);
    Memo_Guest->setObjectName(QStringLiteral("Memo_Guest"));
    Memo_Dish = new QPlainTextEdit(this);
    Memo_Dish->setObjectName(QStringLiteral("Memo_Dish"));
    for (QPlainTextEdit *m : {Memo_Guest, Memo_Dish}) {
        // Tab moves on to the next field instead of typing a tab into the memo.
        m->setTabChangesFocus(true);
        m->setMaximumHeight(64);
    }

    const auto withButton = [this](QLineEdit *e, QToolButton *b) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(e, 1);
        row->addWidget(b);
        return row;
    };
    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Date :"), withButton(Ed_Date, Btn_Date));
    left->addRow(QStringLiteral("Evénement :"), withButton(Ed_Event, Btn_Event));
    left->addRow(QStringLiteral("Appréciation :"), withButton(Ed_Appreciation, Btn_Appreciation));
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("Convives :"), Memo_Guest);
    right->addRow(QStringLiteral("Mets :"), Memo_Dish);
    auto *occasion = new QHBoxLayout;
    occasion->addLayout(left, 2);
    occasion->addSpacing(16);
    occasion->addLayout(right, 3);

    Btn_Ok = new QPushButton(QStringLiteral("&Ok"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Cancel = new QPushButton(QStringLiteral("&Annuler"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    for (QPushButton *b : {Btn_Ok, Btn_Cancel}) {
        b->setMinimumWidth(96);
        // With auto-default off, only Ok answers Enter; in the date, event and appreciation
        // fields, eventFilter takes Enter first to open their pickers.
        b->setAutoDefault(false);
    }
    Btn_Ok->setDefault(true);
    // Ok goes to confirm, never straight to accept, so an exit with no marked bottles or with a
    // bad date is held back.
    connect(Btn_Ok, &QPushButton::clicked, this, &TEnterExitCellar::confirm);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(Lab_Header);
    layout->addWidget(Grid_Exit, 1);
    layout->addLayout(occasion);
    layout->addLayout(buttons);

    // Clears the wine's exit marks before the first read, so the marks shown agree with m_total,
    // which starts at zero.
    command::guard(
        m_data.ADOConnection1, [this] { movements::resetMarks(m_data.ADOConnection1, m_wine); },
        QStringLiteral("Les bouteilles n'ont pas pu être préparées pour la sortie :"));
    // The overlay follows the current line; reopen also places it, for when the current line stays
    // the same.
    connect(Grid_Exit->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { placeUpDown(); });
    // A kept Id of -1 falls back to the first line, unless some line's Id is -1.
    reopen(-1);
    Grid_Exit->setFocus();
}

void TEnterExitCellar::reopen(qint64 keep)
{
    // Closing and opening again re-reads the marks that step wrote; the model reload then makes
    // the grid show the new rows.
    BottleExitList.close();
    command::guard(
        m_data.ADOConnection1, [this] { BottleExitList.open(); }, QStringLiteral("Les bouteilles n'ont pas pu être lues :"));
    m_model->reload();
    int row = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (BottleExitList.valueAt(r, QStringLiteral("Id")).toLongLong() == keep)
            row = r;
    // An empty list selects nothing, and placeUpDown then hides the overlay.
    if (m_model->rowCount() > 0)
        Grid_Exit->selectRow(row);
    Lab_Header->setText(movements::exitHeader(m_total).trimmed());
    // Ok stays disabled until at least one bottle is marked; for example, after marks of +2 and
    // then -2 the total is 0 and Ok is off again.
    Btn_Ok->setEnabled(m_total > 0);
    // Placed again so that the re-read count reaches the overlay's label even when the current
    // line did not change.
    placeUpDown();
}

void TEnterExitCellar::placeUpDown()
{
    const QModelIndex current = Grid_Exit->currentIndex();
    if (!current.isValid()) {
        UpDown_Exit->hide();
        return;
    }
    // The overlay always sits on column 1, Sortir, of the current line, whichever column is
    // current.
    const QModelIndex cell = m_model->index(current.row(), 1);
    // The 1-pixel inset leaves the cell's grid lines visible around the overlay.
    UpDown_Exit->setGeometry(Grid_Exit->visualRect(cell).adjusted(1, 1, -1, -1));
    // The label repeats the cell's displayed count, because the overlay covers the cell.
    Lab_Exit->setText(cell.data().toString());
    UpDown_Exit->show();
    UpDown_Exit->raise();
}

void TEnterExitCellar::step(int delta)
{
    // With no current line, as in an empty list, there is nothing to mark.
    const int row = Grid_Exit->currentIndex().row();
    if (row < 0)
        return;
    const qint64 id = BottleExitList.valueAt(row, QStringLiteral("Id")).toLongLong();
    command::guard(
        m_data.ADOConnection1,
        [&] {
            // m_total moves only when changeMark reports the change was made; for example, with a
            // total of 2, a step of +1 that succeeds gives 3, and a refused one leaves 2.
            if (movements::changeMark(m_data.ADOConnection1, id, delta))
                m_total += delta;
        },
        QStringLiteral("La bouteille n'a pas pu être marquée :"));
    // Re-reads even after a failure, so the grid shows the marks as stored, and keeps the same
    // line current by its Id.
    reopen(id);
}

void TEnterExitCellar::confirm()
{
    // Returns with the dialog still open when no bottle is marked or when acceptInputs finds the
    // date invalid.
    if (m_total <= 0 || !acceptInputs({m_date}))
        return;
    // A "no" answer skips the recording but still accepts the dialog.
    if (prompt::question(movements::exitQuestion(m_total))) {
        const movements::Occasion occasion{m_date->reading().value.toDate(), Ed_Event->text(), Ed_Appreciation->text(),
                                           Memo_Guest->toPlainText(), Memo_Dish->toPlainText()};
        // When the exit cannot be written, the guard fails and the dialog stays open for another
        // try.
        if (!command::guard(
                m_data.ADOConnection1,
                [&] { movements::exitBottles(m_data.ADOConnection1, m_data.currentDossier(), m_wine, occasion); },
                QStringLiteral("La sortie de cave n'a pas pu être enregistrée :")))
            return;
    }
    accept();
}

bool TEnterExitCellar::eventFilter(QObject *watched, QEvent *event)
{
    // Column positions move with the grid's size, so the overlay is placed again; the resize is
    // still passed on.
    if (watched == Grid_Exit && event->type() == QEvent::Resize)
        placeUpDown();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // On the grid, + and - step the current line like the arrow buttons and are consumed, so
        // the grid does not handle them too.
        if (watched == Grid_Exit && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
            step(key == Qt::Key_Plus ? 1 : -1);
            return true;
        }
        // Enter in one of these fields opens its picker instead of reaching the default Ok button.
        const bool enter = isEnterKey(event);
        if (enter && watched == Ed_Date) {
            Btn_Date->click();
            return true;
        }
        if (enter && watched == Ed_Event) {
            Btn_Event->click();
            return true;
        }
        if (enter && watched == Ed_Appreciation) {
            Btn_Appreciation->click();
            return true;
        }
    }
    // A double click on event or appreciation opens the editor of that value list rather than the
    // pick list; the first argument is the editor's title and the second names the list in
    // ComboItems.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == Ed_Event || watched == Ed_Appreciation)) {
        const bool ev = watched == Ed_Event;
        command::guard(m_data.ADOConnection1, [&] {
            EditValueList(ev ? QStringLiteral(" Evénements") : QStringLiteral(" Appréciations"),
                          ev ? QStringLiteral("Event") : QStringLiteral("Appreciation"), m_data.ComboItems, this);
        });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
