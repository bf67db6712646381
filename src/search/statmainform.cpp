/*
 * Statistics viewer: runs a statistic definition twice, once counted and once as the full list,
 * and shows the counts as a pie chart plus two HTML pages in tabs, which it can export or print.
 * present fills the cached state that the chart, the exports and printing read afterwards:
 * caption, definition, both results, rows and pages. build edits a title and definition through
 * the builder dialog. A 20 ms timer advances the chart's start angle while rotation is on.
 */
#include "statmainform.h"

#include "platform/busycursor.h"
#include "platform/codepage.h"
#include "platform/prompt.h"
#include "querybuilder.h"
#include "querysql.h"
#include "shell/commandguard.h"
#include "shell/piechart.h"
#include "storage/datamodule.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

using namespace queries;

namespace {

DatabaseDef statDatabase(const ViewerContext &c)
{
    // DataBase.def is read again on each call, so each present uses the file as it is then.
    return readDatabaseDef(definitionFolder(c.programFolder, Kind::Stat) + QStringLiteral("DataBase.def"));
}

QTextBrowser *browser(QWidget *parent, const char *name)
{
    auto *b = new QTextBrowser(parent);
    b->setObjectName(QLatin1String(name));
    // Clicks on links in the generated pages do not navigate away from them.
    b->setOpenLinks(false);
    return b;
}

} // namespace

TStatMainForm::TStatMainForm(const ViewerContext &context, QWidget *parent)
    : SavedViewer(context.data.ADOConnection1, Kind::Stat, parent)
    , m_context(context)
{
    TabNoteBook = new QTabWidget(this);
    TabNoteBook->setObjectName(QStringLiteral("TabNoteBook"));

    Chart = new PieChart(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Ed_Mark = new QComboBox(this);
    Ed_Mark->setObjectName(QStringLiteral("Ed_Mark"));
    Ed_Mark->addItems({QStringLiteral(" Pourcentage"), QStringLiteral(" Valeur")});
    Btn_Rotate = new QPushButton(QStringLiteral("Rotation"), this);
    Btn_Rotate->setObjectName(QStringLiteral("Btn_Rotate"));
    Btn_Rotate->setAutoDefault(false);
    Btn_Rotate->setToolTip(QStringLiteral("Rotation ON"));
    auto *chartPage = new QWidget(this);
    auto *chartLayout = new QVBoxLayout(chartPage);
    chartLayout->addWidget(Chart, 1);
    auto *chartBar = new QHBoxLayout;
    chartBar->addWidget(Ed_Mark);
    chartBar->addWidget(Btn_Rotate);
    chartBar->addStretch();
    chartLayout->addLayout(chartBar);

    WebBrowser2 = browser(this, "WebBrowser2");
    WebBrowser3 = browser(this, "WebBrowser3");
    TabNoteBook->addTab(chartPage, QStringLiteral("Statistique graphique"));
    TabNoteBook->addTab(WebBrowser2, QStringLiteral("Statistique texte"));
    TabNoteBook->addTab(WebBrowser3, QStringLiteral("Toute la liste"));
    resultArea()->addWidget(TabNoteBook, 1);

    m_turn = new QTimer(this);
    m_turn->setInterval(20);
    // Each tick adds 2 to the start angle, 100 per second.
    connect(m_turn, &QTimer::timeout, this, [this] { Chart->setStartAngle(Chart->startAngle() + 2); });
    connect(Btn_Rotate, &QPushButton::clicked, this, command::guarded([this] { setRotating(!rotating()); }));
    connect(Ed_Mark, &QComboBox::currentIndexChanged, this, command::guarded([this] { showSlices(); }));
    connect(TabNoteBook, &QTabWidget::currentChanged, this, &TStatMainForm::tabChanged);
    // The first tab was added before the connect, so the buttons are set here for the chart tab.
    tabChanged(0);
    runSelected();
}

void TStatMainForm::tabChanged(int tab)
{
    // The first flag is true on the two text tabs, the second on the chart tab.
    showButtons(tab != 0, tab == 0);
}

void TStatMainForm::present(const QString &caption, const QString &definition)
{
    const DatabaseDef db = statDatabase(m_context);
    const StatDefinition stat = StatDefinition::parse(definition, words(Kind::Stat));
    // Both queries run into locals before any member changes, so a failing run leaves the previous
    // statistic shown whole.
    QueryResult counted = runStat(m_context.data.Query, stat, db, m_context.dossier);
    QueryResult list = runList(m_context.data.Query, stat, db, m_context.dossier);
    m_caption = caption;
    m_definition = definition;
    m_stat = std::move(counted);
    m_list = std::move(list);
    m_rows = statRows(m_stat);
    m_tablePage = statPage(caption, m_stat);
    m_listPage = resultPage(caption, m_list);
    WebBrowser2->setHtml(m_tablePage);
    WebBrowser3->setHtml(m_listPage);
    showSlices();
}

void TStatMainForm::showSlices()
{
    const QList<StatRow> rows = pieSlices(m_rows);
    double total = 0;
    for (const StatRow &s : rows)
        total += s.value;
    // Index 0 is " Pourcentage" and 1 is " Valeur".
    const bool percentage = Ed_Mark->currentIndex() == 0;
    // Distinct colours side by side; the grouped slice in grey.
    static const QColor colours[] = {QColor(0xE0, 0x9F, 0x3E), QColor(0x3B, 0x6E, 0xA5), QColor(0x6A, 0xA8, 0x4F),
                                     QColor(0xB5, 0x5D, 0x9E), QColor(0x2E, 0x9C, 0x9A), QColor(0xD6, 0x5A, 0x31),
                                     QColor(0x7A, 0x5C, 0x3E), QColor(0xC9, 0xB4, 0x3B), QColor(0x55, 0x4E, 0x8C),
                                     QColor(0xA3, 0x32, 0x32), QColor(0x8E, 0x1B, 0x3A)};
    QList<pie::Slice> slices;
    for (const StatRow &s : rows) {
        // Only the last row, and only if it is labelled "Autres", is grey. The colours cycle by
        // slice position, so the twelfth slice takes the first colour again.
        const bool grouped = &s == &rows.last() && s.label == QStringLiteral("Autres");
        slices.append({sliceLabel(s, total, percentage), s.value,
                       grouped ? QColor(0xB0, 0xB0, 0xB0) : colours[slices.size() % std::size(colours)]});
    }
    Chart->setSlices(slices);
    // Every redraw restarts from 240, even while rotating.
    Chart->setStartAngle(240);
}

QStringList TStatMainForm::marks() const
{
    QStringList out;
    for (const pie::Slice &slice : Chart->slices())
        out << slice.label;
    return out;
}

void TStatMainForm::setRotating(bool on)
{
    if (on)
        m_turn->start();
    else
        m_turn->stop();
    Btn_Rotate->setToolTip(on ? QStringLiteral("Rotation OFF") : QStringLiteral("Rotation ON"));
}

bool TStatMainForm::rotating() const
{
    return m_turn->isActive();
}

bool TStatMainForm::build(QString &title, QString &definition)
{
    const QString folder = definitionFolder(m_context.programFolder, Kind::Stat);
    BuilderSource source;
    // The fields tree is read with m_db and the dossier. On cancel, title and definition stay as
    // given and false is returned.
    source.fields = readFieldsTree(folder + QStringLiteral("FieldsTree.def"), Kind::Stat, &m_db, m_context.dossier);
    source.database = readDatabaseDef(folder + QStringLiteral("DataBase.def"));
    source.db = &m_db;
    source.dossier = m_context.dossier;
    TStatBuilder builder(source, title, definition, this);
    if (builder.exec() != QDialog::Accepted)
        return false;
    title = builder.title();
    definition = builder.definition();
    return true;
}

void TStatMainForm::exportText()
{
    // The statistic runs again, so that the file says what the base holds now.
    const QString caption = m_caption;
    if (!m_definition.isEmpty())
        present(caption, m_definition);
    const bool table = TabNoteBook->currentIndex() == 1;
    saveText(QStringLiteral("Exportation au format texte"), QStringLiteral("Fichier texte (*.txt *.csv)"), QStringLiteral("txt"),
             codepage::toWindows1252(textTable(table ? m_stat : m_list)));
}

void TStatMainForm::exportHtml()
{
    // The HTML is not re-run: it is the pages of the last present, as UTF-8.
    const bool table = TabNoteBook->currentIndex() == 1;
    saveText(QStringLiteral("Exportation au format html"), QStringLiteral("Page web (*.html *.htm)"), QStringLiteral("html"),
             (table ? m_tablePage : m_listPage).toUtf8());
}

void TStatMainForm::printChart(QPrinter &printer)
{
    QPainter painter;
    // Throwing lets print handle a printer that cannot start the same way as a failure while
    // drawing.
    if (!painter.begin(&printer))
        throw std::runtime_error("printer");
    const QRect page = painter.viewport();
    QFont title(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    painter.setFont(title);
    const int line = painter.fontMetrics().height();
    painter.drawText(QRect(0, line, page.width(), line * 2), Qt::AlignHCenter | Qt::AlignTop, m_caption);
    const int top = line * 4;
    // The chart starts four title lines down and is at most as tall as the page is wide. With a
    // width of 4800, a height of 6600 and lines of 100: top is 400 and the area is 4800 by 4800.
    const QRect area(0, top, page.width(), qMin(page.height() - top, page.width()));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    Chart->draw(painter, area);
    painter.end();
}

void TStatMainForm::print()
{
    // Before any statistic is presented there is nothing to print.
    if (m_caption.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    QString where;
    // Without a default printer the user picks a PDF file, proposed in the home folder under the
    // caption's name; cancelling prints nothing.
    if (defaultPrinter.isNull()) {
        const QString name =
            prompt::saveFileName(QStringLiteral("Aucune imprimante : enregistrer en PDF"),
                                 QDir::homePath() + u'/' + m_caption + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
        if (name.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
        where = QDir::toNativeSeparators(name);
    } else {
        printer.setPrinterName(defaultPrinter.printerName());
        where = defaultPrinter.printerName();
    }
    BusyCursor busy;
    try {
        printChart(printer);
    } catch (const std::runtime_error &) {
        // The job is abandoned and the message names the printer or the file.
        printer.abort();
        prompt::error(QStringLiteral("L'impression n'a pas pu se faire sur ") + where, windowTitle().trimmed());
        return;
    }
    prompt::information(QStringLiteral("Graphique imprimé : ") + where, windowTitle().trimmed());
}
