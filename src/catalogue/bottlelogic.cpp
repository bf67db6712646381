/*
 * Converts the text of bottle entry fields to database values and back, and records a bottle's
 * purchase as a row in the Historic dataset, copying fields from the current Bottle row.
 */
#include "bottlelogic.h"

#include "platform/dates.h"
#include "storage/datamodule.h"

#include <QDate>

namespace bottle {

bool quantityAccepted(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are ignored. Zero and non-numbers are rejected, but negative quantities
    // are accepted.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n != 0;
}

QVariant wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    // Text that does not parse, including empty text, gives a null QVariant.
    return ok ? QVariant(n) : QVariant();
}

QVariant amount(const QString &text)
{
    QString t = text.trimmed();
    // The decimal comma becomes a dot, so "12,50" parses as 12.5.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

QVariant date(const QString &text)
{
    const auto d = dates::parse(text);
    return d ? QVariant(*d) : QVariant();
}

QString amountText(const QVariant &value)
{
    // Null and empty values give empty text. Anything else is shown with two decimals: 12.5 gives
    // "12.50".
    if (value.isNull() || value.toString().isEmpty())
        return {};
    return QString::number(value.toDouble(), 'f', 2);
}

QString dateText(const QVariant &value)
{
    if (value.isNull())
        return {};
    QDate d = value.toDate();
    // If the value does not convert to a date, its first 10 characters are read as ISO yyyy-MM-dd,
    // which also handles text that carries a time after the date.
    if (!d.isValid())
        d = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return dates::text(d);
}

bool periodAccepted(const QString &from, const QString &to)
{
    const auto a = dates::parse(from), b = dates::parse(to);
    // Both dates must parse, and a period of a single day (from equal to to) is accepted.
    return a && b && *a <= *b;
}

qint64 writeEntryMovement(TDataModule1 &data)
{
    Dataset &line = data.Bottle;
    // The supplier's title is looked up by the bottle's Id_PurchaseCompagny; a null id becomes -1.
    const QString supplier =
        data.ADOConnection1
            .scalar(QStringLiteral("SELECT Title FROM Compagny WHERE Id=") + QString::number(line.integer(QStringLiteral("Id_PurchaseCompagny"), -1)))
            .toString();
    Dataset &h = data.Historic;
    const bool wasOpen = h.isOpen();
    // Historic is opened only if it was closed, and closed again afterwards, so its state is left
    // as it was found.
    if (!wasOpen)
        h.open();
    h.append();
    h.setValue(QStringLiteral("Id_Wine"), line.value(QStringLiteral("Id_Wine")));
    h.setValue(QStringLiteral("Id_Bottle"), line.value(QStringLiteral("Id")));
    h.setValue(QStringLiteral("ActionType"), 1);
    h.setValue(QStringLiteral("ActionDate"), QDate::currentDate());
    for (const char *f : {"Code", "Reference", "Format", "Quantity", "PurchasePrice", "PurchaseValue"})
        h.setValue(QLatin1String(f), line.value(QLatin1String(f)));
    // Vintage and PurchaseDate are copied only when set, so a null is never written over the new
    // row's defaults.
    for (const char *f : {"Vintage", "PurchaseDate"})
        if (!line.isNull(QLatin1String(f)))
            h.setValue(QLatin1String(f), line.value(QLatin1String(f)));
    h.setValue(QStringLiteral("PurchaseCompagny"), supplier);
    for (const char *f : {"Event", "Appreciation", "Guest", "Dish", "Remark"})
        h.setValue(QLatin1String(f), QString());
    h.post();
    // The Id is read after post, which is when the new row has been written.
    const qint64 id = h.integer(QStringLiteral("Id"));
    if (!wasOpen)
        h.close();
    return id;
}

} // namespace bottle
