#pragma once
#include "fields.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Connection;
class Progress;

// The text export: the wine-and-bottle lines of a dossier written to a
// delimited text file, and the export scripts (".xpt") that keep a list of
// fields.
//
// The file is Windows-1252 without byte-order mark, every line ended by CR
// LF: a header of the labels joined by the separator, then one line per
// bottle line (a wine without any gives one line with empty bottle fields),
// in the order the database returns them. Values are never quoted: a value
// holding the separator or a line break is written as it is. Numbers are
// written in plain general notation with the program's decimal separator
// and no thousands separator, dates as dd/mm/yyyy (and hh:mm:ss when a time
// is kept), text as stored.
namespace exchange {

// "WHERE WINE.Id>-1 AND WINE.Id_File=" + dossier: every line of the dossier.
QString exportWhere(qint64 dossier);

// The statement of an export: "SELECT", the column text of each label (the
// last label's first), "WINE.Id as [WineId]", the wine-and-bottle join, the
// where line. Labels outside the catalogue are left out.
QStringList exportStatement(const FieldCatalogue &catalogue, const QStringList &labels, const QString &where);

// The decimal separator the program writes: its locale's (French, so a
// comma), unless the field separator holds that character, when the other
// of comma and point is taken so that the file can still be read back.
QString decimalSeparator(const QString &fieldSeparator);

// A value as the export writes it; decimal is the decimal separator.
QString exportText(const QVariant &value, const QString &decimal);

struct ExportRequest {
    QStringList labels; // in export order
    QString separator = QStringLiteral("\t");
    QString where; // exportWhere(), or a selection WHERE clause
    QString fileName;
};

struct ExportResult {
    qint64 rows = 0;                 // lines written after the header
    qint64 unwritableCharacters = 0; // characters Windows-1252 has not, written as "?"
    bool cancelled = false;          // stopped from the progress window: no file written
    QString error;                   // French: why the file could not be written
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Writes the export file: beside the target first, then renamed over it,
// so that a failure never leaves a half file under its name. No row: no
// file at all (an existing one is left as it was). A database error throws
// DbError; a file that cannot be written sets error.
ExportResult exportRows(Connection &c, const FieldCatalogue &catalogue, const ExportRequest &request, Progress &progress);

// Export scripts: one label a line, CR LF, Windows-1252.
QString scriptFilter(); // "Script d'exportation|*.xpt"
QString exportFilter(); // "Fichier texte (TXT)|*.txt;|Fichier texte (CSV)|*.csv;"
// A filter written "description|patterns|..." (patterns joined by ";") as
// the file dialogs take it: "description (*.a *.b);;...".
QString dialogFilter(const QString &filter);

struct Script {
    QStringList labels;  // in file order, as the catalogue now names them, each once
    QStringList unknown; // lines that name no field
};
// Reads a script; nothing, with error set, when the file cannot be read or
// names no field of the catalogue.
std::optional<Script> loadScript(const QString &path, const FieldCatalogue &catalogue, QString *error);
// Writes the labels in order, replacing the file; false with error set.
bool saveScript(const QString &path, const QStringList &labels, QString *error);

} // namespace exchange
