/*
 * Runs saved queries and statistics through a Dataset and turns their rows into text. run sets the
 * SQL, opens the query, keeps the rows and closes it again. runQuery, runStat and runList only
 * build the SQL and the captions and types of the columns. Every later step reads values through
 * cellText by way of textRows, so the tab-separated export, the result page and the statistic rows
 * all show a value the same way. The statistic path goes through statRows, then through statTotal,
 * or through pieSlices and sliceLabel, and page wraps each table in the same HTML document.
 */
#include "results.h"

#include "platform/dataset.h"
#include "platform/dates.h"
#include "querysql.h"
#include "texts/language.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace queries {
namespace {

// Blue of the header row, and also the colour of the underscores that headerCell writes for
// blanks, which makes them invisible against it.
const QString kHeaderColour = QStringLiteral("#0066CC");

// Wraps a table in a whole HTML document declared as UTF-8. Only the title is escaped here and the
// table is inserted as given, so callers pass markup whose texts were already escaped cell by
// cell.
QString page(const QString &title, const QString &table)
{
    return QStringLiteral("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                          "<title>")
           + title.toHtmlEscaped()
           + QStringLiteral("</title>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\" leftmargin=\"0\" topmargin=\"0\" "
                            "marginwidth=\"0\" marginheight=\"0\">\r\n")
           + table + QStringLiteral("</body>\r\n</html>\r\n");
}

// A header cell: the caption's blanks written as underscores in the
// background colour, so that a caption never breaks across lines.
QString headerCell(const QString &caption, const QString &attributes = {})
{
    const QString blank = QStringLiteral("<font color=\"") + kHeaderColour + QStringLiteral("\">_</font>");
    QString text;
    for (const QChar ch : caption)
        text += ch == u' ' ? blank : QString(ch).toHtmlEscaped();
    return QStringLiteral("<td bgcolor=\"") + kHeaderColour + u'"' + attributes
           + QStringLiteral("><font face=\"Arial\" size=\"2\" color=\"#FFFFFF\"><b>") + text + QStringLiteral("</b></font></td>");
}

// A data cell whose text is escaped here, so callers pass plain text. The default background is
// the grey of result rows; statPage passes a darker grey for the TOTAL row.
QString cell(const QString &text, const QString &attributes = {}, const QString &background = QStringLiteral("#EEEEEE"))
{
    return QStringLiteral("<td bgcolor=\"") + background + u'"' + attributes
           + QStringLiteral("><font face=\"Arial\" size=\"2\" color=\"#000000\">") + text.toHtmlEscaped()
           + QStringLiteral("</font></td>");
}

QString number(double value)
{
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

} // namespace

QueryResult run(Dataset &query, const QStringList &sql, const QStringList &captions, const QList<DataType> &types)
{
    // Closing first lets a Dataset left open by an earlier use be reused. The rows are kept in out
    // before the query is closed again.
    query.close();
    query.setSql(sql);
    QueryResult out{captions, types, {}};
    query.open();
    out.rows = query.rows();
    query.close();
    return out;
}

QueryResult runQuery(Dataset &query, const Definition &definition, const DatabaseDef &db, qint64 dossier)
{
    // Captions and types follow definition.fields in order, so column c of the rows is expected to
    // be field c.
    const QStringList sql = querySql(definition, db, dossier);
    QStringList captions;
    QList<DataType> types;
    for (const FieldEntry &f : definition.fields) {
        captions << f.label;
        types << f.ref.type;
    }
    return run(query, sql, captions, types);
}

QueryResult runStat(Dataset &query, const StatDefinition &stat, const DatabaseDef &db, qint64 dossier)
{
    const QStringList sql = statSql(stat, db, dossier);
    // Two columns: the reference value, with its field's type, then the count or sum.
    return run(query, sql, {stat.reference->label, statValueCaption()}, {stat.reference->ref.type, DataType::Number});
}

QueryResult runList(Dataset &query, const StatDefinition &stat, const DatabaseDef &db, qint64 dossier)
{
    const QStringList sql = listSql(stat, db, dossier);
    return run(query, sql, listCaptions(stat), listTypes(stat));
}

QString failureMessage(const QString &caption, const QString &databaseText)
{
    return QStringLiteral("EXECUTION IMPOSSIBLE DE LA REQUETE : \"") + caption + QStringLiteral("\" \n\n## MESSAGE D'ERREUR ##\n")
           + databaseText;
}

QString statValueCaption()
{
    // Looked up among the language texts, with "Nombre" passed as the default text.
    return texts::lookup(QStringLiteral("CommonStat"), QStringLiteral("String3"), QStringLiteral("Nombre"));
}

QString cellText(const QVariant &value, DataType type)
{
    // Null and invalid values show as an empty cell, whatever the column type.
    if (value.isNull() || !value.isValid())
        return {};
    // A yes/no column may arrive as text or as a number. For text, "True" in any case, "1" or "-1"
    // count as yes; for anything else, any non-zero number does. So "False", "0" or "" all give
    // "Non".
    if (type == DataType::Bool) {
        const bool yes = value.typeId() == QMetaType::QString
                             ? value.toString().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0
                                   || value.toString() == u"1" || value.toString() == u"-1"
                             : value.toDouble() != 0;
        return yes ? QStringLiteral("Oui") : QStringLiteral("Non");
    }
    // Only the value's own type matters from here on. A date-time at exactly midnight shows as a
    // date alone; any other time gets " hh:mm:ss" appended.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return dates::text(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        return t.time() == QTime(0, 0) ? dates::text(t.date()) : dates::text(t.date()) + t.toString(QStringLiteral(" hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return number(value.toDouble());
    default:
        break;
    }
    // Line breaks are stripped only from texts longer than five characters: "a\r\nb" (4) stays as
    // it is, while "ab\r\ncd" (6) becomes "abcd".
    QString text = value.toString();
    if (text.size() > 5)
        text.remove(u'\r').remove(u'\n');
    return text;
}

QList<QStringList> textRows(const QueryResult &result)
{
    const ResultSet &rs = result.rows;
    QList<QStringList> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs.columnCount(); ++c)
            row << cellText(rs.at(r, c), c < result.types.size() ? result.types[c] : DataType::Text);
        out << row;
    }
    return out;
}

QString textTable(const QueryResult &result)
{
    const QString end = QStringLiteral("\r\n");
    QString out = result.captions.join(u'\t') + end;
    for (const QStringList &row : textRows(result))
        out += row.join(u'\t') + end;
    return out;
}

QString resultPage(const QString &title, const QueryResult &result)
{
    // One header cell per caption, then one row per result row. Values come from textRows, so each
    // is already shown as cellText gives it, and cell escapes it.
    QString table = QStringLiteral("<table border=\"0\" cellspacing=\"1\" cellpadding=\"2\" align=\"center\">\r\n<tr>");
    for (const QString &caption : result.captions)
        table += headerCell(caption);
    table += QStringLiteral("</tr>\r\n");
    for (const QStringList &row : textRows(result)) {
        table += QStringLiteral("<tr>");
        for (const QString &text : row)
            table += cell(text);
        table += QStringLiteral("</tr>\r\n");
    }
    return page(title, table + QStringLiteral("</table>\r\n"));
}

QList<StatRow> statRows(const QueryResult &stat)
{
    QList<StatRow> out;
    const QList<QStringList> rows = textRows(stat);
    for (int r = 0; r < rows.size(); ++r) {
        // A row whose first text is empty or blank is dropped. The value is read from raw column 1
        // rather than from its text, so it keeps full precision; index r still matches because
        // textRows keeps the order of the rows.
        if (rows[r].value(0).trimmed().isEmpty())
            continue;
        out << StatRow{rows[r][0], stat.rows.at(r, 1).toDouble()};
    }
    return out;
}

qint64 statTotal(const QList<StatRow> &rows)
{
    // The sum is rounded after every addition: for 0.6, 0.6, 0.6 the running sum goes
    // round(0.6)=1, round(1.6)=2, round(2.6)=3, giving 3, whereas rounding only at the end would
    // give round(1.8)=2.
    double total = 0;
    for (const StatRow &row : rows)
        total = std::round(total + row.value);
    return qint64(total);
}

QString statValueText(double value)
{
    // Whole values under 10^15 in size are written as integers, so 3.0 gives "3". Fractions and
    // larger values go through number, so 2.5 gives "2,5". The limit keeps the value within what
    // the qint64 cast can hold.
    return value == std::floor(value) && std::abs(value) < 1e15 ? QString::number(qint64(value)) : number(value);
}

QString statPage(const QString &title, const QueryResult &stat)
{
    QString table = QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"1\" cellpadding=\"2\" align=\"center\">\r\n"
                                   "<tr>")
                    + headerCell(stat.captions.value(0), QStringLiteral(" width=\"85%\""))
                    + headerCell(stat.captions.value(1), QStringLiteral(" width=\"15%\" align=\"center\""))
                    + QStringLiteral("</tr>\r\n");
    // The TOTAL is taken from the same filtered rows, so a row with an empty reference counts
    // neither in the table nor in the total.
    const QList<StatRow> rows = statRows(stat);
    for (const StatRow &row : rows)
        table += QStringLiteral("<tr>") + cell(row.label) + cell(statValueText(row.value), QStringLiteral(" align=\"right\""))
                 + QStringLiteral("</tr>\r\n");
    const QString grey = QStringLiteral("#DDDDDD");
    // The TOTAL label cell is written by hand so that it can be bold, in the same grey as the
    // value cell after it.
    table +=
        QStringLiteral("<tr><td bgcolor=\"#DDDDDD\"><font face=\"Arial\" size=\"2\" color=\"#000000\"><b>TOTAL</b></font></td>")
        + cell(QString::number(statTotal(rows)), QStringLiteral(" align=\"right\""), grey) + QStringLiteral("</tr>\r\n");
    return page(title, table + QStringLiteral("</table>\r\n"));
}

QList<StatRow> pieSlices(const QList<StatRow> &rows, double minShare, int maxSlices)
{
    // Only strictly positive values reach the pie, so zero rows are dropped as well as negative
    // ones. The total is the sum of the kept rows, and every share is a share of that sum.
    QList<StatRow> positive;
    double total = 0;
    for (const StatRow &row : rows) {
        if (row.value > 0) {
            positive << row;
            total += row.value;
        }
    }
    // The largest values keep their slice, up to maxSlices - 1 of them.
    QList<int> bySize(positive.size());
    // Indices are sorted by value, largest first. stable_sort keeps equal values in row order, so
    // ties are ranked by position.
    std::iota(bySize.begin(), bySize.end(), 0);
    std::stable_sort(bySize.begin(), bySize.end(), [&positive](int a, int b) { return positive[a].value > positive[b].value; });
    QList<bool> small(positive.size(), false);
    int grouped = 0;
    for (int rank = 0; rank < bySize.size(); ++rank) {
        const int i = bySize[rank];
        // A slice is grouped when it is under minShare of the total, or, when there are more
        // positive rows than maxSlices, when it ranks past the first maxSlices - 1. With the
        // defaults and 12 positive rows, ranks 0-8 keep their slice and ranks 9-11 go into
        // "Autres", leaving 10 slices.
        if (positive[i].value < minShare * total || (positive.size() > maxSlices && rank >= maxSlices - 1)) {
            small[i] = true;
            ++grouped;
        }
    }
    // One small slice alone gains nothing from being renamed.
    if (grouped < 2)
        return positive;
    // Kept slices stay in row order, not in size order. "Autres" always comes last and holds the
    // sum of the grouped values.
    QList<StatRow> out;
    StatRow others{QStringLiteral("Autres"), 0};
    for (int i = 0; i < positive.size(); ++i) {
        if (small[i])
            others.value += positive[i].value;
        else
            out << positive[i];
    }
    return out << others;
}

QString sliceLabel(const StatRow &slice, double total, bool percentage)
{
    // The value form uses the same text as the table, with a comma as the decimal mark.
    if (!percentage)
        return slice.label + u' ' + statValueText(slice.value).replace(u'.', u',');
    // A total of zero or less gives 0 % instead of a division. With total 11 and value 9 the share
    // is 81.818..., written "81,8 %".
    const double share = total > 0 ? slice.value * 100 / total : 0;
    return slice.label + u' ' + QString::number(share, 'f', 1).replace(u'.', u',') + QStringLiteral(" %");
}

} // namespace queries
