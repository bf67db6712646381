/*
 * Turns one line of an upgrade script into a Command, and maps column types to the field-type
 * names used by the NotFieldType test. parse first checks for a // comment, then takes the rule of
 * the first key word from kKeyWords that the line contains. It extracts arguments with one of four
 * forms: TABLE.FIELD, a single parenthesised name, quoted arguments or a braced statement. Each
 * argument passes through between, which yields empty text for missing delimiters and cuts long
 * text to kArgumentLimit characters. endsBlock recognises the lines that close a skipped block.
 */
#include "upgradescript.h"

#include <QSet>

namespace upgradescript {
namespace {

constexpr int kArgumentLimit = 255;

// Text between two positions, empty when they are missing or out of order.
QString between(const QString &line, qsizetype from, qsizetype to)
{
    // Positions come from indexOf, so -1 from a missing delimiter, or a closing one found before
    // the opening, gives empty text; a longer argument is cut to 255 characters.
    if (from < 0 || to < from)
        return {};
    return line.mid(from, to - from).left(kArgumentLimit);
}

QString afterFirst(const QString &line, QChar open, QChar close)
{
    const qsizetype start = line.indexOf(open);
    if (start < 0)
        return {};
    // The close is searched after the open, so "TableExists(WINE)" gives WINE; with no close the
    // result is empty.
    return between(line, start + 1, line.indexOf(close, start + 1));
}

// TABLE.FIELD or TABLE.FIELD,ftTYPE between the parentheses.
QStringList fieldForm(const QString &line, bool typed)
{
    // Each delimiter is the first of its kind in the whole line. FieldExists(WINE.COLOR) gives
    // WINE and COLOR, and NotFieldType(WINE.COLOR,ftString) adds ftString. Without a "(" the table
    // starts at the line's start, since open + 1 is 0.
    const qsizetype open = line.indexOf(u'(');
    const qsizetype dot = line.indexOf(u'.');
    const qsizetype comma = line.indexOf(u',');
    const qsizetype close = line.indexOf(u')');
    const QString table = between(line, open + 1, dot);
    if (!typed)
        return {table, between(line, dot + 1, close)};
    return {table, between(line, dot + 1, comma), between(line, comma + 1, close)};
}

// 'A','B',... : quoted arguments separated by a comma without blanks. The
// quotes around the separators mark the ends, so that a comma or a
// parenthesis inside an argument stays in it.
QStringList quotedForm(const QString &line)
{
    const qsizetype open = line.indexOf(QStringLiteral("('"));
    // Without "('" or a later "')" there are no arguments at all.
    if (open < 0)
        return {};
    const qsizetype close = line.indexOf(QStringLiteral("')"), open + 1);
    if (close < 0)
        return {};
    QStringList out;
    qsizetype at = open + 2;
    while (true) {
        const qsizetype separator = line.indexOf(QStringLiteral("','"), at);
        // A separator at or after the closing quote ends the list, so
        // ReplaceStringInQueryScript('a,b','c') gives a,b and c.
        if (separator < 0 || separator >= close) {
            out << between(line, at, close);
            return out;
        }
        out << between(line, at, separator);
        at = separator + 3;
    }
}

// {STATEMENT}: up to the last brace, so that braces inside the statement's
// texts stay in it.
QString braceForm(const QString &line)
{
    const qsizetype open = line.indexOf(u'{');
    if (open < 0)
        return {};
    // SqlExe{UPDATE T SET A='{x}'} gives UPDATE T SET A='{x}'; with no '}' the statement is empty.
    return between(line, open + 1, line.lastIndexOf(u'}'));
}

// Pairs a key word with its rule for the ordered search in parse.
struct KeyWord {
    const char *word;
    Rule rule;
};

// The language's order: the first key word found decides.
constexpr KeyWord kKeyWords[] = {
    {"NotFieldType", Rule::NotFieldType},
    {"NotFieldExists", Rule::NotFieldExists},
    {"FieldExists", Rule::FieldExists},
    {"NotTableExists", Rule::NotTableExists},
    {"TableExists", Rule::TableExists},
    {"TableEmpty", Rule::TableEmpty},
    {"ConvertStatScript", Rule::ConvertStatScript},
    {"ReplaceStringInStatScript", Rule::ReplaceStringInStatScript},
    {"ConvertQueryScript", Rule::ConvertQueryScript},
    {"ReplaceStringInQueryScript", Rule::ReplaceStringInQueryScript},
    {"ExtractImageToJpeg", Rule::ExtractImageToJpeg},
    {"ExtractJpegImage", Rule::ExtractJpegImage},
    {"ResizeBitmapInDataBase", Rule::ResizeBitmapInDataBase},
    {"ConvertBitmapToJpegInDataBase", Rule::ConvertBitmapToJpegInDataBase},
    {"CompactDataBase", Rule::CompactDataBase},
    {"SqlExe", Rule::SqlExe},
};

} // namespace

Command parse(const QString &line)
{
    Command c;
    // Only a line whose first two characters are // is a comment; the rest of the line, leading
    // blanks included, is its text.
    if (line.startsWith(QStringLiteral("//"))) {
        c.rule = Rule::Comment;
        c.args << line.mid(2);
        return c;
    }
    // A plain substring test in table order, so longer key words that contain shorter ones come
    // first, as NotTableExists before TableExists; a line with none stays Rule::None with no
    // arguments.
    for (const KeyWord &k : kKeyWords) {
        if (line.contains(QLatin1String(k.word))) {
            c.rule = k.rule;
            break;
        }
    }
    switch (c.rule) {
    case Rule::None:
    case Rule::Comment:
    case Rule::ConvertQueryScript:
        break;
    case Rule::NotFieldType:
        c.args = fieldForm(line, true);
        break;
    case Rule::NotFieldExists:
    case Rule::FieldExists:
        c.args = fieldForm(line, false);
        break;
    case Rule::NotTableExists:
    case Rule::TableExists:
    case Rule::TableEmpty:
    case Rule::CompactDataBase:
        c.args << afterFirst(line, u'(', u')');
        break;
    case Rule::ConvertStatScript:
    case Rule::SqlExe:
        c.args << braceForm(line);
        break;
    case Rule::ExtractImageToJpeg:
        // The Copy form is looked for only once the rule is known, and it contains
        // ExtractImageToJpeg, so it lands here.
        c.variant = line.contains(QStringLiteral("ExtractImageToJpegCopy"));
        c.args = quotedForm(line);
        break;
    case Rule::ResizeBitmapInDataBase:
        // The white-rectangle form is recognised only on a line already classified as
        // ResizeBitmapInDataBase.
        c.variant = line.contains(QStringLiteral("ResizeBitmapDataBaseInWhiteRect"));
        c.args = quotedForm(line);
        break;
    case Rule::ReplaceStringInStatScript:
    case Rule::ReplaceStringInQueryScript:
    case Rule::ExtractJpegImage:
    case Rule::ConvertBitmapToJpegInDataBase:
        c.args = quotedForm(line);
        break;
    }
    return c;
}

bool endsBlock(const QString &line)
{
    // The three-character prefix is compared case-insensitively, so "End", "END;" and "endif" all
    // close a block; shorter lines never do.
    return line.left(3).toUpper() == u"END";
}

QString fieldTypeName(const QString &declaredType, bool primaryKey)
{
    // The names the data-access layer gave the cellar's column kinds.
    const QString t = declaredType.trimmed().toUpper();
    // Checks run in order on the trimmed, upper-cased type, so INT and INTEGER become ftAutoInc
    // for a primary-key column and ftInteger otherwise.
    if (t.startsWith(u"INT") || t == u"COUNTER" || t == u"LONG")
        return primaryKey ? QStringLiteral("ftAutoInc") : QStringLiteral("ftInteger");
    if (t == u"SMALLINT" || t == u"SHORT")
        return QStringLiteral("ftSmallint");
    if (t == u"BYTE" || t == u"TINYINT")
        return QStringLiteral("ftWord");
    // TEXT with a length, such as TEXT(50), is a wide string, while bare TEXT reaches the memo
    // check below.
    if (t.startsWith(u"VARCHAR") || t.startsWith(u"CHAR") || t.startsWith(u"NVARCHAR") || t.startsWith(u"TEXT("))
        return QStringLiteral("ftWideString");
    if (t == u"LONGTEXT" || t == u"MEMO" || t == u"TEXT" || t == u"CLOB")
        return QStringLiteral("ftWideMemo");
    if (t == u"DOUBLE" || t == u"FLOAT" || t == u"REAL")
        return QStringLiteral("ftFloat");
    if (t == u"CURRENCY" || t == u"MONEY" || t.startsWith(u"NUMERIC") || t.startsWith(u"DECIMAL"))
        return QStringLiteral("ftBCD");
    if (t == u"BOOLEAN" || t == u"BIT" || t == u"YESNO")
        return QStringLiteral("ftBoolean");
    // Prefix tests catch DATETIME, TIMESTAMP and similar; types matched by no test give ftUnknown.
    if (t.startsWith(u"DATE") || t.startsWith(u"TIME"))
        return QStringLiteral("ftDateTime");
    if (t == u"BLOB" || t == u"LONGBINARY" || t == u"IMAGE" || t == u"OLEOBJECT")
        return QStringLiteral("ftBlob");
    if (t == u"GUID")
        return QStringLiteral("ftGuid");
    return QStringLiteral("ftUnknown");
}

QString knownFieldTypeName(const QString &name)
{
    static const QSet<QString> known = {
        QStringLiteral("ftUnknown"),     QStringLiteral("ftString"),     QStringLiteral("ftSmallint"),
        QStringLiteral("ftInteger"),     QStringLiteral("ftWord"),       QStringLiteral("ftBoolean"),
        QStringLiteral("ftFloat"),       QStringLiteral("ftCurrency"),   QStringLiteral("ftBCD"),
        QStringLiteral("ftDate"),        QStringLiteral("ftTime"),       QStringLiteral("ftDateTime"),
        QStringLiteral("ftBytes"),       QStringLiteral("ftVarBytes"),   QStringLiteral("ftAutoInc"),
        QStringLiteral("ftBlob"),        QStringLiteral("ftMemo"),       QStringLiteral("ftGraphic"),
        QStringLiteral("ftFmtMemo"),     QStringLiteral("ftParadoxOle"), QStringLiteral("ftDBaseOle"),
        QStringLiteral("ftTypedBinary"), QStringLiteral("ftCursor"),     QStringLiteral("ftFixedChar"),
        QStringLiteral("ftWideString"),  QStringLiteral("ftLargeInt"),   QStringLiteral("ftADT"),
        QStringLiteral("ftArray"),       QStringLiteral("ftReference"),  QStringLiteral("ftDataSet"),
        QStringLiteral("ftOraBlob"),     QStringLiteral("ftOraClob"),    QStringLiteral("ftVariant"),
        QStringLiteral("ftInterface"),   QStringLiteral("ftIDispatch"),  QStringLiteral("ftGuid"),
        QStringLiteral("ftWideMemo")};
    // Membership is exact and case-sensitive: ftString is kept, ftstring becomes ftUnknown.
    return known.contains(name) ? name : QStringLiteral("ftUnknown");
}

} // namespace upgradescript
