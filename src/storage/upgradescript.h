#pragma once
#include <QString>
#include <QStringList>

// The language of the upgrade scripts (".maj"): one command per line, each
// line a test, an SQL statement or a conversion, recognised by its key word.
namespace upgradescript {

enum class Rule {
    None, // empty lines, END lines and anything else: ignored
    Comment,
    NotFieldType,
    NotFieldExists,
    FieldExists,
    NotTableExists,
    TableExists,
    TableEmpty,
    ConvertStatScript,
    ReplaceStringInStatScript,
    ConvertQueryScript,
    ReplaceStringInQueryScript,
    ExtractImageToJpeg,
    ExtractJpegImage,
    ResizeBitmapInDataBase,
    ConvertBitmapToJpegInDataBase,
    CompactDataBase,
    SqlExe
};

struct Command {
    Rule rule = Rule::None;
    QStringList args; // each at most 255 characters
    // ExtractImageToJpegCopy keeps the column; ResizeBitmapDataBaseInWhiteRect
    // frames the picture on a white bitmap of the full size.
    bool variant = false;

    bool isTest() const { return rule >= Rule::NotFieldType && rule <= Rule::TableEmpty; }
};

// The first rule, in the language's order, whose key word the line holds
// (case-sensitive, anywhere in the line; "NotFieldExists" is looked for
// before "FieldExists"), with its arguments.
Command parse(const QString &line);

// A line that closes a block: its first three characters, upper-cased, are "END".
bool endsBlock(const QString &line);

// The field-type name ("ftInteger", "ftWideString"...) a column of this
// declared type reports; primaryKey marks the row key (an auto-increment).
QString fieldTypeName(const QString &declaredType, bool primaryKey);
// Names outside the list of known field types count as "ftUnknown".
QString knownFieldTypeName(const QString &name);

} // namespace upgradescript
