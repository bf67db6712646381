#pragma once
#include <QList>
#include <QString>

struct ResultSet;

// A row offered by its title in a pick list, with the Id it stands for.
struct Named {
    qint64 id = -1;
    QString title;
    bool operator==(const Named &) const = default;
};

// The rows of rs, read from its id and title columns.
QList<Named> namedRows(const ResultSet &rs, const QString &idField, const QString &titleField);

// The title of the row with that id in rows; empty when none has it (the
// empty entry of a pick list is -1).
QString titleOf(const QList<Named> &rows, qint64 id);
