#pragma once
#include "selection.h"

#include <QByteArray>
#include <QString>

// Criteria files (".req"): the selection criteria as one record of 2945
// bytes, in Windows-1252, every text a length byte and its characters:
//     0     31 × (1 + 40)  field labels of lines 0-30
//     1271  31 × (1 + 40)  data texts
//     2542  31 × (1 + 5)   operators
//     2728  31 × (1 + 5)   links
//     2914  31 × 1         numeric flags (0 or 1)
// A line not in use has empty texts.
namespace search::reqfile {

constexpr int kRecordSize = 2945;
// "Fichier de requêtes|*.req" by default.
QString filter();

// The record of the criteria. Links are written as "ET" and "OU" whatever
// the language, so that any installation reads them back.
QByteArray record(const SelectionCriteria &criteria);
// The criteria of a record of at least kRecordSize bytes (the bytes after
// it are ignored); the lines in use run up to the first with empty data.
// False, with a French message, when a length byte passes its text's room.
bool parse(const QByteArray &record, SelectionCriteria &criteria, QString *error);

// Reads the file into criteria. On any failure (missing, unreadable, shorter
// than a record, malformed) criteria stay as they were and error says why.
bool load(const QString &path, SelectionCriteria &criteria, QString *error);
// Writes the record as the whole file, beside it first and then renamed
// over it, so a failed write leaves the former file. Refused, the file left
// alone, when a text holds a character Windows-1252 has not.
bool save(const QString &path, const SelectionCriteria &criteria, QString *error);

} // namespace search::reqfile
