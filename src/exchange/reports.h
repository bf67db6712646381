#pragma once
#include "platform/connection.h"
#include "platform/report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The printed reports, without windows: a report is a pair of files in the
// reports folder, name + ".rpt" (a first line that is ignored, then one
// SELECT written one clause per line) and name + ".frf" (the layout, see
// resources/Reports/FORMAT.md). The caller's condition replaces the
// statement's clause lines; the rows are laid out as pages.
namespace reports {

// The report names the program prints.
inline const QString kWineSheet = QStringLiteral("WineFich");
inline const QString kWineList = QStringLiteral("Winelist");
inline const QString kBottleList = QStringLiteral("Bottlelist");
inline const QString kWineStockList = QStringLiteral("WineStocklist");
inline const QString kHistoryEnter = QStringLiteral("HistoricEnter");
inline const QString kHistoryExit = QStringLiteral("HistoricExit");
inline const QString kProducers = QStringLiteral("ProducerCompagny");
inline const QString kSuppliers = QStringLiteral("PurchaseCompagny");
QStringList reportNames();

// The name under which templates reach the report rows, and the wine
// sheet's bottle lines.
inline const QString kMainDataSet = QStringLiteral("frDBDataSet");
inline const QString kBottleDataSet = QStringLiteral("frDSBottle");

// "Il n'y a pas d'enregistrements dans cette liste."
QString noRowsMessage();

// Index of the first line whose upper-cased text contains keyword ("FROM",
// "WHERE", "HAVING", "ORDER BY"), searched from the first; -1 when none.
int findClauseLine(const QStringList &lines, const QString &keyword);

// The texts that replace a statement's clause lines; an absent one leaves
// its line as it is.
struct Clauses {
    std::optional<QString> from = {}, where = {}, having = {}, orderBy = {};
};

// The statement with its clause lines replaced: each given text becomes
// keyword + " " + text in place of its line. A HAVING text without a HAVING
// line goes before the last line when that line holds "ORDER BY", else at
// the end. Throws report::Error when a FROM, WHERE or ORDER BY text has no
// line to go to. Lines joined with line breaks.
QString buildReportSql(QStringList lines, const Clauses &clauses);
// The same on a report file read as lines (a line break at the end adds no
// line), without its first line when asked. Throws report::Error when the
// file cannot be read.
QString BuildReportSql(const QString &path, bool dropFirstLine, const Clauses &clauses);

// The lines of a text file, as the report and criteria files are read.
QStringList readLines(const QString &path);

// A clause as the lists take it: without its first six characters
// ("WHERE "), whatever they are.
QString withoutWhere(const QString &clause);

// The report title with é è ê ë à â ä ù û ü ô ö î ï ç folded to plain
// letters, then a to z in capitals; other characters as they are.
QString foldedTitle(const QString &title);

// The TITLE variable the templates print: one text for the whole run, kept
// from one report to the next until a caller sets it (255 characters at most).
QString titleVariable();
void setTitleVariable(const QString &title);

// The variables the templates ask for: TITLE and CURRENCYSYMBOL.
report::Variables variables(const QString &currency);

// The conditions the menus put in the WHERE lines.
QString wineListComplete(qint64 dossier);   // "WINE.Id>-1 AND WINE.Id_File=" + dossier
QString bottleListComplete(qint64 dossier); // "BOTTLE.Id>-1 AND BOTTLE.Id_File=" + dossier
// " AND [WINE].[Id] <> null" after the clause: bottle lines of existing wines only.
QString withExistingWine(const QString &condition);
QString wineSheetCondition(qint64 wine); // "WINE.Id=" + wine

// The selection WHERE clause of the run's criteria for the dossier, and
// whether it tests more than the dossier (a search with criteria was made).
QString selectionWhere(Connection &c, qint64 dossier);
bool selectionActive(Connection &c, qint64 dossier);

// The rows a template runs over: those of a statement, with the fields the
// program computes beside them: DrinkYear and BestYear (the years of a
// line as the lists show them: "2023 - 2040") where the statement has the
// begin and end years, and Stars (the rating as five stars) where it has
// Rate. A field added by name answers before a column of the same name.
class ReportRows : public report::DataSet
{
public:
    explicit ReportRows(ResultSet rows);
    ReportRows(const ReportRows &) = delete;
    ReportRows &operator=(const ReportRows &) = delete;
    int rowCount() const override { return m_rows.rowCount(); }
    int fieldIndex(const QString &name) const override;
    QVariant value(int row, int field) const override;
    using DataSet::value;
    const ResultSet &rows() const { return m_rows; }

    void addField(const QString &name, std::function<QVariant(int row)> value);

private:
    ResultSet m_rows;
    std::vector<std::pair<QString, std::function<QVariant(int)>>> m_added;
};

// No row, and every field its template asks for, empty: a report whose SQL
// file is missing is laid out over it.
class NoRows : public report::DataSet
{
public:
    int rowCount() const override { return 0; }
    int fieldIndex(const QString &) const override { return 0; }
    QVariant value(int, int) const override { return {}; }
};

// One report to print: its name, title and the texts for its clause lines.
struct Request {
    QString name;
    QString title;
    Clauses clauses;
};

// Where the reports are laid out: the reports folder (with its final '/'),
// the data folder (pictures) and the currency symbol.
struct Setup {
    QString folder;
    QString dataFolder;
    QString currency = QStringLiteral("€");
};

// Runs the report's statement and lays its template out over the rows.
// Nothing when the statement returns no row. Without a SQL file, the
// template is laid out over no row. Throws report::Error (template missing
// or wrong, clause line missing) or DbError.
std::optional<report::Document> prepareReport(Connection &c, const Setup &setup, const Request &request);

// The bottle lines of a wine for its sheet, by vintage: the query of the
// data set frDSBottle, its WHERE line matching no wine.
QStringList wineSheetBottles();

// The sheet of a wine: WineFich.rpt narrowed to the wine (frDBDataSet,
// with Picture: the full-size picture when there is one, else the
// thumbnail, and CustomFields: "caption : value" lines of the custom fields
// that hold something) and its bottle lines (frDSBottle). Throws
// report::Error when the SQL file is missing.
report::Document prepareWineSheet(Connection &c, const Setup &setup, qint64 wine);

// The printed history of a period (kind 1 entries, 2 exits).
QString historyTitle(int kind, const QString &beginText, const QString &endText);
QString historyCondition(qint64 dossier, int kind, const QDate &begin, const QDate &end);
QString historyReportName(int kind);

// The producer (kind 1) or supplier (kind 2) list.
QString companyReportName(int kind);
QString companyTitle(int kind);

// The request a report name gets from the menus for a whole dossier (the
// complete lists, every movement of a history, the company lists), with
// where in place of its condition when given; its TITLE variable is set
// as the menus set it. Nothing for a name the program does not print or
// for the wine sheet, which prepareWineSheet lays out.
std::optional<Request> dossierRequest(const QString &name, qint64 dossier, const std::optional<QString> &where);

} // namespace reports
