#include "bottles.h"

#include "platform/dates.h"

#include <QDate>

namespace bottle {

bool quantityAccepted(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n != 0;
}

QVariant wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

QVariant amount(const QString &text)
{
    QString t = text.trimmed();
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
    if (value.isNull() || value.toString().isEmpty())
        return {};
    return QString::number(value.toDouble(), 'f', 2);
}

QString dateText(const QVariant &value)
{
    if (value.isNull())
        return {};
    QDate d = value.toDate();
    if (!d.isValid())
        d = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return dates::text(d);
}

bool periodAccepted(const QString &from, const QString &to)
{
    const auto a = dates::parse(from), b = dates::parse(to);
    return a && b && *a <= *b;
}
} // namespace bottle
