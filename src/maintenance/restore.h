#pragma once
#include <QString>
#include <QStringList>

class Progress;
class TDataModule1;

namespace maintenance {

// Why an archive cannot be restored, one French line each; empty when it
// can. Read from the archive's own listing before anything is extracted:
// a Cabinet file, one database, sizes that fit the disk and a sane multiple
// of the archive's own size.
QStringList archiveProblems(const QString &archive, const QString &dataFolder);

// Puts back the database and pictures of an archive. Everything is first
// extracted beside the data and the database checked (integrity, every
// table and column of the schema, no trigger or view, not from a newer
// version); only then are the pictures switched and the database put in
// place, last, by one rename. Any failure puts the old state back. False,
// with the user told why, when nothing was restored.
// A database of an older version is first brought up to date by the
// shipped upgrade script, logged in userData's Maj.Log (by default the
// folder above the data folder).
bool restoreFrom(TDataModule1 &data, const QString &archive, Progress &progress, const QString &userData = {});

// Settles a restore that was killed, from its work folder in the data
// folder: undone when the database was not yet in place, finished when it
// was. Returns what the user is to be told.
QString settleInterruptedRestore(const QString &staging, const QString &dataFolder);

} // namespace maintenance
