/*
 * Reads the language files once, on first use after setBaseName, into a Loaded cache: their raw
 * lines, their keyed values per file, and a phrase table of exact entries and "%n" patterns.
 * lookup reads the keyed values, windowTexts walks a section's raw lines, and translated runs any
 * shown text through the phrase table. translated memoises every answer, found or not. A pattern's
 * captured holes go through translated again, reusing the same cache. setBaseName drops the cache,
 * so the next call reads the new files.
 */
#include "language.h"

#include "platform/codepage.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

namespace texts {
namespace {

// "{CR}" is the files' line-break marker, replaced in keys, values and defaults alike.
QString withBreaks(QString text)
{
    return text.replace(QStringLiteral("{CR}"), QStringLiteral("\n"));
}

// The bytes go through codepage::decode, and CRLF becomes LF before the split, so a lone CR stays
// inside its line. A file that exists but cannot be opened yields no lines and still adds an empty
// entry to keys and files.
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = codepage::decode(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

// A bracketed line holding "=" is not a header; "[a=b]" is read as key "[a" with value "b]".
bool isHeader(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']') && !t.contains(u'=');
}

// A phrase whose French side holds "%n": literal pieces between the holes.
struct Pattern {
    QStringList pieces; // one more than holes
    QList<int> holes;   // 1..9
    QString value;
    qsizetype literal = 0; // characters of the pieces: the most specific pattern wins
};

// Walks the French key once: "%" followed by 1–9 closes the current piece and records the digit,
// while "%0" or a lone "%" stays literal. For example "Fichier %1 introuvable" gives pieces
// "Fichier " and " introuvable", holes {1}, literal 8 + 12 = 20.
Pattern patternOf(const QString &key, const QString &value)
{
    Pattern p;
    p.value = value;
    QString piece;
    for (qsizetype i = 0; i < key.size(); ++i) {
        // The bound check keeps a "%" at the very end of the key literal.
        if (key[i] == u'%' && i + 1 < key.size() && key[i + 1] >= u'1' && key[i + 1] <= u'9') {
            p.pieces << piece;
            p.holes << key[i + 1].digitValue();
            piece.clear();
            ++i;
        } else {
            piece += key[i];
        }
    }
    p.pieces << piece;
    for (const QString &s : std::as_const(p.pieces))
        p.literal += s.size();
    return p;
}

// The same test as patternOf; only keys with at least one hole become patterns.
bool hasSlot(const QString &key)
{
    for (qsizetype i = 0; i + 1 < key.size(); ++i)
        if (key[i] == u'%' && key[i + 1] >= u'1' && key[i + 1] <= u'9')
            return true;
    return false;
}

// The value with its "%n" replaced by what text holds in their place, each
// through the phrase table too (a message made of translated pieces).
std::optional<QString> matchPattern(const Pattern &p, const QString &text)
{
    // The first and last pieces anchor the text at both ends. Each middle piece is searched left
    // to right from pos, so a hole takes the text up to that piece's first occurrence.
    const QString &first = p.pieces.first();
    const QString &last = p.pieces.last();
    // The size test keeps the first and last pieces from overlapping in a short text.
    if (text.size() < first.size() + last.size() || !text.startsWith(first) || !text.endsWith(last))
        return std::nullopt;
    const qsizetype end = text.size() - last.size();
    qsizetype pos = first.size();
    // Indexed by hole digit, with slot 0 unused. A digit that the value uses but the key lacks
    // stays empty, and translated returns an empty text as it is.
    QString found[10];
    // Two holes side by side leave an empty middle piece, which indexOf finds at pos itself, so
    // the first of the two captures nothing.
    for (qsizetype i = 1; i < p.pieces.size(); ++i) {
        qsizetype next = end;
        if (i + 1 < p.pieces.size()) {
            next = text.indexOf(p.pieces[i], pos);
            // A middle piece found only inside the trailing piece's span does not fit.
            if (next < 0 || next > end)
                return std::nullopt;
        }
        // For the last hole next is end, so it takes everything up to the trailing piece.
        found[p.holes[i - 1]] = text.mid(pos, next - pos);
        pos = next + (i + 1 < p.pieces.size() ? p.pieces[i].size() : 0);
    }
    // pos passes end when a middle piece runs into the trailing piece.
    if (pos > end)
        return std::nullopt;
    QString out;
    const QString &v = p.value;
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'%' && i + 1 < v.size() && v[i + 1] >= u'1' && v[i + 1] <= u'9') {
            // Each capture goes through translated too, so a known word inside a message also
            // comes out in English; the memo keeps repeated captures cheap.
            out += translated(found[v[i + 1].digitValue()]);
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}

// The language files as read once: their lines (for the window sections),
// their keyed values and the phrase table.
struct Loaded {
    QList<QStringList> files;            // ".ssl" then ".csl", those that exist
    QList<QHash<QString, QString>> keys; // per file: lower "section\nkey" -> value
    // French side to English side; the first entry met for a French text wins, across files too.
    QHash<QString, QString> phrases;
    // Sorted by literal, longest first, once all files are read.
    QList<Pattern> patterns;
    QHash<QString, QString> memo; // what translated() answered
    QString missing;              // TONNEL_UNTRANSLATED: where texts without English are noted
    QSet<QString> english;        // the English sides, not noted as missing
};

// A maintainer's aid: the texts shown that the phrase table lacks, one a line.
void noteMissing(const Loaded &l, const QString &text)
{
    // Nothing is noted without the environment file, for texts with no two letters in a row
    // (digits and underscore excluded), or for a text that is already an English side of the
    // table.
    if (l.missing.isEmpty() || !text.contains(QRegularExpression(QStringLiteral("[^\\W\\d_]{2}")))
        || l.english.contains(QString(text).remove(u'&').trimmed()))
        return;
    // Opened in Append mode for each text, so notes collect across runs. Line breaks go back to
    // "{CR}", keeping one text per line.
    QFile f(l.missing);
    if (f.open(QIODevice::Append))
        f.write(QString(text).replace(u'\n', QLatin1String("{CR}")).toUtf8() + '\n');
}

void readFile(Loaded &l, const QStringList &lines)
{
    QHash<QString, QString> keyed;
    QString section;
    // A section counts as phrases when its lowered name starts with "phrases", so the header's
    // case does not matter.
    bool phrases = false;
    for (const QString &line : lines) {
        if (isHeader(line)) {
            // Trimmed inside the brackets and lowered, to meet lookup's lowered "section\nkey".
            section = line.trimmed().mid(1).chopped(1).trimmed().toLower();
            phrases = section.startsWith(QLatin1String("phrases"));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq <= 0 drops lines without "=" and lines starting with it. A ";" marks a comment only
        // in the first column.
        if (eq <= 0 || line.startsWith(u';'))
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (!phrases) {
            const QString name = section + u'\n' + key.toLower();
            if (!keyed.contains(name)) // the first one counts
                keyed.insert(name, value);
            continue;
        }
        // "{EQ}" is restored only in the French side, since the line's first "=" is what splits
        // French from English.
        const QString french = withBreaks(key).replace(QStringLiteral("{EQ}"), QStringLiteral("="));
        // An empty English side is skipped, and the ".ssl" file's entry wins over a later file's
        // entry for the same French.
        if (value.isEmpty() || l.phrases.contains(french))
            continue;
        l.phrases.insert(french, withBreaks(value));
        // Kept without "&" and trimmed, the form noteMissing compares against.
        l.english.insert(withBreaks(value).remove(u'&').trimmed());
        if (hasSlot(french))
            l.patterns << patternOf(french, withBreaks(value));
    }
    // keys and files each get one entry per file read, in the same order, so their indexes match.
    l.keys << keyed;
    l.files << lines;
}

// Empty until setBaseName; while empty, no file is read and every function returns its input.
QString &base()
{
    static QString name;
    return name;
}

std::unique_ptr<Loaded> &cache()
{
    static std::unique_ptr<Loaded> loaded;
    return loaded;
}

// Built on the first need after setBaseName. ".ssl" is read before ".csl", and a missing file is
// skipped.
Loaded &loaded()
{
    std::unique_ptr<Loaded> &l = cache();
    if (!l) {
        l = std::make_unique<Loaded>();
        // Read once per load; setBaseName makes the next load read it again.
        l->missing = qEnvironmentVariable("TONNEL_UNTRANSLATED");
        for (const char *ext : {".ssl", ".csl"}) {
            const QString path = base() + QLatin1String(ext);
            if (QFile::exists(path))
                readFile(*l, fileLines(path));
        }
        // Longest literal first, so "Fichier %1 introuvable" is tried before "%1 introuvable". The
        // sort is stable, so equal lengths keep file order.
        std::stable_sort(l->patterns.begin(), l->patterns.end(),
                         [](const Pattern &a, const Pattern &b) { return a.literal > b.literal; });
    }
    return *l;
}

std::optional<QString> exact(const Loaded &l, const QString &text)
{
    if (const auto it = l.phrases.constFind(text); it != l.phrases.cend())
        return *it;
    return std::nullopt;
}

std::optional<QString> pattern(const Loaded &l, const QString &text)
{
    // The first pattern whose shape fits wins, even when another would fit as well.
    for (const Pattern &p : l.patterns)
        if (auto v = matchPattern(p, text))
            return v;
    return std::nullopt;
}

using Finder = std::optional<QString> (*)(const Loaded &, const QString &);

// The text without what French captions add around a phrase: blanks, the
// mnemonic, a final colon or ellipsis; each put back around the English.
std::optional<QString> normalised(const Loaded &l, const QString &text, Finder find)
{
    // Blanks are counted, not removed, so the exact leading and trailing ones can be put back
    // around the answer.
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].isSpace())
        ++from;
    while (to > from && text[to - 1].isSpace())
        --to;
    QString core = text.mid(from, to - from);
    QString suffix;
    // First match in list order wins; " :" precedes ":" so the French space goes with the colon.
    // For example "Nom :" gives core "Nom" and suffix ":".
    for (const auto &[french, english] :
         {std::pair{" :", ":"}, std::pair{":", ":"}, std::pair{" ...", "..."}, std::pair{"...", "..."}, std::pair{"…", "..."},
          std::pair{" ?", "?"}, std::pair{" !", "!"}}) {
        const QString f = QString::fromUtf8(french);
        // The size test keeps a text made only of the punctuation from becoming empty.
        if (core.size() > f.size() && core.endsWith(f)) {
            core.chop(f.size());
            core = core.trimmed();
            suffix = QString::fromUtf8(english);
            break;
        }
    }
    // A leading "&" that is not the "&&" escape is a mnemonic; it is put back before the English
    // only when the English has none of its own.
    const bool mnemonic = core.startsWith(u'&') && !core.startsWith(QLatin1String("&&"));
    QString plain = core;
    // "&&" goes through \x01 so a literal ampersand survives the removal of the mnemonic ones.
    plain.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
    std::optional<QString> v;
    // core is tried only when something was stripped, since an unchanged text was already tried by
    // the caller. For example " &Fermer" gives from 1, core "&Fermer", then plain "Fermer"; an
    // entry "Fermer=Close" returns " &Close".
    if (core.size() != text.size())
        v = find(l, core);
    if (!v && plain != core)
        v = find(l, plain);
    if (!v)
        return std::nullopt;
    QString out = *v;
    if (mnemonic && !out.contains(u'&'))
        out.prepend(u'&');
    // The suffix is added only when the English does not already end with it.
    if (!suffix.isEmpty() && !out.endsWith(suffix))
        out += suffix;
    return text.left(from) + out + text.mid(to);
}

// Exact entries before patterns, so that a pattern never takes a text that
// has its own line.
std::optional<QString> phrase(const Loaded &l, const QString &text)
{
    if (auto v = exact(l, text))
        return v;
    if (auto v = normalised(l, text, exact))
        return v;
    // A heading padded with blanks is matched without them: a looser
    // pattern could take the blanks and the text's beginning as its "%1".
    if (const QString core = text.trimmed(); core.size() != text.size())
        if (auto v = pattern(l, core))
            return text.left(text.indexOf(core.front())) + *v + text.mid(text.lastIndexOf(core.back()) + 1);
    // The untrimmed text comes after its trimmed form, and the normalised forms through patterns
    // come last.
    if (auto v = pattern(l, text))
        return v;
    return normalised(l, text, pattern);
}

} // namespace

void setBaseName(const QString &baseName)
{
    // The memo goes with the cache, so no answer of the old language is reused.
    base() = baseName;
    cache().reset();
}

QString baseName()
{
    return base();
}

QString translated(const QString &text)
{
    // Returns at once for an empty text or with no base name, without loading any file.
    if (base().isEmpty() || text.isEmpty())
        return text;
    Loaded &l = loaded();
    // A hit returns the earlier answer, the French itself when there was none, so a missing text
    // is noted once until the memo is emptied.
    if (const auto it = l.memo.constFind(text); it != l.memo.cend())
        return *it;
    std::optional<QString> v = phrase(l, text);
    // The text is retried with LF through translated, and so memoised too; if that changed it, the
    // English gets its CRLF back.
    if (!v && text.contains(QLatin1String("\r\n"))) {
        // Line breaks written the other way.
        const QString withLf = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (const QString english = translated(withLf); english != withLf)
            v = QString(english).replace(u'\n', QLatin1String("\r\n"));
    }
    // Lines without an entry stay French; one translated line is enough to return the mixed text.
    if (!v && text.contains(u'\n')) {
        // A message put together from sentences: each line on its own.
        QStringList lines = text.split(u'\n');
        bool any = false;
        for (QString &line : lines) {
            if (auto t = phrase(l, line)) {
                line = *t;
                any = true;
            }
        }
        if (any)
            v = lines.join(u'\n');
    }
    // Emptied whole past 50000 entries, which bounds the memo's size.
    if (l.memo.size() > 50000)
        l.memo.clear();
    if (!v)
        noteMissing(l, text);
    // The untranslated text is stored too, so the phrase search runs once per distinct text.
    const QString out = v.value_or(text);
    l.memo.insert(text, out);
    return out;
}

QString lookup(const QString &section, const QString &key, const QString &defaultText)
{
    // Without a base name, only "{CR}" is replaced in the default; no file is read.
    if (base().isEmpty())
        return withBreaks(defaultText);
    // Files are tried in load order, ".ssl" first; an empty value counts as absent and moves on to
    // the next file, then to the phrase table.
    if (!section.isEmpty() && !key.isEmpty()) {
        const QString wanted = section.toLower() + u'\n' + key.toLower();
        for (const QHash<QString, QString> &keyed : loaded().keys) {
            const QString found = keyed.value(wanted);
            if (!found.isEmpty())
                return withBreaks(found);
        }
    }
    // With no keyed value, the French default still comes out in English when the phrase table has
    // it.
    return translated(withBreaks(defaultText));
}

QString lookup(const QString &section, const QString &key, const QString &defaultText, const QString &arg)
{
    // "%1" is filled after translation, so the phrase table sees the French with its "%1"; every
    // "%1" in the text is replaced.
    return lookup(section, key, defaultText).replace(QStringLiteral("%1"), arg);
}

QList<WindowText> windowTexts(const QString &section)
{
    QList<WindowText> out;
    if (base().isEmpty())
        return out;
    // Works on the raw lines, not the keyed table; the header comparison ignores case and
    // surrounding blanks.
    const QString header = u'[' + section + u']';
    for (const QStringList &lines : loaded().files) {
        qsizetype i = 0;
        while (i < lines.size() && lines[i].trimmed().compare(header, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == lines.size())
            continue;
        // The section ends at the next line whose first column is "[".
        for (++i; i < lines.size() && !lines[i].startsWith(u'['); ++i) {
            const QString &line = lines[i];
            const qsizetype eq = line.indexOf(u'=');
            if (line.trimmed().isEmpty() || line.startsWith(u';') || eq < 0)
                continue;
            const QString key = line.left(eq);
            // A key without a dot is skipped. The property keeps its leading dot, so
            // "Btn_Close.Caption=&Close" gives "Btn_Close", ".Caption" and "&Close", neither side
            // trimmed.
            const qsizetype dot = key.indexOf(u'.');
            if (dot < 0)
                continue;
            out.append({key.left(dot), key.mid(dot), withBreaks(line.mid(eq + 1))});
        }
        // Only the first file holding the section is used, even when it gave no entry.
        return out;
    }
    return out;
}

} // namespace texts
