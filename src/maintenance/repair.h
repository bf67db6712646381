#pragma once
#include <QList>
#include <QString>

namespace maintenance {

struct TableSalvage {
    QString table;
    qint64 recovered = 0;
    qint64 lost = 0; // rows that could not be read (an estimate when the table cannot even be counted)
};

// What a repair did, for the user.
struct RepairReport {
    bool repaired = false;
    QString keptAs; // where the damaged file was kept
    QList<TableSalvage> tables;
    qint64 lost() const;
    // French, one line per table that had rows.
    QString text() const;
};

// Rebuilds a damaged database into destination (a new file): the current
// schema, then each table's rows copied in ranges of rowids; a range that
// cannot be read is split until only its unreadable rows are left out. The
// version record and the counters that give new rows their ids are kept.
// Throws DbError when not even the list of tables can be read.
RepairReport salvageInto(const QString &damaged, const QString &destination);

// The dated name the damaged file is kept under, beside it:
// TONNEL.MDB -> TONNEL_ENDOMMAGEE_05_03_2026_09_07_44.MDB (a free one).
QString damagedName(const QString &file);

} // namespace maintenance
