#pragma once
#include "fields.h"
#include "importlinks.h"
#include "importsource.h"

#include <QList>
#include <QString>
#include <QStringList>

class Connection;
class Progress;

// The text import: the records of a file added to a dossier as wines and
// bottle lines.
//
// Each record names its wine (the column linked to "Nom"): the dossier's
// wine of that name, as the database compares text, or a new one. Its wine
// values complete or replace the wine's; its bottle values and supplier make
// one new bottle line of that wine. Countries, regions, appellations,
// producers and suppliers are found by title or created; new values of the
// characteristics and of custom fields 1 to 10 join their value lists. An
// empty value never clears anything.
//
// A record that cannot be read whole (too few or too many values, a number,
// a year or a date that does not read, a text too long for its column) is
// a bad line: nothing of it is written, and it is reported with its line
// number and the reason. Every record is written inside a savepoint of one
// transaction: a database error stops the import there, keeping the
// records before it and nothing of the one that failed.
namespace exchange {

// Codes for the new wines whose record gives none: prefix, number, suffix,
// the number counting up from next (the window's automatic code options).
struct AutoCode {
    bool on = false;
    QString prefix;
    QString suffix;
    int next = 0;
};

struct ImportRequest {
    qint64 dossier = -1;
    QList<Link> links;
    AutoCode code;
    QString source;  // the imported file, named in the log
    QString logFile; // the report written at the end; none when empty
};

struct BadLine {
    int line = 0; // in the file; the header is line 1
    QString reason;
};

struct ImportResult {
    int lines = 0;          // records imported
    int winesCreated = 0;   // new wines
    int winesCompleted = 0; // wines of the dossier before the import that took values
    int bottleLines = 0;    // new bottle lines
    QList<BadLine> badLines;
    bool cancelled = false; // stopped from the progress window after a record
    QString error;          // why it could not start, or the database error that stopped it
    int stoppedAt = 0;      // the line a database error stopped it at, 0 for none
    QString logFile;        // the log written
    QString logError;       // why the log could not be written

    bool started() const { return stoppedAt > 0 || error.isEmpty(); }
};

// Why an import with these links cannot start (French), empty when it can:
// it needs a link for "Nom", and each link must name a field of the import
// catalogue and a column of the header.
QString checkLinks(const QList<Link> &links, const ImportTable &table, const FieldCatalogue &catalogue);

// Imports the records into request.dossier. A database error is no
// exception here: it ends the import and is reported in the result.
ImportResult importLines(Connection &c, const ImportTable &table, const ImportRequest &request, Progress &progress);

// The log of an import: beside the file, its name followed by ".log".
QString logFileFor(const QString &importFile);

// What an import did, in French, one line each: the counts, then each bad
// line, then what stopped it, then where the log went.
QStringList summary(const ImportResult &result);

// A new dossier of that name (its captions come with their defaults when
// first read); its id.
qint64 createDossier(Connection &c, const QString &name);

} // namespace exchange
