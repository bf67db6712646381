/*
 * The modal frame shared by the list windows. It has a bold title, a year control, a read-only
 * single-row grid over a ListModel of the caller's query, and print, OK and cancel buttons.
 * Clicking a column header calls sortBy, which rewrites the query's ORDER BY line and reopens it.
 * The year buttons call setYear, which calls the virtual refresh. reopen closes and opens the
 * query, reloads the model and keeps the current line by its key. OK is enabled only when rows are
 * listed, and print only after setReport supplies both a report name and a folder.
 */
#include "listwindow.h"
#include "cellar/sortfiles.h"
#include "exchange/datamodulereport.h"

#include "platform/dataset.h"
#include "shell/commandguard.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The query is held by reference, so the caller's Dataset must outlive the window. All widgets are
// children of the dialog.
ListWindow::ListWindow(Dataset &query, const QString &name, const QString &keyField, const std::vector<ListColumn> &columns,
                       QWidget *parent)
    : QDialog(parent)
    , Lab_Title(new QLabel(this))
    , Lab_Year(new QLabel(this))
    , Btn_YearPrev(new QToolButton(this))
    , Btn_YearNext(new QToolButton(this))
    , Grid_List(new QTableView(this))
    , Btn_Print(new QPushButton(QStringLiteral(" &Imprimer"), this))
    , Btn_Ok(new QPushButton(QStringLiteral(" &Ok"), this))
    , Btn_Cancel(new QPushButton(QStringLiteral(" &Annuler"), this))
    , m_query(query)
    , m_keyField(keyField)
    , m_model(new ListModel(query, columns, this))
    , m_yearBox(new QWidget(this))
{
    setObjectName(name);
    setModal(true);
    setSizeGripEnabled(true);
    resize(1000, 560);

    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    QFont heading = Lab_Title->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    Lab_Title->setFont(heading);

    Lab_Year->setObjectName(QStringLiteral("Lab_Year"));
    Lab_Year->setAlignment(Qt::AlignCenter);
    // Wide enough for five digits plus a margin, so the year does not shift the layout as it
    // changes.
    Lab_Year->setMinimumWidth(Lab_Year->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    QFont yearFont = Lab_Year->font();
    yearFont.setBold(true);
    Lab_Year->setFont(yearFont);
    Btn_YearPrev->setObjectName(QStringLiteral("Btn_YearPrev"));
    Btn_YearNext->setObjectName(QStringLiteral("Btn_YearNext"));
    Btn_YearPrev->setArrowType(Qt::LeftArrow);
    Btn_YearNext->setArrowType(Qt::RightArrow);
    Btn_YearPrev->setToolTip(QStringLiteral("Année précédente"));
    Btn_YearNext->setToolTip(QStringLiteral("Année suivante"));
    for (QToolButton *b : {Btn_YearPrev, Btn_YearNext})
        b->setFixedSize(26, 26);
    auto *year = new QHBoxLayout(m_yearBox);
    year->setContentsMargins(0, 0, 0, 0);
    year->setSpacing(2);
    year->addWidget(Btn_YearPrev);
    year->addWidget(Lab_Year);
    year->addWidget(Btn_YearNext);

    Grid_List->setObjectName(QStringLiteral("Grid_List"));
    Grid_List->setModel(m_model);
    Grid_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_List->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_List->setAlternatingRowColors(true);
    Grid_List->setShowGrid(false);
    Grid_List->setWordWrap(false);
    Grid_List->setTextElideMode(Qt::ElideRight);
    Grid_List->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette grid = Grid_List->palette();
    grid.setColor(QPalette::Base, Qt::white);
    grid.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF8));
    Grid_List->setPalette(grid);
    Grid_List->verticalHeader()->hide();
    Grid_List->verticalHeader()->setDefaultSectionSize(Grid_List->fontMetrics().height() + 8);
    QHeaderView *header = Grid_List->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    header->setMinimumHeight(Grid_List->fontMetrics().height() + 12);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #F3F4F6; color: #2B2B2B; padding: 4px 6px; border: none;"
                       " border-right: 1px solid #E2E4E8; border-bottom: 1px solid #C9CDD3; font-weight: 600; }"));
    // Clicks always sort ascending by the column's field name; clicking the same column again only
    // reopens the query.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { sortBy(m_model->column(section).name); });
    connect(Grid_List, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // OK is disabled while the list is empty, so a double-click on nothing cannot accept.
        if (index.isValid() && Btn_Ok->isEnabled())
            accept();
    });

    Btn_Print->setObjectName(QStringLiteral("Btn_Print"));
    Btn_Print->setAutoDefault(false);
    Btn_Print->setToolTip(QStringLiteral("Imprimer"));
    // Until the caller says what to print.
    Btn_Print->setEnabled(false);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setDefault(true);
    // reopen enables OK once the query returns rows.
    Btn_Ok->setEnabled(false);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    for (QPushButton *b : {Btn_Print, Btn_Ok, Btn_Cancel})
        b->setMinimumWidth(96);
    // print runs guarded with the query's connection.
    connect(Btn_Print, &QPushButton::clicked, this, command::guarded(query.connection(), [this] { print(); }));
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The year buttons go through setYear, so each click re-runs the subclass's refresh.
    connect(Btn_YearPrev, &QToolButton::clicked, this, [this] { setYear(m_year - 1); });
    connect(Btn_YearNext, &QToolButton::clicked, this, [this] { setYear(m_year + 1); });

    auto *top = new QHBoxLayout;
    top->addWidget(Lab_Title, 1);
    top->addWidget(m_yearBox);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Btn_Print);
    bottom->addStretch(1);
    bottom->addWidget(Btn_Ok);
    bottom->addWidget(Btn_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(Grid_List, 1);
    layout->addLayout(bottom);

    // Called after the model is set, so the model's columns are known.
    fitColumns();
    Grid_List->setFocus();
}

void ListWindow::setTitle(const QString &title)
{
    m_title = title;
    // m_title keeps the blanks because showYear rebuilds the title from it.
    Lab_Title->setText(title.trimmed());
    setWindowTitle(title.trimmed());
}

void ListWindow::setReport(const ListReport &report, const reports::Setup &setup)
{
    m_report = report;
    m_setup = setup;
    // Either one empty keeps printing disabled.
    Btn_Print->setEnabled(!report.name.isEmpty() && !setup.folder.isEmpty());
}

reports::Request ListWindow::printRequest() const
{
    // having is set only when given, so an empty having leaves the request's default.
    reports::Request r{m_report.name, m_report.title, {.where = m_report.condition}};
    if (!m_report.having.isEmpty())
        r.clauses.having = m_report.having;
    return r;
}

void ListWindow::print()
{
    const reports::Request request = printRequest();
    // The TITLE variable is set before the report runs, from the folded form of the request's
    // title.
    reports::setTitleVariable(reports::foldedTitle(request.title));
    // The report runs on the list's own connection with the setup given to setReport, and this
    // window as parent.
    TDataModuleReport(m_query.connection(), m_setup, this).RunReport(request);
}

void ListWindow::setYearVisible(bool on)
{
    m_yearBox->setVisible(on);
}

void ListWindow::setYear(int year)
{
    // refresh is virtual, so a subclass decides how the year filters its query.
    m_year = year;
    refresh();
}

void ListWindow::showYear()
{
    const QString year = QString::number(m_year);
    // The last four characters are replaced: "  Historique des sorties en 0000" with 2023 ends in
    // "2023". Later calls replace the previous year the same way. A title shorter than four
    // characters is left alone.
    if (m_title.size() >= 4)
        setTitle(m_title.left(m_title.size() - 4) + year);
    Lab_Year->setText(year);
}

void ListWindow::sortBy(const QString &column)
{
    m_sortColumn = column;
    // The column name is mapped through sortfiles::sortExpression before it goes into the query's
    // ORDER BY line.
    m_query.replaceClauseLine(QStringLiteral("ORDER BY"), QStringLiteral("ORDER BY ") + sortfiles::sortExpression(column));
    const int c = m_model->columnOf(column);
    m_model->setMarkedColumn(c);
    // The sort indicator moves only when the column is shown in the grid; the marked column is set
    // either way.
    if (c >= 0)
        Grid_List->horizontalHeader()->setSortIndicator(c, Qt::AscendingOrder);
    // Before the first open this only prepares the clause, and the later open uses it.
    if (m_query.isOpen())
        reopen();
}

void ListWindow::refresh()
{
    reopen();
}

void ListWindow::reopen()
{
    // The key is read before closing, because currentKey returns -1 once the query is closed.
    const qint64 current = currentKey(m_keyField);
    m_query.close();
    // Opening runs guarded with the query's connection and a message for a failed read.
    command::guard(
        m_query.connection(), [this] { m_query.open(); }, QStringLiteral("La liste n'a pas pu être lue :"));
    m_model->reload();
    // The line is found again by its key after the reload. When it is gone, or there was none, the
    // first row is selected.
    int row = 0;
    if (current >= 0)
        for (int r = 0; r < m_model->rowCount(); ++r)
            if (m_query.valueAt(r, m_keyField).toLongLong() == current) {
                row = r;
                break;
            }
    if (m_model->rowCount() > 0)
        Grid_List->selectRow(row);
    // OK follows whether there are rows, which also gates the double-click accept.
    Btn_Ok->setEnabled(m_model->rowCount() > 0);
}

int ListWindow::currentRow() const
{
    const QModelIndex index = Grid_List->currentIndex();
    return index.isValid() ? index.row() : -1;
}

qint64 ListWindow::currentKey(const QString &field) const
{
    const int row = currentRow();
    if (row < 0 || !m_query.isOpen())
        return -1;
    const QVariant v = m_query.valueAt(row, field);
    // A null key counts as none, so keys are taken to be non-negative.
    return v.isNull() ? -1 : v.toLongLong();
}

void ListWindow::fitColumns()
{
    // A character is counted as wide as a digit, so years and amounts fit.
    const int digit = Grid_List->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QFont bold = Grid_List->horizontalHeader()->font();
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics titles(bold);
    // Titles wider than their column keep their room (with the sort arrow).
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const DatasetModel::Column &col = m_model->column(c);
        // With a digit 7 px wide, 10 characters give 84 px; a 60 px title gives 94 px, so the
        // column gets 94. Columns with 0 characters, such as the money columns, are sized by their
        // titles.
        const int width = std::max(col.widthChars * digit + 14, titles.horizontalAdvance(col.label) + 34);
        Grid_List->setColumnWidth(c, width);
    }
}
