#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The database schema the program is built for: the statements that create
// it (those the template database is made from) and the checks that tell
// whether a database file from elsewhere holds it.
namespace schema {

struct Table {
    QString name;
    QStringList columns;
};

// CREATE TABLE and CREATE INDEX statements of the current schema.
QString createStatements();
// Its tables with their columns, in the order they are created.
const QList<Table> &tables();

// What keeps the database on c from being one the program can take in,
// one French line each; empty when nothing does. Checked: the engine's
// integrity check, the version (not newer than the program's), every table
// and column of the schema, and no trigger, view or index of its own.
QStringList problems(Connection &c, const QString &programVersion);
// The same without the tables and columns: what an older database must
// pass before the upgrade scripts bring its tables up to date.
QStringList problemsBeforeUpgrade(Connection &c, const QString &programVersion);

// The checks of problems() to run, chosen: the engine's integrity check
// (the slow one) and the tables and columns.
enum Check : unsigned { Integrity = 1, Tables = 2 };
QStringList problems(Connection &c, const QString &programVersion, unsigned checks);
// How many integrity checks the functions above have run in this process.
int integrityChecksRun();

} // namespace schema
