/*
 * Turns the bytes of an import file into text, and the text into a header and its records.
 * decodeImportText picks UTF-16 from a byte-order mark. Otherwise it refuses bytes that look
 * binary, tries strict UTF-8 and falls back to Windows-1252; readImportText adds the size limit
 * and the file name to its errors. guessSeparator judges the first non-blank line. readTable runs
 * one Scanner pass over the whole text with that separator, takes the first non-blank record as
 * the header, then lets repair rejoin the records a line break cut.
 */
#include "importsource.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace exchange {
namespace {

// Larger files are refused rather than read whole into memory.
constexpr qint64 kMaxFileBytes = 256LL << 20;

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Control characters that text files do not hold; one NUL, or more than one
// byte in a hundred of the others, and the file is not text.
bool looksBinary(const QByteArray &bytes)
{
    qsizetype controls = 0;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0)
            return true;
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x0B && b != 0x1A)
            ++controls;
    }
    // Integer form of the one-in-a-hundred rule: 1000 bytes with 10 counted controls give 1000 >
    // 1000, false, and with 11 give 1100, true. Empty input is not binary here and is refused
    // later as empty.
    return controls * 100 > bytes.size();
}

// Reads records one after the other from the text.
class Scanner
{
public:
    Scanner(const QString &text, const QString &separator)
        : m_t(text)
        , m_sep(separator)
    {
    }

    // Returns false only once the whole text is read, so a text ending in a line break yields no
    // empty last record. An empty line yields one empty value, which readTable drops as blank;
    // r.line is taken before reading, so it is the line the record starts on.
    bool next(Record &r)
    {
        if (m_pos >= m_t.size())
            return false;
        r.line = m_line;
        r.values.clear();
        for (;;) {
            // With an empty separator atSeparator is always false, so the loop ends after one
            // field and each line stays whole.
            r.values << field();
            if (!atSeparator(m_pos))
                break;
            m_pos += m_sep.size();
        }
        r.lineEnd = lineBreak();
        return true;
    }

private:
    bool atSeparator(qsizetype i) const
    {
        return !m_sep.isEmpty() && i < m_t.size() && m_t[i] == m_sep[0] && QStringView(m_t).sliced(i).startsWith(m_sep);
    }

    QString field()
    {
        // A failed quoted() leaves m_pos where it was, so the same characters are then read as an
        // unquoted value.
        if (m_pos < m_t.size() && m_t[m_pos] == u'"')
            if (auto value = quoted())
                return *value;
        qsizetype end = m_pos;
        while (end < m_t.size() && !isBreak(m_t[end]) && !atSeparator(end))
            ++end;
        QStringView value = QStringView(m_t).sliced(m_pos, end - m_pos);
        m_pos = end;
        // Only one double quote comes off each end, each by itself: the value "abc gives abc, and
        // say "hi" gives say "hi.
        if (value.startsWith(u'"'))
            value = value.sliced(1);
        if (value.endsWith(u'"'))
            value.chop(1);
        return value.toString();
    }

    // A value between double quotes, its doubled quotes made single; nothing
    // when the closing quote is missing or something other than a separator
    // or a line break follows it: the value is then read as it stands.
    std::optional<QString> quoted()
    {
        QString out;
        int breaks = 0;
        qsizetype from = m_pos + 1;
        for (qsizetype i = from; i < m_t.size(); ++i) {
            const QChar c = m_t[i];
            if (c == u'"') {
                if (i + 1 < m_t.size() && m_t[i + 1] == u'"') {
                    out += QStringView(m_t).sliced(from, i + 1 - from);
                    // i moves onto the second quote of the pair and from just past it, so the text
                    // "a""b" gives a"b.
                    from = ++i + 1;
                    continue;
                }
                const qsizetype after = i + 1;
                // A closing quote followed by anything but a separator, a line break or the end,
                // as in "ab"c, makes the whole value read unquoted.
                if (after < m_t.size() && !isBreak(m_t[after]) && !atSeparator(after))
                    return std::nullopt;
                out += QStringView(m_t).sliced(from, i - from);
                m_pos = after;
                m_line += breaks;
                return out;
            }
            // A CR counts only when no LF follows it, so CR LF counts as one break; the breaks
            // reach m_line only when the value is accepted.
            if (c == u'\n' || (c == u'\r' && (i + 1 >= m_t.size() || m_t[i + 1] != u'\n')))
                ++breaks;
        }
        return std::nullopt;
    }

    QString lineBreak()
    {
        if (m_pos >= m_t.size())
            return {};
        // m_pos is here on a line break or at the end: next stops only where no separator follows
        // a field, and a field stops only at a break, a separator or the end. At the end the line
        // number is left alone.
        ++m_line;
        if (m_t[m_pos] == u'\r' && m_pos + 1 < m_t.size() && m_t[m_pos + 1] == u'\n') {
            m_pos += 2;
            return QStringLiteral("\r\n");
        }
        return QString(m_t[m_pos++]);
    }

    // A reference: the text given to the constructor must outlive the Scanner.
    const QString &m_t;
    const QString m_sep;
    qsizetype m_pos = 0;
    int m_line = 1;
};

bool isBlank(const Record &r)
{
    return r.values.size() == 1 && r.values[0].trimmed().isEmpty();
}

// Joins the records a line break cut: while a record has fewer values than
// the header and the next one brings it no further than the header's count,
// the next one's first value continues its last, after the line break.
int repair(QList<Record> &records, int count)
{
    int repaired = 0;
    QList<Record> out;
    out.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        Record r = std::move(records[i]);
        bool joined = false;
        // With a header count of 3, {a, b} followed by {c, d} holds 2 + 2 - 1 = 3 values together,
        // the next record's first value merging into the last, so it becomes {a, b, then a line
        // break and c, d}. {a} followed by {b} and {c} joins twice into one value.
        while (r.values.size() < count && i + 1 < records.size() && r.values.size() + records[i + 1].values.size() - 1 <= count) {
            Record &next = records[++i];
            r.values.last() += r.lineEnd + next.values.first();
            r.values += next.values.mid(1);
            r.lineEnd = next.lineEnd;
            joined = true;
        }
        repaired += joined ? 1 : 0;
        out << std::move(r);
    }
    records = std::move(out);
    return repaired;
}

} // namespace

std::optional<ImportText> decodeImportText(const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    ImportText out;
    // With a UTF-16 byte-order mark looksBinary is not used: UTF-16 text holds zero bytes, which
    // looksBinary always calls binary.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        out.text = utf16(bytes.sliced(2));
        out.encoding = QStringLiteral("UTF-16");
        if (utf16.hasError() || out.text.contains(QChar(0)))
            return fail(QStringLiteral("Le fichier n'est pas un fichier texte lisible."));
    } else {
        if (looksBinary(bytes))
            return fail(QStringLiteral("Le fichier n'est pas un fichier texte (un classeur de tableur s'enregistre d'abord "
                                       "au format CSV ou texte)."));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out.text = utf8(bytes);
        out.encoding = QStringLiteral("UTF-8");
        // Any invalid UTF-8 sequence makes the whole file be read again as Windows-1252.
        if (utf8.hasError()) {
            out.text = codepage::fromWindows1252(bytes);
            out.encoding = QStringLiteral("Windows-1252");
        }
    }
    if (out.text.trimmed().isEmpty())
        return fail(QStringLiteral("Le fichier est vide."));
    return out;
}

std::optional<ImportText> readImportText(const QString &path, QString *error)
{
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Impossible de lire le fichier « %1 » : %2.").arg(shown, file.errorString());
        return std::nullopt;
    }
    // The size is checked before reading, so a larger file is never loaded; the message gives the
    // limit in megabytes, kMaxFileBytes >> 20 = 256.
    if (file.size() > kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("Le fichier « %1 » est trop grand pour être importé (plus de %2 Mo).")
                         .arg(shown)
                         .arg(kMaxFileBytes >> 20);
        return std::nullopt;
    }
    QString why;
    auto text = decodeImportText(file.readAll(), &why);
    if (!text && error)
        *error = QStringLiteral("« %1 » : %2").arg(shown, why);
    return text;
}

QStringList textLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString guessSeparator(const QString &text)
{
    const QChar candidates[] = {u'\t', u';', u',', u'|'};
    int counts[4] = {};
    bool quoted = false;
    bool started = false;
    for (const QChar c : text) {
        if (isBreak(c) && !quoted) {
            if (started)
                break; // the end of the first line that holds something
            continue;
        }
        started = started || !c.isSpace();
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted)
            for (int i = 0; i < 4; ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
    }
    int best = 0;
    // Strict comparison keeps the earlier candidate on a tie, so the order decides: tab,
    // semicolon, comma, bar. For a;b,c;d the counts are 0, 2, 1, 0 and the semicolon wins.
    for (int i = 1; i < 4; ++i)
        if (counts[i] > counts[best])
            best = i;
    return QString(candidates[best]);
}

ImportTable readTable(const QString &text, const QString &separator)
{
    ImportTable table;
    Scanner scanner(text, separator);
    Record r;
    bool header = true;
    while (scanner.next(r)) {
        if (isBlank(r))
            continue;
        // headerValues is taken before trailing empty names are dropped, so the header a;b;; gives
        // headerValues 4 and the names a and b.
        if (header) {
            for (QString &name : r.values)
                name = name.trimmed();
            table.headerValues = int(r.values.size());
            while (!r.values.isEmpty() && r.values.last().isEmpty())
                r.values.removeLast();
            table.header = r.values;
            header = false;
            continue;
        }
        table.records << r;
    }
    // Every record holds at least one value, so with fewer than two header values no record is
    // short and there is nothing to join.
    if (table.headerValues >= 2)
        table.repaired = repair(table.records, table.headerValues);
    return table;
}

} // namespace exchange
