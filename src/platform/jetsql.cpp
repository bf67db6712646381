/*
 * Turns one Jet SQL statement into SQLite SQL in two stages. tokenize splits the text into tokens
 * whose literals (strings, bracketed names, #dates#) are already in SQLite form. Translator then
 * edits that token list for DELETE and TOP, and render walks it, rewriting calls, True/False, Mod,
 * NULL tests and collations. render calls itself through arguments and emitSortTerms, so nested
 * calls and subqueries are translated too. rewriteDelete and takeTop must run before render,
 * because they change the token list that render only reads.
 */
#include "jetsql.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace jetsql {
namespace {

// Word covers keywords, plain names and function names. Ident is a [bracketed] name, already
// double-quoted.
enum class Kind { Space, Word, Number, String, Ident, Date, Op, LParen, RParen, Comma, Other };

struct Token {
    Kind kind;
    QString text; // already in SQLite form
};

// Digits count as word characters only after the first one. tokenize checks for a leading digit
// first, so "1abc" becomes Number "1" followed by Word "abc".
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// #3/5/2005#, #3/5/2005 14:30:00#, #2005-03-05# -> 'yyyy-mm-dd[ hh:mm:ss]'
QString dateToIso(const QString &body)
{
    static const QRegularExpression us(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    int y = 0, m = 0, d = 0, hh = -1, mm = 0, ss = 0;
    if (const auto u = us.match(body); u.hasMatch()) {
        m = u.captured(1).toInt();
        d = u.captured(2).toInt();
        y = u.captured(3).toInt();
        if (u.captured(3).size() == 2)
            y += y < 30 ? 2000 : 1900;
        if (!u.captured(4).isEmpty()) {
            hh = u.captured(4).toInt();
            mm = u.captured(5).toInt();
            // A time written without seconds leaves group 6 empty, and toInt turns that into 0.
            ss = u.captured(6).toInt();
            const QString ampm = u.captured(7).toLower();
            if (ampm == u"pm" && hh < 12)
                hh += 12;
            // 12 AM is midnight, so "12:30 AM" gives 00:30, while "12:30 PM" stays 12:30.
            if (ampm == u"am" && hh == 12)
                hh = 0;
        }
    } else if (const auto i = iso.match(body); i.hasMatch()) {
        y = i.captured(1).toInt();
        m = i.captured(2).toInt();
        d = i.captured(3).toInt();
        if (!i.captured(4).isEmpty()) {
            hh = i.captured(4).toInt();
            mm = i.captured(5).toInt();
            ss = i.captured(6).toInt();
        }
    } else {
        return {};
    }
    // Days that do not exist, such as 2/30/2005, give an empty result, and tokenize then keeps the
    // "#" as an Other token.
    if (!QDate::isValid(y, m, d))
        return {};
    // The result carries its own single quotes, for example '2005-03-05 14:30:00', so the Date
    // token can be emitted unchanged.
    QString out = QStringLiteral("'%1-%2-%3").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
    if (hh >= 0)
        out += QStringLiteral(" %1:%2:%3").arg(hh, 2, 10, QChar(u'0')).arg(mm, 2, 10, QChar(u'0')).arg(ss, 2, 10, QChar(u'0'));
    return out + u'\'';
}

// Each character of s ends up in exactly one token, spaces included, so concatenating the token
// texts reproduces the statement with only the literals and operators rewritten.
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            out.push_back({Kind::Space, s.mid(start, i - start)});
        } else if (c == u'\'' || c == u'"') {
            // Jet takes both quote kinds for text; SQLite wants single quotes.
            QString body;
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    // A doubled quote of the same kind stands for one quote character in the body.
                    // An unterminated string runs to the end of the text.
                    if (i + 1 < n && s[i + 1] == c) {
                        body += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                body += s[i++];
            }
            // quote doubles single quotes again, so the Jet text "say ""hi""" becomes the SQLite
            // text 'say "hi"'.
            out.push_back({Kind::String, quote(body)});
        } else if (c == u'[') {
            // Without a closing bracket the name runs to the end of the text.
            const qsizetype close = s.indexOf(u']', i + 1);
            const qsizetype end = close < 0 ? n : close;
            QString name = s.mid(i + 1, end - i - 1);
            // Double quotes inside the name are doubled so the SQLite identifier stays closed.
            name.replace(u'"', QStringLiteral("\"\""));
            out.push_back({Kind::Ident, u'"' + name + u'"'});
            i = close < 0 ? n : close + 1;
        } else if (c == u'#') {
            const qsizetype close = s.indexOf(u'#', i + 1);
            const QString iso = close < 0 ? QString() : dateToIso(s.mid(i + 1, close - i - 1));
            // A "#" that does not open a readable date becomes a single Other token, and scanning
            // resumes right after it.
            if (iso.isEmpty()) {
                out.push_back({Kind::Other, QString(c)});
                ++i;
            } else {
                out.push_back({Kind::Date, iso});
                i = close + 1;
            }
        } else if (c.isDigit()
                   || (c == u'.' && i + 1 < n && s[i + 1].isDigit() && (out.empty() || out.back().kind != Kind::Word))) {
            // A leading dot starts a number only when the previous token is not a Word, so "t.5"
            // stays a name, a dot and a number. Digits and dots are taken greedily. An exponent is
            // taken only when at least one digit follows, so in "1e" the "e" becomes a separate
            // Word.
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            if (i < n && (s[i] == u'e' || s[i] == u'E') && i + 1 < n
                && (s[i + 1].isDigit() || ((s[i + 1] == u'-' || s[i + 1] == u'+') && i + 2 < n && s[i + 2].isDigit()))) {
                i += 2;
                while (i < n && s[i].isDigit())
                    ++i;
            }
            out.push_back({Kind::Number, s.mid(start, i - start)});
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            out.push_back({Kind::Word, s.mid(start, i - start)});
        } else if (c == u'(') {
            out.push_back({Kind::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == u')') {
            out.push_back({Kind::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == u',') {
            out.push_back({Kind::Comma, QStringLiteral(",")});
            ++i;
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            ++i;
            // Recognises the two-character forms <=, >=, ==, != and <>. "!=" is spelled as "<>" so
            // that later checks see a single form of inequality.
            if (i < n && (s[i] == u'=' || (c == u'<' && s[i] == u'>')))
                ++i;
            QString op = s.mid(start, i - start);
            if (op == u"!=")
                op = QStringLiteral("<>");
            out.push_back({Kind::Op, op});
        } else if (c == u'&') {
            // In Jet, & joins text; SQLite joins text with ||.
            out.push_back({Kind::Op, QStringLiteral("||")});
            ++i;
        } else {
            // Dots, semicolons, "*", "+", "-" and "?" all arrive here as single-character Other
            // tokens, which later checks compare by their text.
            out.push_back({Kind::Other, QString(c)});
            ++i;
        }
    }
    return out;
}

bool isComparison(const Token &t)
{
    if (t.kind != Kind::Op)
        return false;
    return t.text == u"=" || t.text == u"<>" || t.text == u"<" || t.text == u">" || t.text == u"<=" || t.text == u">=";
}

bool isWord(const Token &t, QStringView w)
{
    return t.kind == Kind::Word && t.text.compare(w, Qt::CaseInsensitive) == 0;
}

// Holds the tokens of one statement. The two edits (DELETE, TOP) change m_t, and render then reads
// ranges of it.
class Translator
{
public:
    Translator(std::vector<Token> tokens, Dialect dialect, const ColumnKinds *columns)
        : m_t(std::move(tokens))
        , m_columns(columns)
        , m_collate(dialect == Dialect::Native ? QStringLiteral(" COLLATE FR") : QStringLiteral(" COLLATE NOCASE"))
        , m_dialect(dialect)
    {
    }

    // The LIMIT clause is appended only after render, so no LIMIT token exists while the statement
    // is being rendered.
    QString run()
    {
        rewriteDelete();
        const QString limit = takeTop();
        QString out = render(0, m_t.size());
        if (!limit.isEmpty()) {
            // Keep a trailing semicolon last.
            const qsizetype semi = out.lastIndexOf(u';');
            // "SELECT TOP 5 * FROM t;" gives "SELECT * FROM t LIMIT 5;". A semicolon followed by
            // anything other than blanks is not treated as the end.
            if (semi >= 0 && out.mid(semi + 1).trimmed().isEmpty())
                out.insert(semi, limit);
            else
                out += limit;
        }
        return out;
    }

private:
    // Returns end when only blanks remain, which callers test as "nothing follows".
    size_t nextSolid(size_t i, size_t end) const
    {
        while (i < end && m_t[i].kind == Kind::Space)
            ++i;
        return i;
    }

    static bool isName(const Token &t) { return t.kind == Kind::Word || t.kind == Kind::Ident; }
    static bool isDot(const Token &t) { return t.kind == Kind::Other && t.text == u"."; }

    // Ident tokens have their surrounding double quotes removed, so [Nom], "Nom" and Nom all look
    // up as "nom".
    static QString nameOf(const Token &t)
    {
        return (t.kind == Kind::Ident ? t.text.mid(1, t.text.size() - 2) : t.text).toLower();
    }

    // Only the token just before an operator is checked, which for t.c is the column part c.
    bool isTextColumn(const Token &t) const { return m_columns && isName(t) && m_columns->text.contains(nameOf(t)); }

    // Whether a sort term [t.]c between begin and end holds text: true or
    // false when known, unknown otherwise.
    std::optional<bool> holdsText(size_t begin, size_t end) const
    {
        const size_t first = nextSolid(begin, end);
        const size_t last = columnEnd(first, end);
        // Gives an answer only when the whole term is a single column reference. For "Nom
        // DESC"-style terms the direction has already been cut off; anything else, such as "a +
        // b", stays unknown.
        if (!m_columns || last >= end || nextSolid(last + 1, end) < end)
            return std::nullopt;
        if (m_columns->text.contains(nameOf(m_t[last])))
            return true;
        if (m_columns->other.contains(nameOf(m_t[last])))
            return false;
        return std::nullopt;
    }

    // Last token of the column reference [t.]c starting at i, or end.
    size_t columnEnd(size_t i, size_t end) const
    {
        // True and False are values rather than columns. A name followed by "(" is a call, so end
        // is returned for those as well.
        if (i >= end || !isName(m_t[i]) || isWord(m_t[i], u"True") || isWord(m_t[i], u"False"))
            return end;
        // The dots must touch the names, so "t.c" qualifies, but "t . c" does not.
        while (i + 2 < end && isDot(m_t[i + 1]) && isName(m_t[i + 2]))
            i += 2;
        const size_t after = nextSolid(i + 1, end);
        return after < end && m_t[after].kind == Kind::LParen ? end : i;
    }

    // DELETE * FROM t / DELETE t.* FROM t -> DELETE FROM t
    void rewriteDelete()
    {
        // Everything between DELETE and the first FROM is dropped and replaced with a single
        // blank. A DELETE with no FROM is left unchanged.
        const size_t first = nextSolid(0, m_t.size());
        if (first >= m_t.size() || !isWord(m_t[first], u"DELETE"))
            return;
        size_t from = first + 1;
        while (from < m_t.size() && !isWord(m_t[from], u"FROM"))
            ++from;
        if (from >= m_t.size())
            return;
        m_t.erase(m_t.begin() + first + 1, m_t.begin() + from);
        m_t.insert(m_t.begin() + first + 1, Token{Kind::Space, QStringLiteral(" ")});
    }

    // SELECT [DISTINCT] TOP n ... -> ... LIMIT n
    QString takeTop()
    {
        size_t i = nextSolid(0, m_t.size());
        if (i >= m_t.size() || !isWord(m_t[i], u"SELECT"))
            return {};
        i = nextSolid(i + 1, m_t.size());
        if (i < m_t.size() && (isWord(m_t[i], u"DISTINCT") || isWord(m_t[i], u"DISTINCTROW")))
            i = nextSolid(i + 1, m_t.size());
        if (i >= m_t.size() || !isWord(m_t[i], u"TOP"))
            return {};
        const size_t num = nextSolid(i + 1, m_t.size());
        if (num >= m_t.size() || m_t[num].kind != Kind::Number)
            return {};
        const QString limit = QStringLiteral(" LIMIT ") + m_t[num].text;
        // Removes TOP, the number and at most one blank after it. The blank before TOP stays in
        // place, so "SELECT TOP 5 a" becomes "SELECT a". Only a Number token right after TOP is
        // taken.
        const size_t after = num + 1 < m_t.size() && m_t[num + 1].kind == Kind::Space ? num + 2 : num + 1;
        m_t.erase(m_t.begin() + i, m_t.begin() + after);
        return limit;
    }

    // open must point at a "(" so the depth reaches 1 at once. An unbalanced call returns end, and
    // render then does not rewrite it.
    size_t matchingParen(size_t open, size_t end) const
    {
        int depth = 0;
        for (size_t i = open; i < end; ++i) {
            if (m_t[i].kind == Kind::LParen)
                ++depth;
            else if (m_t[i].kind == Kind::RParen && --depth == 0)
                return i;
        }
        return end;
    }

    // Translated arguments of the call whose "(" is at open and ")" at close.
    QStringList arguments(size_t open, size_t close)
    {
        // Each argument is rendered on its own, so arguments are translated before the call around
        // them is rewritten. "f()" gives an empty list, and "f(a,)" gives "a" and an empty text.
        QStringList args;
        int depth = 0;
        size_t start = open + 1;
        for (size_t i = open + 1; i < close; ++i) {
            if (m_t[i].kind == Kind::LParen)
                ++depth;
            else if (m_t[i].kind == Kind::RParen)
                --depth;
            else if (m_t[i].kind == Kind::Comma && depth == 0) {
                args << render(start, i).trimmed();
                start = i + 1;
            }
        }
        const QString last = render(start, close).trimmed();
        if (!last.isEmpty() || !args.isEmpty())
            args << last;
        return args;
    }

    // Rewrites a Jet function call; empty when the name is not one to rewrite.
    QString rewriteCall(const QString &name, const QStringList &a)
    {
        // Calls whose argument count does not fit a rule fall through and keep their Jet form.
        const QString f = name.toLower();
        const auto arg = [&](int i) { return i < a.size() ? a[i] : QString(); };
        if (f == u"left" && a.size() == 2)
            return QStringLiteral("substr(%1, 1, %2)").arg(a[0], a[1]);
        // A negative start makes substr count from the end: Right('abcd', 2) becomes
        // substr('abcd', -(2), 2), which gives 'cd'.
        if (f == u"right" && a.size() == 2)
            return QStringLiteral("substr(%1, -(%2), %2)").arg(a[0], a[1]);
        // Mid and substr both start counting at 1, so the arguments pass through unchanged, two or
        // three of them.
        if (f == u"mid")
            return QStringLiteral("substr(") + a.join(QStringLiteral(", ")) + u')';
        if (f == u"len")
            return QStringLiteral("length(%1)").arg(arg(0));
        if (f == u"ucase")
            return QStringLiteral("upper(%1)").arg(arg(0));
        if (f == u"lcase")
            return QStringLiteral("lower(%1)").arg(arg(0));
        // With one argument, NULL is replaced by the empty text.
        if (f == u"nz")
            return QStringLiteral("ifnull(%1, %2)").arg(arg(0), a.size() > 1 ? a[1] : QStringLiteral("''"));
        if (f == u"instr" && a.size() == 2)
            return QStringLiteral("instr(%1, %2)").arg(a[0], a[1]);
        if (f == u"iif" && a.size() == 3)
            return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(a[0], a[1], a[2]);
        if (f == u"cstr")
            return QStringLiteral("CAST(%1 AS TEXT)").arg(arg(0));
        if (f == u"cint" || f == u"clng")
            return QStringLiteral("CAST(%1 AS INTEGER)").arg(arg(0));
        if (f == u"cdbl" || f == u"val")
            return QStringLiteral("CAST(%1 AS REAL)").arg(arg(0));
        // Now, Date and Time are rewritten only when called with no arguments, so a call with
        // arguments stays as written.
        if (a.isEmpty()) {
            if (f == u"now")
                return QStringLiteral("datetime('now', 'localtime')");
            if (f == u"date")
                return QStringLiteral("date('now', 'localtime')");
            if (f == u"time")
                return QStringLiteral("time('now', 'localtime')");
        }
        // Only the Builtin dialect gets strftime here; in Native these calls keep their names. A
        // date literal argument is already ISO text by this point, which strftime reads.
        if (m_dialect == Dialect::Builtin && a.size() == 1) {
            if (f == u"year")
                return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(a[0]);
            if (f == u"month")
                return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(a[0]);
            if (f == u"day")
                return QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(a[0]);
        }
        return {};
    }

    // End of an ORDER BY / GROUP BY clause starting at i.
    size_t clauseEnd(size_t i, size_t end) const
    {
        // A ")" that closes a bracket opened before the clause ends it, as at the end of a
        // subquery. The token that ends the clause is not part of it.
        int depth = 0;
        for (; i < end; ++i) {
            const Token &t = m_t[i];
            if (t.kind == Kind::LParen)
                ++depth;
            else if (t.kind == Kind::RParen && --depth < 0)
                return i;
            else if (depth == 0
                     && ((t.kind == Kind::Other && t.text == u";") || isWord(t, u"HAVING") || isWord(t, u"ORDER")
                         || isWord(t, u"LIMIT") || isWord(t, u"UNION")))
                return i;
        }
        return end;
    }

    // ORDER BY terms get the French collation unless they are known not to
    // hold text; GROUP BY terms only when they are known to.
    QString emitSortTerms(size_t begin, size_t end, bool grouping)
    {
        // Terms are split at top-level commas. flush handles one term: it strips trailing blanks
        // and any ASC/DESC, then decides whether the term gets the collation.
        QStringList terms;
        int depth = 0;
        size_t start = begin;
        const auto flush = [&](size_t stop) {
            size_t last = stop;
            while (last > start && m_t[last - 1].kind == Kind::Space)
                --last;
            QString direction;
            if (last > start && (isWord(m_t[last - 1], u"ASC") || isWord(m_t[last - 1], u"DESC"))) {
                direction = u' ' + m_t[last - 1].text;
                --last;
            }
            const QString term = render(start, last).trimmed();
            const size_t solid = nextSolid(start, last);
            // A term that is just a number refers to a column by position and is left as written.
            // So is a term that already names a COLLATE, and an empty term.
            const bool position = solid + 1 == last && m_t[solid].kind == Kind::Number;
            const bool collated =
                std::any_of(m_t.begin() + start, m_t.begin() + last, [](const Token &t) { return isWord(t, u"COLLATE"); });
            const std::optional<bool> text = holdsText(start, last);
            // With columns {nom} known to hold text, "ORDER BY t.Nom DESC, 2" gives " t.Nom
            // COLLATE FR DESC, 2". GROUP BY collates only terms known to hold text; ORDER BY
            // collates every term except those known not to.
            const bool wanted = grouping ? text.value_or(false) : text.value_or(true);
            terms << (position || collated || term.isEmpty() || !wanted ? term : term + m_collate) + direction;
        };
        for (size_t i = begin; i < end; ++i) {
            if (m_t[i].kind == Kind::LParen)
                ++depth;
            else if (m_t[i].kind == Kind::RParen)
                --depth;
            else if (m_t[i].kind == Kind::Comma && depth == 0) {
                flush(i);
                start = i + 1;
            }
        }
        flush(end);
        QString trailing;
        // Blanks before the token that ends the clause are kept, so "ORDER BY a LIMIT" does not
        // become "aLIMIT".
        for (size_t i = end; i > begin && m_t[i - 1].kind == Kind::Space; --i)
            trailing.prepend(m_t[i - 1].text);
        return u' ' + terms.join(QStringLiteral(", ")) + trailing;
    }

    // The last token before i that is not a blank, if any from begin on.
    std::optional<size_t> previousSolid(size_t i, size_t begin) const
    {
        while (i > begin && m_t[i - 1].kind == Kind::Space)
            --i;
        return i > begin ? std::optional<size_t>(i - 1) : std::nullopt;
    }

    // Whether the "=" at i assigns a column of an UPDATE's SET list
    // ("SET a = NULL, b = NULL"), where NULL is a value, not a test.
    bool assigns(size_t i, size_t begin) const
    {
        // "SET a = NULL" and ", b = NULL" count as assignments. Any other "=" inside a SET list is
        // treated as a test.
        const std::optional<size_t> target = previousSolid(i, begin);
        if (!target || !isName(m_t[*target]))
            return false;
        const std::optional<size_t> before = previousSolid(*target, begin);
        return before && (m_t[*before].kind == Kind::Comma || isWord(m_t[*before], u"SET"));
    }

    QString render(size_t begin, size_t end)
    {
        QString out;
        // Turned on by SET and off by WHERE, so "= NULL" stays an assignment only in an UPDATE's
        // SET list.
        bool setting = false; // inside an UPDATE's SET list
        for (size_t i = begin; i < end; ++i) {
            const Token &t = m_t[i];
            if (t.kind == Kind::Word) {
                if (isWord(t, u"SET"))
                    setting = true;
                else if (isWord(t, u"WHERE"))
                    setting = false;
                const size_t next = nextSolid(i + 1, end);
                const bool call = next < end && m_t[next].kind == Kind::LParen;
                // A name after a dot, such as t.Left or t.True, is a column, not a call or a
                // value.
                const bool qualified = i > begin && m_t[i - 1].kind == Kind::Other && m_t[i - 1].text == u".";
                if (call && !qualified) {
                    const size_t close = matchingParen(next, end);
                    const QString rewritten = close < end ? rewriteCall(t.text, arguments(next, close)) : QString();
                    if (!rewritten.isEmpty()) {
                        out += rewritten;
                        // The loop's ++i then moves past the closing parenthesis. When rewriteCall
                        // returns an empty text, the name and its parentheses are emitted token by
                        // token, and the arguments are rendered again.
                        i = close;
                        continue;
                    }
                }
                if (!qualified && !call && isWord(t, u"True")) {
                    out += u'1';
                    continue;
                }
                if (!qualified && !call && isWord(t, u"False")) {
                    out += u'0';
                    continue;
                }
                // Mod becomes % even after a dot.
                if (isWord(t, u"Mod")) {
                    out += u'%';
                    continue;
                }
                if (isWord(t, u"DISTINCTROW")) {
                    out += QStringLiteral("DISTINCT");
                    continue;
                }
                if ((isWord(t, u"ORDER") || isWord(t, u"GROUP")) && next < end && isWord(m_t[next], u"BY")) {
                    const size_t stop = clauseEnd(next + 1, end);
                    out += t.text + u' ' + m_t[next].text + emitSortTerms(next + 1, stop, isWord(t, u"GROUP"));
                    // stop is the token that ended the clause, so the loop's ++i continues from
                    // that token and renders it normally.
                    i = stop - 1;
                    continue;
                }
                out += t.text;
                continue;
            }
            if (isComparison(t)) {
                const size_t next = nextSolid(i + 1, end);
                // Only = and <> are turned into IS and IS NOT. Blanks are added only where the
                // source had none, so "a=NULL" becomes "a IS NULL". The NULL word itself is
                // emitted on a later pass of the loop.
                if (next < end && isWord(m_t[next], u"NULL") && (t.text == u"=" || t.text == u"<>")
                    && !(setting && t.text == u"=" && assigns(i, begin))) {
                    if (!out.isEmpty() && !out.back().isSpace())
                        out += u' ';
                    out += t.text == u"=" ? QStringLiteral("IS") : QStringLiteral("IS NOT");
                    if (m_t[i + 1].kind != Kind::Space)
                        out += u' ';
                    continue;
                }
                size_t prev = i;
                while (prev > begin && m_t[prev - 1].kind == Kind::Space)
                    --prev;
                // "'x' = c" becomes "'x' COLLATE FR = c". The collation goes before the blanks
                // already written, so the spacing of the source is kept.
                if (prev > begin && m_t[prev - 1].kind == Kind::String) {
                    // 'text' = column: collate the literal on the left.
                    int trail = 0;
                    while (trail < out.size() && out[out.size() - 1 - trail].isSpace())
                        ++trail;
                    out.insert(out.size() - trail, m_collate);
                    out += t.text;
                    continue;
                }
                out += t.text;
                // "c = 'x'" becomes "c = 'x' COLLATE FR"; the blanks are copied and the literal is
                // consumed here.
                if (next < end && m_t[next].kind == Kind::String) {
                    for (size_t k = i + 1; k < next; ++k)
                        out += m_t[k].text;
                    out += m_t[next].text + m_collate;
                    i = next;
                    continue;
                }
                const bool leftText = prev > begin && isTextColumn(m_t[prev - 1]);
                // text column = ?: a text bound there compares as a literal would.
                if (leftText && next < end && m_t[next].kind == Kind::Other && m_t[next].text == u"?") {
                    // The "?" is an Other token from tokenize. The blanks and the "?" are copied,
                    // then the collation is added after them.
                    for (size_t k = i + 1; k <= next; ++k)
                        out += m_t[k].text;
                    out += m_collate;
                    i = next;
                    continue;
                }
                // column = column: collated only when one of them holds text.
                const size_t right = columnEnd(next, end);
                // The right-hand reference is copied raw: it holds only names and dots, which need
                // no rewriting. When neither side is known to hold text, nothing is added, and the
                // right side is rendered by later passes.
                if (right < end && (leftText || isTextColumn(m_t[right]))) {
                    for (size_t k = i + 1; k <= right; ++k)
                        out += m_t[k].text;
                    out += m_collate;
                    i = right;
                }
                continue;
            }
            out += t.text;
        }
        return out;
    }

    // Edited only by rewriteDelete and takeTop; render never changes it.
    std::vector<Token> m_t;
    // May be null, in which case nothing counts as a known text or non-text column. It is not
    // owned by the Translator and is read only during translate.
    const ColumnKinds *m_columns;
    // Starts with a blank, so it can be appended directly after a term or a literal.
    QString m_collate;
    Dialect m_dialect;
};

} // namespace

// Translates one statement per call. The column kinds are used only while the call runs.
QString translate(const QString &jet, Dialect dialect, const ColumnKinds *columns)
{
    return Translator(tokenize(jet), dialect, columns).run();
}

// quote("l'été") gives 'l''été'. tokenize uses this same function for the string literals it
// reads.
QString quote(const QString &text)
{
    QString q = text;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// Neither month nor day is padded: dateLiteral(2005, 3, 5) gives #3/5/2005#, which tokenize reads
// back as '2005-03-05'.
QString dateLiteral(int year, int month, int day)
{
    return QStringLiteral("#%1/%2/%3#").arg(month).arg(day).arg(year);
}

} // namespace jetsql
