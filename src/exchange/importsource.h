#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The text file an import reads: its characters, its lines and its records.
//
// Accepted: a header line naming the columns, then one record per line, the
// values joined by the separator; lines end with CR LF, LF or CR. Files are
// UTF-8 (with or without byte-order mark), UTF-16 with its byte-order mark,
// or else Windows-1252. A value may be quoted as spreadsheets write it
// (RFC 4180): between double quotes, quotes doubled inside, separators and
// line breaks kept. A value that is not quoted that way loses one leading
// and one trailing double quote, each by itself, as earlier versions did.
namespace exchange {

struct ImportText {
    QString text;     // decoded, without byte-order mark
    QString encoding; // "UTF-8", "UTF-16" or "Windows-1252"
};

// Reads and decodes the file; nothing, with a French error, when it cannot
// be read, is empty or is not text (a spreadsheet's own file, a picture).
std::optional<ImportText> readImportText(const QString &path, QString *error);
std::optional<ImportText> decodeImportText(const QByteArray &bytes, QString *error);

// The lines of the text as they stand in the file.
QStringList textLines(const QString &text);

// The separator the first line most likely uses, outside quotes: tab,
// semicolon, comma or vertical bar, the most frequent; tab when none.
QString guessSeparator(const QString &text);

struct Record {
    int line = 0; // the file line it starts on; the header is line 1
    QStringList values;
    QString lineEnd; // the line break after it, empty at the end of the file
};

struct ImportTable {
    QStringList header;    // column names; empty names at the end left out
    int headerValues = 0;  // values of the header line, empty ones included
    QList<Record> records; // data records, blank lines left out
    int repaired = 0;      // records rebuilt from lines a line break had cut
};

// Cuts the text into the header and the records. A record cut by a line
// break inside an unquoted value (text written by the export) is rebuilt
// when the lines that follow it complete it to the header's count, its
// line break kept. An empty separator leaves each line whole.
ImportTable readTable(const QString &text, const QString &separator);

} // namespace exchange
