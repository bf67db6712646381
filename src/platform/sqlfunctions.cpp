#include "sqlfunctions.h"

#include <QVarLengthArray>
#include <sqlite3.h>

namespace sqlfunctions {
namespace {

using Buffer = QVarLengthArray<char32_t, 128>;

// Base letters of U+00C0..U+00FF; '*' marks the ligatures expanded below.
constexpr char16_t kLatin1Base[64] = {u'a', u'a', u'a', u'a', u'a', u'a', u'*', u'c', u'e', u'e', u'e', u'e', u'i',
                                      u'i', u'i', u'i', u'd', u'n', u'o', u'o', u'o', u'o', u'o', 0xD7, u'o', u'u',
                                      u'u', u'u', u'u', u'y', 0xFE, u'*', u'a', u'a', u'a', u'a', u'a', u'a', u'*',
                                      u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i', u'd', u'n', u'o', u'o',
                                      u'o', u'o', u'o', 0xF7, u'o', u'u', u'u', u'u', u'u', u'y', 0xFE, u'y'};

char32_t lowerOf(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toLower(c);
}

// The primary key of c (lower case, accents dropped, ligatures split) in
// out; returns its length, 1 or 2.
int baseOf(char32_t c, char32_t out[2])
{
    if (c < 0x80) {
        out[0] = lowerOf(c);
        return 1;
    }
    const auto two = [out](char32_t first, char32_t second) {
        out[0] = first;
        out[1] = second;
        return 2;
    };
    switch (c) {
    case 0xC6:
    case 0xE6:
        return two('a', 'e');
    case 0xDF:
        return two('s', 's');
    case 0x152:
    case 0x153:
        return two('o', 'e');
    default:
        break;
    }
    if (c >= 0xC0 && c <= 0xFF) {
        out[0] = kLatin1Base[c - 0xC0];
        return 1;
    }
    const char32_t lower = QChar::toLower(c);
    const QString decomposed = QChar::decomposition(lower);
    out[0] = !decomposed.isEmpty() && QChar::decompositionTag(lower) == QChar::Canonical ? decomposed.at(0).unicode() : lower;
    return 1;
}

// UTF-8 and UTF-16 readers yielding code points.
struct Utf8Reader {
    const unsigned char *p, *end;
    bool operator()(char32_t &c)
    {
        if (p >= end)
            return false;
        const unsigned char b = *p++;
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
        while (extra-- > 0 && p < end)
            c = (c << 6) | (*p++ & 0x3F);
        return true;
    }
};

struct Utf16Reader {
    const QChar *p, *end;
    bool operator()(char32_t &c)
    {
        if (p >= end)
            return false;
        c = p->unicode();
        ++p;
        if (QChar::isHighSurrogate(c) && p < end && p->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), p->unicode());
            ++p;
        }
        return true;
    }
};

// The primary keys of a text one at a time: two texts are compared only
// as far as their first difference.
template <typename Reader>
struct BaseKeys {
    Reader text;
    char32_t pending[2] = {};
    int count = 0, at = 0;
    bool operator()(char32_t &key)
    {
        if (at == count) {
            char32_t c;
            if (!text(c))
                return false;
            count = baseOf(c, pending);
            at = 0;
        }
        key = pending[at++];
        return true;
    }
};

template <typename Reader>
struct LowerKeys {
    Reader text;
    bool operator()(char32_t &key)
    {
        if (!text(key))
            return false;
        key = lowerOf(key);
        return true;
    }
};

// Compares two runs of keys; a run that is the beginning of the other sorts first.
template <typename Keys>
int compareKeys(Keys a, Keys b)
{
    for (;;) {
        char32_t x, y;
        const bool moreA = a(x), moreB = b(y);
        if (!moreA || !moreB)
            return moreA == moreB ? 0 : (moreA ? 1 : -1);
        if (x != y)
            return x < y ? -1 : 1;
    }
}

template <typename Reader>
int compareWith(Reader a, Reader b)
{
    if (const int primary = compareKeys(BaseKeys<Reader>{a}, BaseKeys<Reader>{b}))
        return primary;
    // Same letters: accents decide; letter case never does.
    return compareKeys(LowerKeys<Reader>{a}, LowerKeys<Reader>{b});
}

// Plain ASCII texts, by far the most common, compare without decoding; the
// answer is "unknown" (2) as soon as an accented letter shows.
int compareAscii(const unsigned char *a, int lenA, const unsigned char *b, int lenB)
{
    const int n = std::min(lenA, lenB);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        if ((ca | cb) & 0x80)
            return 2;
        const unsigned char la = ca >= 'A' && ca <= 'Z' ? ca + 32 : ca;
        const unsigned char lb = cb >= 'A' && cb <= 'Z' ? cb + 32 : cb;
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    const unsigned char *rest = lenA > lenB ? a + n : b + n;
    for (int i = 0; i < std::abs(lenA - lenB); ++i)
        if (rest[i] & 0x80)
            return 2;
    return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

int collateFr(void *, int lenA, const void *a, int lenB, const void *b)
{
    const auto *pa = static_cast<const unsigned char *>(a);
    const auto *pb = static_cast<const unsigned char *>(b);
    // Titles often begin alike ("Château ..."): what both begin with, up to
    // the start of a letter, decides nothing.
    const int shorter = std::min(lenA, lenB);
    int same = 0;
    while (same < shorter && pa[same] == pb[same])
        ++same;
    if (same == lenA && same == lenB)
        return 0;
    const auto continuing = [](const unsigned char *p, int len, int i) { return i < len && (p[i] & 0xC0) == 0x80; };
    while (same > 0 && (continuing(pa, lenA, same) || continuing(pb, lenB, same)))
        --same;
    pa += same;
    pb += same;
    lenA -= same;
    lenB -= same;
    if (const int quick = compareAscii(pa, lenA, pb, lenB); quick != 2)
        return quick;
    return compareWith(Utf8Reader{pa, pa + lenA}, Utf8Reader{pb, pb + lenB});
}

// Iterative, with one remembered '%' to fall back to: time grows with the
// product of the lengths at worst, and the stack not at all, whatever the
// text and the pattern.
bool likeMatch(const char32_t *p, const char32_t *pend, const char32_t *t, const char32_t *tend, char32_t escape)
{
    const char32_t *starP = nullptr; // just after the last '%' met
    const char32_t *starT = nullptr; // where the text resumes after it
    while (t < tend) {
        if (p < pend) {
            const char32_t c = *p;
            if (c == '%') {
                while (p < pend && *p == '%')
                    ++p;
                if (p == pend)
                    return true;
                starP = p;
                starT = t;
                continue;
            }
            if (c == '_') {
                ++p;
                ++t;
                continue;
            }
            char32_t literal = c;
            const char32_t *next = p + 1;
            if (escape && c == escape) {
                if (p + 1 == pend)
                    return false; // an escape with nothing to escape matches nothing, as in SQLite
                literal = p[1];
                next = p + 2;
            }
            if (lowerOf(literal) == lowerOf(*t)) {
                p = next;
                ++t;
                continue;
            }
        }
        if (!starP)
            return false;
        // The last '%' takes one more character of the text.
        p = starP;
        t = ++starT;
    }
    while (p < pend && *p == '%')
        ++p;
    return p == pend;
}

template <typename Reader>
Buffer codePoints(Reader r)
{
    Buffer out;
    for (char32_t c; r(c);)
        out.append(c);
    return out;
}

Utf8Reader textArg(sqlite3_value *v)
{
    const auto *p = sqlite3_value_text(v);
    return Utf8Reader{p, p + (p ? sqlite3_value_bytes(v) : 0)};
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc == 3) {
        const Buffer e = codePoints(textArg(argv[2]));
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    const Buffer pattern = codePoints(textArg(argv[0]));
    const Buffer text = codePoints(textArg(argv[1]));
    sqlite3_result_int(ctx, likeMatch(pattern.begin(), pattern.end(), text.begin(), text.end(), escape));
}

void caseFunction(sqlite3_context *ctx, sqlite3_value **argv, bool upper)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QString s = QString::fromUtf8(p, sqlite3_value_bytes(argv[0]));
    const QByteArray r = (upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// Year/Month/Day of an ISO date text "yyyy-mm-dd[ ...]"; NULL otherwise.
void datePart(sqlite3_context *ctx, sqlite3_value **argv, int part)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int n = p ? sqlite3_value_bytes(argv[0]) : 0;
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return sqlite3_result_null(ctx);
    const int offset = part == 0 ? 0 : part == 1 ? 5 : 8;
    const int width = part == 0 ? 4 : 2;
    int value = 0;
    for (int i = offset; i < offset + width; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return sqlite3_result_null(ctx);
        value = value * 10 + (p[i] - '0');
    }
    sqlite3_result_int(ctx, value);
}

} // namespace

int frenchCompare(QStringView a, QStringView b)
{
    return compareWith(Utf16Reader{a.begin(), a.end()}, Utf16Reader{b.begin(), b.end()});
}

bool like(QStringView pattern, QStringView text, QChar escape)
{
    const Buffer p = codePoints(Utf16Reader{pattern.begin(), pattern.end()});
    const Buffer t = codePoints(Utf16Reader{text.begin(), text.end()});
    return likeMatch(p.begin(), p.end(), t.begin(), t.end(), escape.unicode());
}

bool registerAll(sqlite3 *db)
{
    // Direct calls only: the program's schema has no trigger or view that
    // needs them, and a database from elsewhere must not reach them that way.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    const auto fn = [db](const char *name, int argc, void (*f)(sqlite3_context *, int, sqlite3_value **)) {
        return sqlite3_create_function_v2(db, name, argc, flags, nullptr, f, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    bool ok = sqlite3_create_collation_v2(db, "FR", SQLITE_UTF8, nullptr, collateFr, nullptr) == SQLITE_OK;
    ok &= fn("like", 2, likeFunction);
    ok &= fn("like", 3, likeFunction);
    ok &= fn("upper", 1, [](sqlite3_context *c, int, sqlite3_value **v) { caseFunction(c, v, true); });
    ok &= fn("lower", 1, [](sqlite3_context *c, int, sqlite3_value **v) { caseFunction(c, v, false); });
    ok &= fn("Year", 1, [](sqlite3_context *c, int, sqlite3_value **v) { datePart(c, v, 0); });
    ok &= fn("Month", 1, [](sqlite3_context *c, int, sqlite3_value **v) { datePart(c, v, 1); });
    ok &= fn("Day", 1, [](sqlite3_context *c, int, sqlite3_value **v) { datePart(c, v, 2); });
    return ok;
}

} // namespace sqlfunctions
