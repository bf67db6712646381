/*
 * Writes values and rows as tab-separated lines on standard output. cellText turns each QVariant
 * into one cell, and printRows applies it to every cell under a header of column names.
 */
#include "tsv.h"

#include "platform/dates.h"

#include <QDateTime>
#include <cstdio>

namespace tsv {
namespace {

QString number(double d)
{
    // Ten decimals, then trailing zeros and a bare point are dropped: 2.5 prints "2.5" and 3.0
    // prints "3". A tiny negative such as -1e-11 would read "-0" and prints "0".
    QString s = QString::number(d, 'f', 10);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s == u"-0" ? QStringLiteral("0") : s;
}

} // namespace

void printLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

QString cellText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dates::text(v.toDate());
    case QMetaType::QDateTime:
        // A date and time prints its date, a space, then hh:mm:ss.
        return dates::text(v.toDateTime().date()) + u' ' + v.toDateTime().time().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return number(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        // Binary values print only their size in bytes.
        return QStringLiteral("<%1 octets>").arg(v.toByteArray().size());
    default: {
        QString s = v.toString();
        // Tabs and line breaks are written as two-character escapes, so a value can neither split
        // a cell nor start a new row.
        s.replace(u'\t', QStringLiteral("\\t")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
        return s;
    }
    }
}

void printRows(const ResultSet &rows)
{
    printLine(rows.names.join(u'\t'));
    QStringList cells;
    for (int r = 0; r < rows.rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << cellText(rows.at(r, c));
        printLine(cells.join(u'\t'));
    }
}

} // namespace tsv
