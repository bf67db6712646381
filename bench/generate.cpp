// The synthetic cellar: a new dossier of plausible wines, bottle lines and
// movements, built on whatever reference data the database holds, so that
// the lists, searches and reports can be measured on a cellar of any size.
#include "generate.h"

#include "platform/connection.h"
#include "platform/progress.h"
#include "storage/bootstrap.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace bench {

namespace {

// The last day a purchase or an exit may carry: fixed, so that a seed gives
// the same cellar whatever the day it is run.
const QDate kLastDay(2025, 12, 31);

// mt19937 is the same everywhere; the standard distributions are not, so the
// draws are made here.
class Rng
{
public:
    explicit Rng(unsigned seed)
        : m_g(seed)
    {
    }
    // 0 <= n < count
    int below(int count) { return count <= 0 ? 0 : int((std::uint64_t(m_g()) * std::uint64_t(count)) >> 32); }
    // Inclusive at both ends. below() multiplies the 32-bit draw by count and keeps the top 32
    // bits, so a draw of 2^31 with count 100 gives 50. between(1, 3) is therefore 1 + below(3),
    // giving 1, 2 or 3. When high is not above low, between returns low and makes no draw, which
    // also leaves the stream one draw shorter.
    int between(int low, int high) { return high <= low ? low : low + below(high - low + 1); }
    // Divides the 32-bit draw by 2^32, so the result lies in [0, 1) and 1.0 is never returned.
    double unit() { return m_g() / 4294967296.0; }
    // True with probability p: 0 never, 1 or more always. Each call still consumes one draw.
    bool chance(double p) { return unit() < p; }
    // Box–Muller, cosine branch only, giving one standard normal value for two draws. The sine
    // partner is discarded.
    double normal()
    {
        // Adding one above and below keeps u1 strictly between 0 and 1, so the log never receives
        // zero.
        const double u1 = (m_g() + 1.0) / 4294967297.0;
        const double u2 = unit();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }
    template <class T>
    const T &pick(const std::vector<T> &v)
    {
        // Uniform over the elements through below(size).
        return v[std::size_t(below(int(v.size())))];
    }
    template <std::size_t N>
    const char *pick(const char *const (&v)[N])
    {
        // The same uniform pick over a fixed array of string literals.
        return v[below(int(N))];
    }
    // Index drawn from weights (at least one positive).
    int weighted(const std::vector<double> &weights)
    {
        // Picks index i with probability weights[i] / total. With weights {4, 3, 8, ...} summing
        // to 100, unit() = 0.1 gives r = 10. Then 10 is not below 4, leaving 6; 6 is not below 3,
        // leaving 3; 3 is below 8, so the index is 2.
        double total = 0;
        for (double w : weights)
            total += w;
        double r = unit() * total;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return int(i);
            r -= weights[i];
        }
        // Reached only when rounding leaves r at or above the last weight; the last index is then
        // returned.
        return int(weights.size()) - 1;
    }

private:
    // The single engine behind every draw. The order of calls into Rng, not only their kinds,
    // fixes the cellar a seed produces, so inserting or moving a draw changes every wine after it.
    std::mt19937 m_g;
};

// Titles are kept as UTF-8 std::string so they can be compared directly with the char literals in
// the tables below, byte for byte.
std::string utf8(const QString &s)
{
    return s.toStdString();
}

// ------------------------------------------------------------------ statements

class Statement
{
public:
    // Prepared once and reused for every row. A prepare error throws DbError carrying SQLite's
    // message.
    Statement(sqlite3 *db, const char *sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // Finalizes the prepared statement owned by this object.
    ~Statement() { sqlite3_finalize(m_st); }
    // Copying is forbidden because two owners would both finalize the same handle.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the text, so the std::string may be a temporary that dies
    // before insert().
    void text(int i, const std::string &s) { sqlite3_bind_text(m_st, i, s.data(), int(s.size()), SQLITE_TRANSIENT); }
    void integer(int i, qint64 v) { sqlite3_bind_int64(m_st, i, v); }
    // Zero binds NULL. Vintage 0 (non-vintage), drink years 0 and alarm 0 are all stored as NULL.
    void integerOrNull(int i, int v) { v ? integer(i, v) : null(i); }
    void real(int i, double v) { sqlite3_bind_double(m_st, i, v); }
    void null(int i) { sqlite3_bind_null(m_st, i); }
    // SQLITE_STATIC means SQLite does not copy the bytes. The QByteArray must stay alive and
    // unchanged until insert() steps; the picture blobs come from a vector that outlives the
    // Generator.
    void blob(int i, const QByteArray &b) { sqlite3_bind_blob(m_st, i, b.constData(), int(b.size()), SQLITE_STATIC); }
    // An invalid (null) QDate binds NULL; any other date binds "YYYY-MM-DD" text.
    void dateOrNull(int i, const QDate &d) { d.isValid() ? text(i, isoDate(d)) : null(i); }

    // Runs the insert; returns the new row's id.
    qint64 insert()
    {
        // Runs the statement once for the parameters bound since the last insert.
        const int rc = sqlite3_step(m_st);
        // Reset and clear happen before the result is checked, so the statement is ready for the
        // next row even when this one fails.
        sqlite3_reset(m_st);
        // With bindings cleared, every parameter must be bound again for each row; one left
        // unbound would go in as NULL.
        sqlite3_clear_bindings(m_st);
        if (rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // The rowid SQLite assigned to this connection's latest insert, used as the foreign key of
        // the rows that follow.
        return sqlite3_last_insert_rowid(m_db);
    }

    // Zero-padded ISO form: 7 March 2025 gives "2025-03-07". Sixteen bytes hold any four-digit
    // year with room to spare.
    static std::string isoDate(const QDate &d)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        return buffer;
    }

private:
    // Kept for error messages and last_insert_rowid.
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};

// ------------------------------------------------------------------ reference data

struct Country {
    // Database id of the country row.
    qint64 id;
    // Country title, used by tieCategories and classFor.
    std::string title;
    // Two-letter prefix for wine codes, used when a wine is placed in the whole country only.
    std::string codePrefix;
};

// Region row: country is an index into Reference::countries, not an id; -1 when Id_Country matched
// no country.
struct Region {
    qint64 id;
    // Index into Reference::countries, or -1 when no country matched.
    int country;
    std::string title;
    std::string codePrefix;
};

// Appellation row: region is an index into Reference::regions, or -1. colorId is a WINE_COLOR id,
// or -1 when the column is NULL.
struct Appellation {
    qint64 id;
    // Index into Reference::regions, or -1 when no region matched.
    int region;
    // WINE_COLOR id, or -1 when the column is NULL.
    qint64 colorId;
    std::string title;
};

// Id and title pair used for colours, producers and suppliers.
struct Named {
    qint64 id;
    std::string title;
};

// A bottle format title together with the volume parsed from it.
struct Format {
    std::string title;
    double litres; // 0 when the title gives no volume
};

// All reference data, read once before generation. Region and Appellation hold indices into these
// vectors, so the vectors must keep their read order.
struct Reference {
    std::vector<Country> countries;
    std::vector<Region> regions;
    std::vector<Appellation> appellations;
    std::vector<Named> colours;
    std::vector<Named> producers;
    std::vector<Named> suppliers;
    // Values found under the Catégorie, Cépage, Classement and Alliance mets-vins branches of the
    // characteristics tree.
    std::vector<std::string> categories, grapes, classes, foods;
    std::vector<Format> formats;
    // places holds every location path; leafPlaces holds only those with no deeper path under
    // them.
    std::vector<std::string> places, leafPlaces;
    // Entries from the first COMBOITEMS row, offered for exit movements.
    std::vector<std::string> events, appreciations;
};

// Two capital letters for wine codes ("Bordeaux" gives "BO").
std::string codePrefix(const QString &title)
{
    // NFD splits accented letters into a base letter and a combining mark; the mark fails
    // isLetter, so only the base letter is kept. "Côtes du Rhône" keeps C, o, t, e, s… and gives
    // "CO"; "Île-de-France" gives "IL".
    QString letters;
    for (QChar c : title.normalized(QString::NormalizationForm_D))
        if (c.isLetter() && c.unicode() < 128)
            letters += c.toUpper();
    // Short results are padded with X: a title with a single ASCII letter gives e.g. "OX", and one
    // with none gives "XX".
    while (letters.size() < 2)
        letters += u'X';
    // Only the first two collected letters are kept.
    return utf8(letters.left(2));
}

double litresOf(const QString &format)
{
    // Matches a parenthesised volume such as "(75 cl)" or "(1,5 l)", in any letter case. The
    // pattern is static, so it is compiled once.
    static const QRegularExpression volume(QStringLiteral(R"(\(\s*([0-9]+(?:[.,][0-9]+)?)\s*(cl|l)\s*\))"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Titles without a volume in parentheses return 0.
    const QRegularExpressionMatch m = volume.match(format);
    if (!m.hasMatch())
        return 0;
    // A comma is accepted as the decimal separator: "1,5" becomes 1.5.
    double v = QString(m.captured(1)).replace(u',', u'.').toDouble();
    // Centilitres are divided by 100, so "(75 cl)" gives 0.75 and "(1,5 l)" gives 1.5.
    return m.captured(2).compare(u"cl", Qt::CaseInsensitive) == 0 ? v / 100.0 : v;
}

// A memo holds one entry per line: lines are split on newlines, trimmed, and blank ones dropped.
QStringList listEntries(const QVariant &memo)
{
    // Collects the non-blank trimmed lines in their original order.
    QStringList out;
    // Each line is copied so it can be trimmed in place.
    for (QString line : memo.toString().split(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            out << line;
    }
    // An empty or null memo yields an empty list.
    return out;
}

// Countries must be read before regions, and regions before appellations, because each later table
// is resolved to indices into the earlier vectors.
Reference readReference(const Connection &c)
{
    // Filled table by table; each vector keeps the ORDER BY Id order of its query.
    Reference r;
    // Countries come first so that regions can be resolved against them.
    ResultSet rs = c.select(QStringLiteral("SELECT Id, Title FROM WINE_COUNTRY ORDER BY Id"));
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString title = rs.at(i, 1).toString();
        // The code prefix is computed once here rather than once per wine.
        r.countries.push_back({rs.at(i, 0).toLongLong(), utf8(title), codePrefix(title)});
    }
    // Linear search by id; -1 when the id is unknown.
    const auto countryIndex = [&](qint64 id) {
        for (std::size_t i = 0; i < r.countries.size(); ++i)
            if (r.countries[i].id == id)
                return int(i);
        // An unknown country id yields -1.
        return -1;
    };
    // Regions are read after countries, whose indices they store.
    rs = c.select(QStringLiteral("SELECT Id, Id_Country, Title FROM WINE_REGION ORDER BY Id"));
    for (int i = 0; i < rs.rowCount(); ++i) {
        // A region whose Id_Country matches nothing keeps -1 and is later excluded from every
        // origin pool.
        const int country = countryIndex(rs.at(i, 1).toLongLong());
        const QString title = rs.at(i, 2).toString();
        // The region's own code prefix is used for wines placed in it.
        r.regions.push_back({rs.at(i, 0).toLongLong(), country, utf8(title), codePrefix(title)});
    }
    // Same linear search, over regions.
    const auto regionIndex = [&](qint64 id) {
        for (std::size_t i = 0; i < r.regions.size(); ++i)
            if (r.regions[i].id == id)
                return int(i);
        // An unknown region id yields -1.
        return -1;
    };
    // Appellations are read last of the geography tables, since they store region indices.
    rs = c.select(QStringLiteral("SELECT Id, Id_Region, Id_Color, Title FROM WINE_APPELLATION ORDER BY Id"));
    for (int i = 0; i < rs.rowCount(); ++i) {
        // An appellation with an unknown region keeps -1 and is later treated as unusable.
        const int region = regionIndex(rs.at(i, 1).toLongLong());
        const QVariant colour = rs.at(i, 2);
        // A NULL colour becomes -1, which colourFor treats as no colour of its own.
        r.appellations.push_back(
            {rs.at(i, 0).toLongLong(), region, colour.isNull() ? -1 : colour.toLongLong(), utf8(rs.at(i, 3).toString())});
    }

    // Colour titles are matched later against the titles in colourWeights.
    rs = c.select(QStringLiteral("SELECT Id, Title FROM WINE_COLOR ORDER BY Id"));
    for (int i = 0; i < rs.rowCount(); ++i)
        r.colours.push_back({rs.at(i, 0).toLongLong(), utf8(rs.at(i, 1).toString())});

    // Only company types 1 and 2 are read.
    rs = c.select(QStringLiteral("SELECT Id, CoType, Title FROM COMPAGNY WHERE CoType IN (1, 2) ORDER BY Id"));
    for (int i = 0; i < rs.rowCount(); ++i)
        (rs.at(i, 1).toInt() == 2 ? r.producers : r.suppliers)
            .push_back({rs.at(i, 0).toLongLong(), utf8(rs.at(i, 2).toString())});

    // The characteristics tree: each branch (level 0) is followed by its values.
    rs = c.select(QStringLiteral("SELECT NodeTitle, NodeLevel FROM TREE_MISC ORDER BY NodePos, Id"));
    // Points at the vector for the current level-0 branch, or is null for branches not listed
    // below. Rows before the first level-0 row, and rows under unlisted branches, are skipped.
    std::vector<std::string> *branch = nullptr;
    // True while inside the Format branch, whose values go to r.formats with their parsed volume.
    bool formats = false;
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString title = rs.at(i, 0).toString();
        // A level-0 row starts a new branch and is not itself a value.
        if (rs.at(i, 1).toInt() == 0) {
            // Format values need their parsed volume, so they take a separate path.
            formats = title == u"Format";
            // Branch titles must match exactly, accents included.
            branch = title == u"Catégorie"            ? &r.categories
                     : title == u"Cépage"             ? &r.grapes
                     : title == u"Classement"         ? &r.classes
                     : title == u"Alliance mets-vins" ? &r.foods
                                                      : nullptr;
            continue;
        }
        // Blank values are dropped.
        if (title.isEmpty())
            continue;
        if (formats)
            r.formats.push_back({utf8(title), litresOf(title)});
        else if (branch)
            branch->push_back(utf8(title));
    }

    // Location paths: the titles below "Localisations", joined by "/".
    rs = c.select(QStringLiteral("SELECT NodeTitle, NodeLevel FROM TREE_LOCATION ORDER BY NodePos, Id"));
    // stack[k] holds the title at level k of the current row's ancestry. With rows
    // Localisations(0), Cave(1), Casier A(2), Cellier(1), the stack at Cellier is cut back to
    // [Localisations] and becomes [Localisations, Cellier].
    std::vector<QString> stack;
    // Paths and their depths are collected first, because leafhood depends on the row that
    // follows.
    std::vector<std::string> paths;
    std::vector<int> levels;
    for (int i = 0; i < rs.rowCount(); ++i) {
        // Negative levels are treated as 0.
        const int level = std::max(0, rs.at(i, 1).toInt());
        // Truncates to the ancestors of this row, dropping the deeper entries left by the previous
        // row.
        stack.resize(std::size_t(level));
        stack.push_back(rs.at(i, 0).toString());
        // Root rows, and every tree not rooted at "Localisations", add no path.
        if (level == 0 || stack.front() != u"Localisations")
            continue;
        // The root title itself is left out of the path.
        QStringList parts;
        for (std::size_t k = 1; k < stack.size(); ++k)
            parts << stack[k];
        // Using the example rows, this yields "Cave", "Cave/Casier A" and "Cellier".
        paths.push_back(utf8(parts.join(u'/')));
        // Depths recorded in parallel with the paths.
        levels.push_back(level);
    }
    // Every path is a possible place; leaves are also listed separately.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        r.places.push_back(paths[i]);
        // A path is a leaf when the next kept path is not deeper. "Cave" (level 1) followed by
        // "Cave/Casier A" (level 2) is not a leaf; "Casier A" followed by "Cellier" (level 1) is.
        if (i + 1 == paths.size() || levels[i + 1] <= levels[i])
            r.leafPlaces.push_back(paths[i]);
    }

    // The first row of the value lists serves every dossier.
    rs = c.select(QStringLiteral("SELECT Event, Appreciation FROM COMBOITEMS ORDER BY Id"));
    // With no COMBOITEMS row, events and appreciations stay empty and exits are written with blank
    // ones.
    if (rs.rowCount() > 0) {
        for (const QString &e : listEntries(rs.at(0, 0)))
            r.events.push_back(utf8(e));
        for (const QString &a : listEntries(rs.at(0, 1)))
            r.appreciations.push_back(utf8(a));
    }
    // Returned by value; the Generator only keeps a reference to the caller's copy.
    return r;
}

// ------------------------------------------------------------------ kinds of wine

enum class Kind { Still, Sparkling, Sweet, Fortified, Spirit, Cider };

// Exact title match, lists tested in order. "Crémant" is Sparkling, but "Crémant d'Alsace" or an
// empty title falls through to Still.
Kind kindOf(const std::string &category)
{
    // Titles must match byte for byte, accents included.
    static const char *const sparkling[] = {"Vin effervescent", "Champagne", "Crémant"};
    static const char *const sweet[] = {"Vin moelleux", "Vin liquoreux"};
    static const char *const fortified[] = {"Vin doux naturel", "Vin de liqueur", "Vin de voile", "Porto", "Xérès"};
    static const char *const spirits[] = {"Whisky",     "Cognac", "Armagnac", "Calvados", "Rhum",
                                          "Eau-de-vie", "Gin",    "Vodka",    "Liqueur"};
    // True when the category equals any title in the given list.
    const auto in = [&](const auto &list) {
        return std::any_of(std::begin(list), std::end(list), [&](const char *t) { return category == t; });
    };
    if (in(sparkling))
        return Kind::Sparkling;
    if (in(sweet))
        return Kind::Sweet;
    if (in(fortified))
        return Kind::Fortified;
    if (in(spirits))
        return Kind::Spirit;
    // Cider is a single title rather than a list.
    if (category == "Cidre")
        return Kind::Cider;
    // Any title not listed, the empty one included, is a still wine.
    return Kind::Still;
}

// A cellar holds mostly still wines: weights of the usual category titles,
// any other title being rare.
double categoryWeight(const std::string &category)
{
    // Relative weights. Given only Vin tranquille, Champagne and Cidre, the weights are 140, 9 and
    // 0.6, so about 94% of wines are still.
    static const std::pair<const char *, double> weights[] = {
        {"Vin tranquille", 140}, {"Champagne", 9},     {"Vin effervescent", 5}, {"Crémant", 5},
        {"Vin moelleux", 5},     {"Vin liquoreux", 5}, {"Vin doux naturel", 3}, {"Porto", 2},
        {"Cognac", 2},           {"Whisky", 2},        {"Armagnac", 1.5},       {"Rhum", 1.5}};
    // First exact match wins.
    for (const auto &[title, w] : weights)
        if (category == title)
            return w;
    // Any unlisted category is rare but still possible.
    return 0.6;
}

// Colours by kind, by title; a title the database lacks is skipped.
std::vector<std::pair<const char *, double>> colourWeights(Kind kind, const std::string &category)
{
    // Weights are relative within each list; colourFor drops titles the database lacks and draws
    // among the rest.
    switch (kind) {
    case Kind::Still:
        // Still wines are mostly red, then white, then rosé.
        return {{"Rouge", 55}, {"Blanc", 30}, {"Rosé", 13}, {"Orange", 1}, {"Jaune", 1}};
    case Kind::Sparkling:
        return {{"Blanc", 80}, {"Rosé", 20}};
    case Kind::Sweet:
        return {{"Doré", 55}, {"Blanc", 45}};
    case Kind::Fortified:
        // Vin de voile is always yellow.
        if (category == "Vin de voile")
            return {{"Jaune", 1}};
        // Other fortified wines spread over four colours.
        return {{"Ambré", 35}, {"Rouge", 35}, {"Doré", 20}, {"Jaune", 10}};
    case Kind::Spirit:
        // Clear spirits are colourless.
        if (category == "Gin" || category == "Vodka" || category == "Eau-de-vie")
            return {{"Incolore", 1}};
        // Rum is mostly amber, sometimes colourless.
        if (category == "Rhum")
            return {{"Ambré", 70}, {"Incolore", 30}};
        // Liqueurs spread over four colours.
        if (category == "Liqueur")
            return {{"Ambré", 40}, {"Incolore", 30}, {"Orange", 15}, {"Rouge", 15}};
        // The remaining spirits (Whisky, Cognac, Armagnac, Calvados) are amber.
        return {{"Ambré", 1}};
    case Kind::Cider:
        // Cider is golden or yellow.
        return {{"Doré", 60}, {"Jaune", 40}};
    }
    // Not reached for the listed kinds; an empty list would make colourFor fall back to a uniform
    // pick.
    return {};
}

// Exact titles. Any grape not listed here goes to the red pool.
bool isWhiteGrape(const std::string &grape)
{
    static const char *const white[] = {
        "Chardonnay", "Sauvignon blanc",  "Sémillon",       "Muscadelle",   "Chenin blanc",   "Melon de Bourgogne",
        "Aligoté",    "Riesling",         "Gewurztraminer", "Pinot gris",   "Pinot blanc",    "Sylvaner",
        "Muscat",     "Viognier",         "Marsanne",       "Roussanne",    "Grenache blanc", "Vermentino (Rolle)",
        "Savagnin",   "Jacquère",         "Petit Manseng",  "Gros Manseng", "Mauzac",         "Ugni blanc",
        "Colombard",  "Grüner Veltliner", "Albariño"};
    // Exact match against the white list.
    return std::any_of(std::begin(white), std::end(white), [&](const char *t) { return grape == t; });
}

// Age grades; they are offered only to graded spirits.
bool isSpiritClass(const std::string &c)
{
    // Exact titles only.
    return c == "VS" || c == "VSOP" || c == "XO" || c == "Hors d'âge";
}

// Foreign classes are offered only through foreignClasses, never in the French pool.
bool isForeignClass(const std::string &c)
{
    // Exact titles only.
    return c == "DOC" || c == "DOCG" || c == "DOCa" || c == "Prädikatswein";
}

// Where a category comes from, beyond the appellations and regions named
// after it (Champagne, Cognac, Crémant d'Alsace...): titles of appellations,
// regions or countries. Titles the database lacks are ignored.
std::vector<const char *> origins(const std::string &category)
{
    // Only one row per category is consulted, the first with an equal title.
    static const std::pair<const char *, std::vector<const char *>> table[] = {
        {"Vin effervescent", {"Cava", "Prosecco", "Blanquette de Limoux", "Clairette de Die", "Vouvray"}},
        {"Vin liquoreux", {"Sauternes", "Barsac", "Loupiac", "Tokaji", "Bonnezeaux", "Quarts de Chaume"}},
        {"Vin moelleux", {"Monbazillac", "Saussignac", "Jurançon", "Coteaux du Layon", "Pacherenc du Vic-Bilh"}},
        {"Vin doux naturel",
         {"Banyuls", "Maury", "Rivesaltes", "Muscat de Rivesaltes", "Muscat de Frontignan", "Muscat de Beaumes-de-Venise",
          "Muscat du Cap Corse", "Rasteau"}},
        {"Vin de liqueur",
         {"Pineau des Charentes", "Floc de Gascogne", "Pommeau de Normandie", "Macvin du Jura", "Madère", "Marsala"}},
        {"Vin de voile", {"Château-Chalon", "L'Étoile"}},
        {"Xérès", {"Jerez-Xérès-Sherry", "Manzanilla-Sanlúcar de Barrameda"}},
        {"Cidre", {"Pays d'Auge"}},
        {"Eau-de-vie", {"Blanche Armagnac"}},
        {"Rhum", {"Martinique"}},
        {"Whisky", {"Écosse", "Irlande", "Japon"}},
    };
    // Returns the hint list for the matching category.
    for (const auto &[title, list] : table)
        if (category == title)
            return list;
    // Categories without a row get no hints, only what namedAfter finds.
    return {};
}

// "Cognac Fine Champagne" and "Armagnac-Ténarèze" are named after their
// category; "Bas-Armagnac" is not.
bool namedAfter(const std::string &title, const std::string &category)
{
    // Byte prefix test, so accents must match exactly. An empty category never matches.
    if (category.empty() || title.compare(0, category.size(), category) != 0)
        return false;
    // The prefix must end the title or be followed by a space or hyphen. "Cognac Fine Champagne"
    // passes for Cognac; "Bas-Armagnac" fails the prefix test for Armagnac.
    return title.size() == category.size() || title[category.size()] == ' ' || title[category.size()] == '-';
}

// Relative weights among French classes: an AOP is drawn about seven times as often as a Vin de
// France.
double frenchClassWeight(const std::string &c)
{
    if (c == "AOP")
        return 40;
    if (c == "AOC")
        return 25;
    if (c == "IGP")
        return 10;
    if (c == "Vin de France")
        return 6;
    // Any other French class weighs 1.
    return 1;
}

// The wine classes in use in a country.
std::vector<const char *> foreignClasses(const std::string &country)
{
    // Only classes the database also holds are kept, in classFor.
    if (country == "Italie")
        return {"DOC", "DOCG"};
    if (country == "Espagne")
        return {"DOC", "DOCa"};
    if (country == "Portugal")
        return {"DOC"};
    if (country == "Allemagne" || country == "Autriche")
        return {"Prädikatswein"};
    // France and unlisted countries get nothing from here; classFor handles France separately.
    return {};
}

// A weight of 0 removes a format from the draw. If every format weighs 0, formatFor picks
// uniformly instead.
double formatWeight(Kind kind, const std::string &title, double litres)
{
    // Volumes parsed from text are compared with a tolerance of 1 mL.
    const auto near = [&](double v) { return std::abs(litres - v) < 0.001; };
    // For spirits, 70 cL dominates. Any other volume, including an unknown one (0), weighs 0.
    if (kind == Kind::Spirit) {
        if (near(0.7))
            return 85;
        if (near(1.0))
            return 6;
        if (near(0.5))
            return 5;
        // 20 cL and 35 cL flasks are occasional; everything else is excluded for spirits.
        return near(0.2) || near(0.35) ? 2 : 0;
    }
    // A Clavelin is recognised by its title, whatever its parsed volume.
    if (kind == Kind::Fortified && title.find("Clavelin") != std::string::npos)
        return 20;
    // The standard 75 cL bottle dominates for all other kinds.
    if (near(0.75))
        return 84;
    if (near(1.5))
        return 6;
    // Half bottles are common for sweet wines.
    if (near(0.375))
        return kind == Kind::Sweet ? 30 : 5;
    // 50 cL bottles suit sweet and fortified wines.
    if (near(0.5))
        return kind == Kind::Sweet || kind == Kind::Fortified ? 10 : 1;
    if (near(3.0))
        return 1;
    // An unknown volume (0) weighs 0.3; large formats above 3 L weigh 0.15.
    return litres > 3.0 ? 0.15 : 0.3;
}

// ------------------------------------------------------------------ names

const char *const kStarts[] = {"Bel",   "Beau", "Mont", "Val", "Roc",  "Pey",  "Lar", "Cam", "Font", "Mira",
                               "Sauve", "Tour", "Cler", "Mar", "Bour", "Cha",  "Ver", "Bra", "Gal",  "Lan",
                               "Cour",  "Ros",  "Mal",  "Ter", "Vil",  "Bois", "Gra", "Pon", "Cas",  "Mer"};
// Three of the twelve entries are empty, so a quarter of invented names have no middle syllable:
// "Mont" + "" + "val" gives "Montval".
const char *const kMiddles[] = {"", "", "", "a", "e", "i", "o", "ou", "an", "er", "il", "es"};
// Name endings; placeName draws one after the middle.
const char *const kEnds[] = {"lais",  "mont",  "val",   "brune", "ville", "gnac", "zac",  "rac",   "lieu",  "sac",
                             "roque", "nelle", "serre", "guet",  "ret",   "chet", "ton",  "vent",  "rive",  "combe",
                             "las",   "rens",  "gues",  "let",   "card",  "bert", "dieu", "lande", "court", "mas"};
// Saints' names, always written after "Saint-".
const char *const kSaints[] = {"Martin",  "Jean", "Pierre",  "Vincent", "Julien", "Georges", "Laurent",
                               "Hilaire", "Roch", "Germain", "Sauveur", "Aubin",  "Didier",  "Félix"};
// Place complements, written after "Domaine ", "Clos " or "Mas ".
const char *const kPlaces[] = {"de la Combe",       "des Cailloux", "du Moulin",         "de la Tour",     "des Genêts",
                               "du Prieuré",        "de l'Abbaye",  "des Vignes Hautes", "du Vieux Chêne", "de la Source",
                               "des Terres Rouges", "du Coteau",    "de la Garenne",     "des Oliviers",   "de Bellevue",
                               "des Sablons",       "du Puits",     "de la Chapelle",    "des Amandiers",  "du Grand Pré",
                               "des Trois Croix",   "de la Butte",  "des Perrières",     "du Pigeonnier",  "de la Fontaine",
                               "des Lauzes"};
// Named places used whole, or followed by an invented name.
const char *const kLieux[] = {"La Croix",    "La Tour",        "La Garde",     "Les Ormes",   "La Rose",       "Le Prieuré",
                              "Les Charmes", "La Closerie",    "Le Moulin",    "La Gravière", "Les Tuileries", "La Fleur",
                              "Le Tertre",   "La Commanderie", "Les Justices", "La Bastide"};
// Cuvée names, after "Cuvée " or after an appellation title.
const char *const kCuvees[] = {"Prestige",      "Tradition", "Vieilles Vignes", "Élégance",   "Réserve",    "Grande Réserve",
                               "des Vignerons", "du Patron", "Héritage",        "Les Galets", "Sélection",  "Fût de chêne",
                               "Les Terrasses", "Intuition", "Tête de cuvée",   "Louise",     "Marguerite", "Clément",
                               "Émilie",        "des Silex", "Les Schistes"};
// Suffixes appended to some estate titles; each carries its own leading space.
const char *const kSuffixes[] = {" Vieilles Vignes", " Réserve",      " Cuvée Prestige",        " Grande Réserve",
                                 " Les Terrasses",   " Élevé en fût", " Sélection parcellaire", " Tradition"};
// Spirit styles, written after the category title.
const char *const kSpiritStyles[] = {"Fine",        "Réserve", "Vieille Réserve", "Hors d'âge", "12 ans d'âge", "15 ans d'âge",
                                     "Single malt", "Tourbé",  "Blanc",           "Ambré",      "Brut de fût"};

// Three draws joined: "Bel" + "a" + "roque" gives "Belaroque".
std::string placeName(Rng &rng)
{
    // Start syllable, first of the three draws.
    std::string s = rng.pick(kStarts);
    s += rng.pick(kMiddles);
    s += rng.pick(kEnds);
    // The three parts are joined with no separator.
    return s;
}

// One draw chooses the shape: 45% a plain name, 15% "Haut-" plus a name, 12% two names joined by a
// hyphen, 8% a saint, 13% a named place, 7% a named place followed by a name.
std::string estate(Rng &rng)
{
    // Single draw that selects the shape.
    const int r = rng.below(100);
    if (r < 45)
        return placeName(rng);
    if (r < 60)
        return "Haut-" + placeName(rng);
    if (r < 72)
        return placeName(rng) + "-" + placeName(rng);
    if (r < 80)
        return std::string("Saint-") + rng.pick(kSaints);
    if (r < 93)
        return rng.pick(kLieux);
    // The remaining 7%: a named place followed by an invented name.
    return std::string(rng.pick(kLieux)) + " " + placeName(rng);
}

// Spirits are "category style" with an invented name half the time. Other kinds take one of nine
// shapes from a 0..99 draw; an appellation title is used only when geography chose one, otherwise
// that band becomes "Domaine " plus an estate.
std::string wineTitle(Rng &rng, Kind kind, const std::string &category, const Appellation *appellation)
{
    // Spirits skip the estate shapes entirely.
    if (kind == Kind::Spirit)
        return category + " " + rng.pick(kSpiritStyles) + (rng.chance(0.5) ? " " + placeName(rng) : std::string());
    // Title under construction for every kind except spirits.
    std::string t;
    // One draw picks the shape band.
    const int r = rng.below(100);
    if (r < 28)
        t = "Château " + estate(rng);
    else if (r < 52)
        t = "Domaine " + (rng.chance(0.5) ? "de " + placeName(rng) : std::string(rng.pick(kPlaces)));
    else if (r < 60)
        t = "Clos "
            + (rng.chance(0.4)   ? std::string("Saint-") + rng.pick(kSaints)
               : rng.chance(0.5) ? std::string(rng.pick(kPlaces))
                                 : placeName(rng));
    else if (r < 70)
        t = std::string("Cuvée ") + rng.pick(kCuvees);
    else if (r < 75)
        t = "Mas " + (rng.chance(0.5) ? "de " + placeName(rng) : std::string(rng.pick(kPlaces)));
    else if (r < 80)
        t = "Maison " + placeName(rng);
    else if (r < 85)
        t = rng.chance(0.5) ? "Les Hauts de " + placeName(rng) : std::string("Prieuré Saint-") + rng.pick(kSaints);
    else if (appellation)
        t = appellation->title + (rng.chance(0.5) ? std::string(" Cuvée ") + rng.pick(kCuvees) : " " + placeName(rng));
    else
        t = "Domaine " + estate(rng);
    // A suffix is possible only for Château, Domaine and Clos (below 60) and for Mas and Maison
    // (70 to 79), each time with one chance in four.
    if ((r < 60 || (r >= 70 && r < 80)) && rng.chance(0.25))
        t += rng.pick(kSuffixes);
    // The finished title.
    return t;
}

// Written as Remark1 for one wine in five.
const char *const kRemarks[] = {"À carafer une heure avant le service.",
                                "Belle garde : attendre encore quelques années.",
                                "Acheté lors d'une visite au domaine.",
                                "Très bon rapport qualité-prix.",
                                "Élevage en fûts de chêne.",
                                "Vin nature, sans sulfites ajoutés.",
                                "À boire bien frais.",
                                "Cadeau d'un ami.",
                                "Millésime remarquable.",
                                "Bouchons à surveiller.",
                                "Vignes en coteaux, vendanges manuelles.",
                                "Conseillé par le caviste.",
                                "Agriculture biologique.",
                                "Un peu fermé à l'ouverture, s'ouvre à l'aération."};
// Guests are drawn only for exit movements, blank three times in ten.
const char *const kGuests[] = {
    "Anne",          "Sophie et Marc",      "Les voisins",       "Toute la famille", "Huit amis",
    "Paul et Julie", "Collègues de bureau", "Les beaux-parents", "Claire",           "Le club de dégustation",
    "Thomas",        "Les cousins"};
// Dishes are drawn only for exit movements, blank three times in ten.
const char *const kDishes[] = {"Côte de bœuf",     "Plateau de fromages", "Poulet rôti",       "Huîtres",
                               "Magret de canard", "Tarte aux pommes",    "Risotto aux cèpes", "Blanquette de veau",
                               "Saumon fumé",      "Fondue savoyarde",    "Gigot d'agneau",    "Choucroute",
                               "Sole meunière",    "Civet de lièvre",     "Fraisier"};

// ------------------------------------------------------------------ pictures

// A label-like picture with a grain that JPEG cannot squeeze much.
QImage labelPicture(Rng &rng, int width, int height, int noise)
{
    // RGB888, three bytes per pixel, written row by row through scanLine.
    QImage image(width, height, QImage::Format_RGB888);
    // Base hue for both ends of the gradient.
    const int hue = rng.below(360);
    // Top colour: the base hue with random saturation and value.
    const QColor top = QColor::fromHsv(hue, 120 + rng.below(100), 90 + rng.below(80));
    // The bottom colour's hue is 40° further round the wheel, wrapping at 360.
    const QColor bottom = QColor::fromHsv((hue + 40) % 360, 160, 40 + rng.below(60));
    // For an 800-pixel height, the label band covers rows 266 to 599.
    const int labelTop = height / 3, labelBottom = height * 3 / 4;
    // For a 600-pixel width, the label covers columns 75 to 524.
    const int margin = width / 8;
    // Every row is filled, band or not.
    for (int y = 0; y < height; ++y) {
        // Raw access to the row's bytes.
        uchar *line = image.scanLine(y);
        // Blend factor from 0 at the top to nearly 1 at the bottom.
        const double f = double(y) / height;
        // The background colour for this row, interpolated between top and bottom.
        int base[3] = {int(top.red() * (1 - f) + bottom.red() * f), int(top.green() * (1 - f) + bottom.green() * f),
                       int(top.blue() * (1 - f) + bottom.blue() * f)};
        // Rows inside the label band.
        const bool band = y >= labelTop && y < labelBottom;
        // Within the band, every third run of 24 rows is a stripe: rows 290 to 313 stripe, then
        // rows 362 to 385.
        const bool stripe = band && ((y - labelTop) / 24) % 3 == 1;
        // Every pixel of the row is written.
        for (int x = 0; x < width; ++x) {
            // Pixels inside both the band and the horizontal margins.
            const bool onLabel = band && x >= margin && x < width - margin;
            // One pass per colour channel.
            for (int k = 0; k < 3; ++k) {
                // Stripe pixels are (60, 100, 140), other label pixels (235, 225, 215), and the
                // rest take the gradient.
                int v = onLabel ? (stripe ? 60 + 40 * k : 235 - 10 * k) : base[k];
                // Uniform noise from -noise to +noise per channel: with noise 28, below(57) - 28.
                v += rng.below(2 * noise + 1) - noise;
                // Clamped so the noise cannot wrap a byte.
                line[3 * x + k] = uchar(std::clamp(v, 0, 255));
            }
        }
    }
    // The finished picture, returned to be encoded.
    return image;
}

// Encodes to memory so the size can be measured and the bytes stored without touching the disk.
QByteArray jpegBytes(const QImage &image, int quality)
{
    // Filled through the buffer that writes into it.
    QByteArray bytes;
    // The buffer writes straight into bytes.
    QBuffer buffer(&bytes);
    // Opened for writing before the save.
    buffer.open(QIODevice::WriteOnly);
    // JPEG at the given quality.
    image.save(&buffer, "JPG", quality);
    // The encoded bytes.
    return bytes;
}

// The thumbnail the wine editor stores: the picture fitted into the box,
// centred on white, as a 24-bit bitmap.
QByteArray thumbnail(const QImage &picture, int box)
{
    // Scaled to fit the box with its aspect kept. A 600×800 picture in a 150 box becomes 150 high
    // and about 112 wide.
    const QImage fitted = picture.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Square white canvas of the box size.
    QImage canvas(box, box, QImage::Format_RGB888);
    // White shows wherever the fitted picture does not reach.
    canvas.fill(Qt::white);
    // Offsets that centre the picture; for the example above, left is about 19 and top is 0.
    const int left = (box - fitted.width()) / 2, top = (box - fitted.height()) / 2;
    // Row by row onto the canvas.
    for (int y = 0; y < fitted.height(); ++y)
        std::copy_n(fitted.constScanLine(y), fitted.width() * 3, canvas.scanLine(y + top) + left * 3);
    // Filled through the buffer below.
    QByteArray bytes;
    // The buffer writes straight into bytes.
    QBuffer buffer(&bytes);
    // Opened for writing before the save.
    buffer.open(QIODevice::WriteOnly);
    // Written as a BMP file in memory.
    canvas.save(&buffer, "BMP");
    // The bitmap bytes that go into the thumbnail column.
    return bytes;
}

// jpeg is written to the Images folder; mini1 and mini2 are the 150 and 65 box thumbnails bound to
// ImgMini1 and ImgMini2.
struct Picture {
    // One full picture and its two thumbnails.
    QByteArray jpeg, mini1, mini2;
};

// A few distinct pictures, reused round the wines: encoding one per wine
// would make the generator as slow as the thing being measured.
std::vector<Picture> makePictures(unsigned seed, int wanted)
{
    // Stays empty when no picture is wanted.
    std::vector<Picture> out;
    if (wanted <= 0)
        return out;
    // XOR with a constant gives a stream separate from the Generator's, so asking for pictures
    // does not change which wines are drawn.
    Rng rng(seed ^ 0x9e3779b9u);
    // Fixed picture size and noise level for every picture.
    const int width = 600, height = 800, noise = 28;
    // Aim of 200 KiB per JPEG.
    const int target = 200 * 1024;
    // One quality for all, found on the first picture.
    const QImage first = labelPicture(rng, width, height, noise);
    // Binary search over qualities 10 to 95. If quality 52 gives 180 KiB, below the target, low
    // becomes 53 and the search moves up.
    int low = 10, high = 95, quality = 75;
    // The encoding found closest to the target so far.
    QByteArray best;
    // Ends when the range is empty.
    while (low <= high) {
        // Midpoint of the range still open.
        const int q = (low + high) / 2;
        // Encodes the first picture at this quality.
        QByteArray bytes = jpegBytes(first, q);
        // Keeps whichever encoding lies closest to the target, not merely the last one tried.
        if (best.isEmpty() || std::abs(bytes.size() - target) < std::abs(best.size() - target)) {
            best = bytes;
            quality = q;
        }
        // A smaller file means the quality can rise.
        if (bytes.size() < target)
            low = q + 1;
        else
            high = q - 1;
    }
    // At most 12 distinct pictures; wines beyond that reuse them in turn.
    const int count = std::min(wanted, 12);
    // One entry per distinct picture.
    for (int i = 0; i < count; ++i) {
        // The first picture is reused rather than drawn again.
        const QImage image = i == 0 ? first : labelPicture(rng, width, height, noise);
        // The first picture reuses the encoding kept by the search; the others are encoded at the
        // quality found.
        out.push_back({i == 0 ? best : jpegBytes(image, quality), thumbnail(image, 150), thumbnail(image, 65)});
    }
    // Shared by the Generator and the file-writing loop in generate.
    return out;
}

// ------------------------------------------------------------------ the cellar

double roundTo(double v, double step)
{
    // Rounds to the nearest multiple of step: 12.34 at 0.1 gives 12.3; 41.6 at 1 gives 42.
    return std::round(v / step) * step;
}

// Both ends are included.
QDate randomDay(Rng &rng, const QDate &from, const QDate &to)
{
    // When to is not after from, from is returned and no draw is made.
    if (to <= from)
        return from;
    // Adds a random number of days to from.
    return from.addDays(rng.below(int(from.daysTo(to)) + 1));
}

// Running totals, copied out to GenerateCounts at the end.
struct Stats {
    // Wines, bottle lines, bottles still held, and movements written.
    qint64 wines = 0, lines = 0, bottles = 0, movements = 0;
};

class Generator
{
public:
    // The three inserts are prepared once on the given connection. Their ?n numbers match the bind
    // indices in addWine and addLine. Columns always left empty are written as literals in the
    // SQL.
    Generator(sqlite3 *db, const Reference &ref, const GenerateOptions &o, qint64 dossier, const std::vector<Picture> &pictures)
        : m_ref(ref)
        , m_o(o)
        , m_dossier(dossier)
        , m_pictures(pictures)
        , m_rng(o.seed)
        , m_wine(db, "INSERT INTO WINE (Id_File, Id_Producer, Id_Country, Id_Region, Id_Appellation, Title, Code, "
                     "Cepage, Color, Classification, Category, CellarTemperature, ServeTemperature, Remark1, Remark2, "
                     "Misc11, Misc12, AlarmStock, PurchaseStock, Rate, Alcohol, Food, ImgMini1, ImgMini2) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, '', '', '', ?15, ?16, ?17, "
                     "?18, ?19, ?20, ?21)")
        , m_bottle(db, "INSERT INTO BOTTLE (Id_File, Id_PurchaseCompagny, Id_Wine, Vintage, DrinkYearBegin, "
                       "DrinkYearEnd, BestYearBegin, BestYearEnd, Format, Quantity, \"Exit\", PurchaseDate, "
                       "PurchasePrice, PurchaseValue, Location, Remark1, Remark2) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, NULL, ?11, ?12, ?13, ?14, '', '')")
        , m_historic(db, "INSERT INTO HISTORIC (Id_File, Id_Wine, Id_Bottle, ActionType, ActionDate, Quantity, "
                         "Vintage, Format, PurchaseDate, PurchaseCompagny, PurchasePrice, PurchaseValue, Event, "
                         "Appreciation, Guest, Dish, Remark) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, '')")
    {
        // Parallel to m_ref.categories, so a weighted draw returns a category index.
        for (const std::string &c : m_ref.categories)
            m_categoryWeights.push_back(categoryWeight(c));
        // Grapes are split by colour once, up front.
        for (std::size_t i = 0; i < m_ref.grapes.size(); ++i)
            (isWhiteGrape(m_ref.grapes[i]) ? m_whiteGrapes : m_redGrapes).push_back(m_ref.grapes[i]);
        // Each class goes into at most one pool.
        for (const std::string &c : m_ref.classes) {
            // Age grades form the spirit pool.
            if (isSpiritClass(c)) {
                m_spiritClasses.push_back(c);
            } else if (!isForeignClass(c)) {
                // Classes that are neither spirit grades nor foreign form the French pool.
                m_frenchClasses.push_back(c);
                // Parallel to m_frenchClasses.
                m_frenchClassWeights.push_back(frenchClassWeight(c));
            }
        }
        // Uses only m_ref, so it needs no other member to be set first.
        tieCategories();
    }

    // One wine per index 0..wines-1. Ids come back in creation order, so the i-th id is the wine
    // given picture i.
    std::vector<qint64> run()
    {
        // Filled in creation order.
        std::vector<qint64> ids;
        // A negative wine count reserves nothing.
        ids.reserve(std::size_t(std::max(0, m_o.wines)));
        // Index i is also what addWine uses to decide on pictures.
        for (int i = 0; i < m_o.wines; ++i)
            ids.push_back(addWine(i));
        // The caller uses these ids to name picture files.
        return ids;
    }

    // Public so generate can copy the totals after run().
    Stats stats;

private:
    // Ids are database ids, -1 for none. app and countryRow point into m_ref. prefix stays "VN"
    // when no place is chosen.
    struct Geo {
        // Database ids bound into WINE; -1 means none.
        qint64 country = -1, region = -1, appellation = -1;
        // The chosen appellation, if any.
        const Appellation *app = nullptr;
        // The country used by classFor.
        const Country *countryRow = nullptr;
        // Code prefix for the wine code.
        std::string prefix = "VN";
    };

    // The places each category is tied to, and what is left for the others:
    // a Champagne comes from Champagne, and nothing else does.
    struct Origin {
        std::vector<int> appellations, regions, countries;
        // A category with no tie at all draws from the free pools instead.
        bool any() const { return !appellations.empty() || !regions.empty() || !countries.empty(); }
    };

    // Four passes, each lower priority than the one before: appellations named after or hinted for
    // a category; then countries and regions by title or hint; then unclaimed appellations take
    // their region's owner; then everything is sorted into per-category or free pools. The first
    // category in list order wins any clash.
    void tieCategories()
    {
        // Sizes of the three geography tables.
        const std::size_t na = m_ref.appellations.size(), nr = m_ref.regions.size(), nc = m_ref.countries.size();
        // Owner category index per row, or -1 while unclaimed.
        std::vector<int> appOwner(na, -1), regionOwner(nr, -1), countryOwner(nc, -1);
        // One Origin per category, all empty.
        m_origins.assign(m_ref.categories.size(), {});
        // Only appellations whose region and that region's country both resolved are ever placed.
        const auto usable = [&](int a) {
            // Region index of the appellation, possibly -1.
            const int region = m_ref.appellations[std::size_t(a)].region;
            // Both links must have resolved.
            return region >= 0 && m_ref.regions[std::size_t(region)].country >= 0;
        };
        // Appellations first, by name or by the table; then whole regions and
        // countries, whose appellations not already taken go with them.
        for (std::size_t c = 0; c < m_ref.categories.size(); ++c) {
            // Each category in list order.
            const std::string &category = m_ref.categories[c];
            // Extra titles tied to this category.
            const std::vector<const char *> hints = origins(category);
            // A category claims an appellation named after it, such as "Champagne" or "Cognac Fine
            // Champagne", or one in its hint list, such as "Sauternes" for Vin liquoreux.
            for (std::size_t a = 0; a < na; ++a) {
                // Title compared by name and against the hints.
                const std::string &t = m_ref.appellations[a].title;
                // Exact match against any hint.
                const bool hinted = std::any_of(hints.begin(), hints.end(), [&](const char *h) { return t == h; });
                // Only unclaimed, usable appellations can be taken.
                if (appOwner[a] < 0 && usable(int(a)) && (namedAfter(t, category) || hinted))
                    appOwner[a] = int(c);
            }
        }
        // Second pass, over countries and regions.
        for (std::size_t c = 0; c < m_ref.categories.size(); ++c) {
            // Same category order as before.
            const std::string &category = m_ref.categories[c];
            // Hints are looked up again for this pass.
            const std::vector<const char *> hints = origins(category);
            // Whole places must equal the category title or a hint exactly: the Whisky hints claim
            // the countries "Écosse", "Irlande" and "Japon".
            const auto wanted = [&](const std::string &t) {
                return t == category || std::any_of(hints.begin(), hints.end(), [&](const char *h) { return t == h; });
            };
            // Countries claimed by title or hint.
            for (std::size_t k = 0; k < nc; ++k)
                if (countryOwner[k] < 0 && wanted(m_ref.countries[k].title))
                    countryOwner[k] = int(c);
            // A region is claimed by its own title or hint, or because its country went to the
            // same category.
            for (std::size_t r = 0; r < nr; ++r) {
                // Regions without a resolved country are never claimed.
                const int country = m_ref.regions[r].country;
                if (regionOwner[r] < 0 && country >= 0
                    && (wanted(m_ref.regions[r].title) || countryOwner[std::size_t(country)] == int(c)))
                    regionOwner[r] = int(c);
            }
        }
        // Unclaimed appellations follow their region's owner.
        for (std::size_t a = 0; a < na; ++a) {
            // Index of the appellation's region.
            const int region = m_ref.appellations[a].region;
            // Only usable appellations in a claimed region are affected.
            if (appOwner[a] < 0 && usable(int(a)) && regionOwner[std::size_t(region)] >= 0)
                appOwner[a] = regionOwner[std::size_t(region)];
        }
        // Usable appellations go to their owner's pool or to the free pool; unusable ones go
        // nowhere.
        for (std::size_t a = 0; a < na; ++a)
            if (usable(int(a)))
                (appOwner[a] >= 0 ? m_origins[std::size_t(appOwner[a])].appellations : m_freeAppellations).push_back(int(a));
        // A region whose appellations all went to a category (Normandie,
        // Andalousie) is left to those categories.
        std::vector<int> appellations(nr, 0), freeAppellations(nr, 0);
        // Per region: how many usable appellations it has, and how many of them are unclaimed.
        for (std::size_t a = 0; a < na; ++a)
            if (usable(int(a))) {
                // Index of the appellation's region.
                const std::size_t region = std::size_t(m_ref.appellations[a].region);
                // Counts every usable appellation.
                ++appellations[region];
                // Counts only the unclaimed ones.
                freeAppellations[region] += appOwner[a] < 0;
            }
        // Regions without a country are never offered.
        for (std::size_t r = 0; r < nr; ++r) {
            if (m_ref.regions[r].country < 0)
                continue;
            // A claimed region goes to its owner's pool.
            if (regionOwner[r] >= 0)
                m_origins[std::size_t(regionOwner[r])].regions.push_back(int(r));
            else if (appellations[r] == 0 || freeAppellations[r] > 0)
                m_freeRegions.push_back(int(r));
        }
        // Every country lands either in a category's pool or in the free pool.
        for (std::size_t k = 0; k < nc; ++k)
            (countryOwner[k] >= 0 ? m_origins[std::size_t(countryOwner[k])].countries : m_freeCountries).push_back(int(k));
    }

    // One draw r decides the level: below 85 an appellation, below 95 a region, otherwise a
    // country. Each level falls through when its pool is empty, so r = 90 with no regions gives a
    // country. With all pools empty the defaults stay: ids -1, prefix "VN".
    Geo geography(int category, Kind kind)
    {
        // Defaults mean no place.
        Geo g;
        // The category's own ties are used when it has any; otherwise the free pools.
        const Origin *origin =
            category >= 0 && m_origins[std::size_t(category)].any() ? &m_origins[std::size_t(category)] : nullptr;
        // Appellation pool for this category.
        const std::vector<int> &apps = origin ? origin->appellations : m_freeAppellations;
        // Region pool for this category.
        const std::vector<int> &regions = origin ? origin->regions : m_freeRegions;
        // Country pool for this category.
        const std::vector<int> &countries = origin ? origin->countries : m_freeCountries;
        // One draw for all three levels.
        const int r = m_rng.below(100);
        // Spirits with no tie of their own are never given an appellation.
        const bool appellationWanted = kind != Kind::Spirit || origin;
        if (appellationWanted && !apps.empty() && (r < 85 || regions.empty())) {
            // Uniform pick from the chosen pool.
            const Appellation &a = m_ref.appellations[std::size_t(m_rng.pick(apps))];
            // Kept for colourFor and wineTitle.
            g.app = &a;
            // Database id bound into WINE.
            g.appellation = a.id;
            // The appellation's region also sets its country and code prefix.
            setRegion(g, a.region);
        } else if (!regions.empty() && (r < 95 || countries.empty())) {
            // A whole region, with its country.
            setRegion(g, m_rng.pick(regions));
        } else if (!countries.empty()) {
            // A whole country only.
            const Country &c = m_ref.countries[std::size_t(m_rng.pick(countries))];
            // Database id bound into WINE.
            g.country = c.id;
            // Kept for classFor.
            g.countryRow = &c;
            // The country's prefix is used for the code.
            g.prefix = c.codePrefix;
        }
        // Whatever level was reached.
        return g;
    }

    // Requires a region whose country index is 0 or more; the pools hold only such regions and
    // usable appellations.
    void setRegion(Geo &g, int regionIndex)
    {
        // Region row from the reference data.
        const Region &region = m_ref.regions[std::size_t(regionIndex)];
        // Its country row.
        const Country &country = m_ref.countries[std::size_t(region.country)];
        // Database ids go into Geo.
        g.region = region.id;
        // The region's country goes into Geo as well.
        g.country = country.id;
        // Kept for classFor.
        g.countryRow = &country;
        // The region's prefix overrides the country's.
        g.prefix = region.codePrefix;
    }

    // Tries in order: the appellation's own colour, then Rosé when the appellation title contains
    // "Rosé", then a weighted draw over the kind's colours the database holds, then any colour at
    // random. Returns an empty title when there are no colours.
    std::string colourFor(Kind kind, const std::string &category, const Geo &g)
    {
        // No colours means an empty title.
        if (m_ref.colours.empty())
            return {};
        // Only a positive colour id is looked up.
        if (g.app && g.app->colorId > 0)
            for (const Named &c : m_ref.colours)
                if (c.id == g.app->colorId)
                    return c.title;
        // Rosé d'Anjou, Rosé des Riceys
        if (g.app && g.app->title.find("Rosé") != std::string::npos)
            for (const Named &c : m_ref.colours)
                if (c.title == "Rosé")
                    return c.title;
        // Pointers into m_ref.colours, which outlives the call.
        std::vector<const std::string *> titles;
        std::vector<double> weights;
        // Colours the database lacks are skipped here.
        for (const auto &[title, w] : colourWeights(kind, category))
            for (const Named &c : m_ref.colours)
                if (c.title == title) {
                    // Title of a colour the database holds.
                    titles.push_back(&c.title);
                    // Its weight, parallel to titles.
                    weights.push_back(w);
                }
        // No colour of the kind's list exists, so any colour is chosen.
        if (titles.empty())
            return m_rng.pick(m_ref.colours).title;
        // Weighted draw among the colours that exist.
        return *titles[std::size_t(m_rng.weighted(weights))];
    }

    // No grape for spirits, cider or when there are no grapes, and none for 8% of the rest.
    // Otherwise a grape is drawn uniformly from a pool matching the colour.
    std::string grapeFor(Kind kind, const std::string &colour)
    {
        // Spirits, cider and wines without grapes get an empty grape.
        if (m_ref.grapes.empty() || kind == Kind::Spirit || kind == Kind::Cider || m_rng.chance(0.08))
            return {};
        // Light colours draw white grapes.
        const bool white = colour == "Blanc" || colour == "Doré" || colour == "Jaune" || colour == "Orange";
        // Red and rosé draw red grapes.
        const bool red = colour == "Rouge" || colour == "Rosé";
        // Amber, colourless, an empty colour, or an empty matching pool fall back to all grapes.
        const std::vector<std::string> &pool = white && !m_whiteGrapes.empty() ? m_whiteGrapes
                                               : red && !m_redGrapes.empty()   ? m_redGrapes
                                                                               : m_ref.grapes;
        // Uniform within the pool.
        return m_rng.pick(pool);
    }

    // Three cases. Graded spirits get an age class 70% of the time. Wines from a country other
    // than France get one of that country's classes 50% of the time. France, or no country at all,
    // gets a weighted French class 60% of the time.
    std::string classFor(Kind kind, const std::string &category, const Geo &g)
    {
        // Spirits are handled first.
        if (kind == Kind::Spirit) {
            // Only four spirit categories carry age grades.
            const bool graded = category == "Cognac" || category == "Armagnac" || category == "Calvados" || category == "Rhum";
            // Empty unless graded and a grade is drawn.
            return graded && !m_spiritClasses.empty() && m_rng.chance(0.7) ? m_rng.pick(m_spiritClasses) : std::string();
        }
        // Foreign countries use their own classes.
        if (g.countryRow && g.countryRow->title != "France") {
            // The country's classes that the database holds.
            std::vector<std::string> pool;
            for (const char *c : foreignClasses(g.countryRow->title))
                if (std::find(m_ref.classes.begin(), m_ref.classes.end(), c) != m_ref.classes.end())
                    pool.push_back(c);
            // Empty half the time, or when the country has none.
            return !pool.empty() && m_rng.chance(0.5) ? m_rng.pick(pool) : std::string();
        }
        // Weighted by frenchClassWeight through the parallel weight vector.
        return !m_frenchClasses.empty() && m_rng.chance(0.6) ? m_frenchClasses[std::size_t(m_rng.weighted(m_frenchClassWeights))]
                                                             : std::string();
    }

    // Empty for 15% of wines. Otherwise one food for spirits and one to three for the others, all
    // distinct, joined with ", ".
    std::string foodFor(Kind kind)
    {
        // No foods, or the 15%, gives an empty string.
        if (m_ref.foods.empty() || m_rng.chance(0.15))
            return {};
        // Spirits get one food; other kinds get one to three.
        const int n = kind == Kind::Spirit ? 1 : m_rng.between(1, 3);
        // Indices of the foods chosen so far.
        std::vector<int> chosen;
        // The target is capped at the number of foods, so asking for 3 with only 2 foods stops at
        // 2 instead of looping forever.
        while (int(chosen.size()) < std::min(n, int(m_ref.foods.size()))) {
            // Candidate food index.
            const int f = m_rng.below(int(m_ref.foods.size()));
            // Duplicates are redrawn.
            if (std::find(chosen.begin(), chosen.end(), f) == chosen.end())
                chosen.push_back(f);
        }
        // The joined list.
        std::string out;
        // Written in draw order.
        for (int f : chosen) {
            // A separator before every food but the first.
            if (!out.empty())
                out += ", ";
            // Food title appended.
            out += m_ref.foods[std::size_t(f)];
        }
        // Goes into the Food column.
        return out;
    }

    // The draws happen in a fixed order: category, geography, colour, grape, class, title,
    // producer, temperatures, alarm, rate, remark, food, then the lines. The code counter and
    // bindings follow.
    qint64 addWine(int index)
    {
        // -1 when the database has no categories.
        const int categoryIndex = m_ref.categories.empty() ? -1 : m_rng.weighted(m_categoryWeights);
        // Empty title for no category, which kindOf maps to Still.
        const std::string category = categoryIndex < 0 ? std::string() : m_ref.categories[std::size_t(categoryIndex)];
        // The kind steers colour, class, temperatures and prices.
        const Kind kind = kindOf(category);
        // Place first, since colour, class and title depend on it.
        const Geo g = geography(categoryIndex, kind);
        // Colour before grape, which depends on it.
        const std::string colour = colourFor(kind, category, g);
        // Grape chosen from the colour's pool.
        const std::string grape = grapeFor(kind, colour);
        // Class depends on kind, category and country.
        const std::string classification = classFor(kind, category, g);
        // Title may use the appellation.
        const std::string title = wineTitle(m_rng, kind, category, g.app);
        // Producer for 80% of wines; otherwise -1.
        const qint64 producer = !m_ref.producers.empty() && m_rng.chance(0.8) ? m_rng.pick(m_ref.producers).id : -1;

        // Cellar and serving temperatures, and alcohol by volume.
        double cellar, serve, alcohol;
        switch (kind) {
        case Kind::Spirit:
            // Spirits: cellar temperature in whole degrees.
            cellar = m_rng.between(15, 18);
            // Spirits: serving temperature in whole degrees.
            serve = m_rng.between(16, 20);
            // Liqueurs take whole degrees from 18 to 35; other spirits take 40 to 46 in
            // half-degree steps.
            alcohol = category == "Liqueur" ? m_rng.between(18, 35) : 40 + m_rng.below(13) * 0.5;
            break;
        case Kind::Cider:
            // Cider cellar temperature.
            cellar = m_rng.between(10, 12);
            // Cider serving temperature.
            serve = m_rng.between(6, 9);
            // 4.5 to 6.5 in half steps.
            alcohol = 4.5 + m_rng.below(5) * 0.5;
            break;
        case Kind::Fortified:
            // Fortified cellar temperature.
            cellar = m_rng.between(12, 15);
            // Fortified serving temperature.
            serve = m_rng.between(10, 16);
            // 15 to 20 in half steps.
            alcohol = 15 + m_rng.below(11) * 0.5;
            break;
        case Kind::Sparkling:
            // Sparkling cellar temperature.
            cellar = m_rng.between(10, 12);
            // Sparkling serving temperature.
            serve = m_rng.between(6, 9);
            // 11.5 to 12.5 in half steps.
            alcohol = 11.5 + m_rng.below(3) * 0.5;
            break;
        case Kind::Sweet:
            // Sweet cellar temperature.
            cellar = m_rng.between(11, 13);
            // Sweet serving temperature.
            serve = m_rng.between(6, 9);
            // 12.5 to 14 in half steps.
            alcohol = 12.5 + m_rng.below(4) * 0.5;
            break;
        default:
            // Still cellar temperature.
            cellar = m_rng.between(11, 14);
            // Still wines: red 15 to 18, rosé 7 to 10, every other colour 8 to 12.
            serve = colour == "Rouge" ? m_rng.between(15, 18) : colour == "Rosé" ? m_rng.between(7, 10) : m_rng.between(8, 12);
            // 11.5 to 15 in half steps.
            alcohol = 11.5 + m_rng.below(8) * 0.5;
            break;
        }
        // Adds a half degree to one wine in five.
        if (m_rng.chance(0.2))
            serve += 0.5;

        // An alarm stock of 1 to 6 for 15% of wines; 0 is stored as NULL.
        const int alarm = m_rng.chance(0.15) ? m_rng.between(1, 6) : 0;
        // A purchase stock, when drawn, exceeds the alarm by 2 to 8.
        const int purchase = m_rng.chance(0.12) ? std::max(alarm, 0) + m_rng.between(2, 8) : 0;
        // Relative weights for rates 0 to 5; the index drawn is the rate.
        static const double rateWeights[] = {4, 3, 8, 30, 36, 19};
        // Rates 3 and 4 are the most common.
        const int rate = m_rng.weighted(std::vector<double>(std::begin(rateWeights), std::end(rateWeights)));
        // A remark for one wine in five.
        const std::string remark = m_rng.chance(0.2) ? m_rng.pick(kRemarks) : "";
        // Foods last among the wine's own draws.
        const std::string food = foodFor(kind);

        // Room for the prefix, a hyphen and the counter.
        char code[32];
        // One counter per prefix: the first two wines placed in Bordeaux become "BO-001" and
        // "BO-002". %03d sets a minimum width only, so the thousandth becomes "BO-1000".
        std::snprintf(code, sizeof code, "%s-%03d", g.prefix.c_str(), ++m_codeCounter[std::string(g.prefix)]);

        // Bind indices match the ?n numbers of the WINE insert.
        m_wine.integer(1, m_dossier);
        // Producer id, -1 for none.
        m_wine.integer(2, producer);
        // Country id, -1 for none.
        m_wine.integer(3, g.country);
        // Region id, -1 for none.
        m_wine.integer(4, g.region);
        // Appellation id, -1 for none.
        m_wine.integer(5, g.appellation);
        // Invented title.
        m_wine.text(6, title);
        // Code from the prefix counter.
        m_wine.text(7, code);
        // Grape, possibly empty.
        m_wine.text(8, grape);
        // Colour, possibly empty.
        m_wine.text(9, colour);
        // Class, possibly empty.
        m_wine.text(10, classification);
        // Category title.
        m_wine.text(11, category);
        // Cellar temperature.
        m_wine.real(12, cellar);
        // Serving temperature.
        m_wine.real(13, serve);
        // Remark, possibly empty.
        m_wine.text(14, remark);
        // Alarm stock, NULL when 0.
        m_wine.integerOrNull(15, alarm);
        // Purchase stock, NULL when 0.
        m_wine.integerOrNull(16, purchase);
        // Rate.
        m_wine.integer(17, rate);
        // Alcohol.
        m_wine.real(18, alcohol);
        // Foods, possibly empty.
        m_wine.text(19, food);
        // Only the first options.pictures wines get thumbnails, cycling through the distinct
        // pictures with the same index mapping generate uses for the JPEG files, so each file
        // matches its thumbnails.
        if (index < m_o.pictures && !m_pictures.empty()) {
            // Same modulo as the file loop in generate.
            const Picture &p = m_pictures[std::size_t(index) % m_pictures.size()];
            // 150 box thumbnail.
            m_wine.blob(20, p.mini1);
            // 65 box thumbnail.
            m_wine.blob(21, p.mini2);
        } else {
            m_wine.null(20);
            m_wine.null(21);
        }
        // The new wine id, used as the foreign key of its lines and movements.
        const qint64 wine = m_wine.insert();
        // Counted only after a successful insert.
        ++stats.wines;

        // 1 .. 2M-1 lines, M on average.
        const int lines = m_o.linesPerWine <= 0 ? 0 : m_rng.between(1, 2 * m_o.linesPerWine - 1);
        // Reset for each wine, so a place or supplier is only repeated between lines of the same
        // wine.
        m_lastPlace.clear();
        // No supplier repeated across wines.
        m_lastSupplier = -1;
        // Each line writes a bottle row and its movements.
        for (int l = 0; l < lines; ++l)
            addLine(wine, kind, colour, classification, category);
        // Returned to run.
        return wine;
    }

    // Null when the database has no formats. Otherwise a pick weighted by formatWeight, or a
    // uniform pick when every weight is zero.
    const Format *formatFor(Kind kind)
    {
        // No formats gives null, which addLine treats as 75 cL with an empty title.
        if (m_ref.formats.empty())
            return nullptr;
        // Weights parallel to m_ref.formats.
        std::vector<double> weights;
        for (const Format &f : m_ref.formats)
            weights.push_back(formatWeight(kind, f.title, f.litres));
        // Guards the weighted draw, which needs at least one positive weight.
        if (std::all_of(weights.begin(), weights.end(), [](double w) { return w <= 0; }))
            return &m_rng.pick(m_ref.formats);
        // Weighted pick by index.
        return &m_ref.formats[std::size_t(m_rng.weighted(weights))];
    }

    // How many bottles are still held.
    int quantity()
    {
        // Index i stands for i + 1 bottles: 6 weighs 16 and 12 weighs 10.
        static const std::vector<double> usual = {14, 12, 12, 8, 6, 16, 3, 3, 2, 3, 1, 10}; // 1 .. 12
        // One draw splits the three cases.
        const double r = m_rng.unit();
        // 3% of lines are empty; addLine then forces at least one exit.
        if (r < 0.03)
            return 0;
        // 87% hold 1 to 12 bottles.
        if (r < 0.9)
            return 1 + m_rng.weighted(usual);
        // The last 10% hold 13 to 24 bottles.
        return m_rng.between(13, 24);
    }

    // Empty for 5% of lines. Half the time the wine's previous place is reused; otherwise a leaf
    // path is drawn 85% of the time and any path the rest.
    std::string place()
    {
        // No places, or the 5%, gives an empty location.
        if (m_ref.places.empty() || m_rng.chance(0.05))
            return {};
        // Keeps bottles of one wine together.
        if (!m_lastPlace.empty() && m_rng.chance(0.5))
            return m_lastPlace;
        // Leaves are preferred; any path is the fallback.
        m_lastPlace = m_rng.chance(0.85) && !m_ref.leafPlaces.empty() ? m_rng.pick(m_ref.leafPlaces) : m_rng.pick(m_ref.places);
        // Remembered for the wine's next line.
        return m_lastPlace;
    }

    // None for 15% of lines. 60% of the rest reuse the wine's last supplier; otherwise a new one
    // is drawn and remembered.
    const Named *supplier()
    {
        // No suppliers, or the 15%, gives null.
        if (m_ref.suppliers.empty() || m_rng.chance(0.15))
            return nullptr;
        // Reuses the previous supplier for this wine.
        if (m_lastSupplier >= 0 && m_rng.chance(0.6))
            return &m_ref.suppliers[std::size_t(m_lastSupplier)];
        // Index remembered for the next line.
        m_lastSupplier = m_rng.below(int(m_ref.suppliers.size()));
        // New supplier row.
        return &m_ref.suppliers[std::size_t(m_lastSupplier)];
    }

    // Median price for a 75 cL bottle, raised by class.
    double basePrice(Kind kind, const std::string &category, const std::string &classification)
    {
        // Base median by kind; Champagne costs more than other sparkling wines.
        double median = kind == Kind::Spirit      ? 45
                        : kind == Kind::Cider     ? 6
                        : kind == Kind::Sweet     ? 25
                        : kind == Kind::Fortified ? 20
                        : kind == Kind::Sparkling ? (category == "Champagne" ? 35 : 14)
                                                  : 13;
        // The class is tested as text below.
        const QString c = QString::fromStdString(classification);
        // "Premier grand cru" must be tested before "grand cru", or it would get ×3 instead of ×6.
        // A Champagne grand cru gives 35 × 3 = 105.
        if (c.startsWith(u"Premier grand cru"))
            median *= 6;
        else if (c.contains(u"grand cru", Qt::CaseInsensitive))
            median *= 3;
        else if (c.contains(u"cru classé") || c.startsWith(u"Premier cru"))
            median *= 2;
        else if (c == u"XO" || c == u"Hors d'âge")
            median *= 2;
        else if (c == u"VSOP")
            median *= 1.4;
        // The median before the random spread applied in addLine.
        return median;
    }

    // Writes one BOTTLE row, then one entry movement holding every bottle the line ever had, then
    // any exit movements.
    void addLine(qint64 wine, Kind kind, const std::string &colour, const std::string &classification,
                 const std::string &category)
    {
        // Non-vintage 90% of the time for spirits, 35% for sparkling, 1% for the rest.
        const bool nonVintage = kind == Kind::Spirit      ? m_rng.chance(0.9)
                                : kind == Kind::Sparkling ? m_rng.chance(0.35)
                                                          : m_rng.chance(0.01);
        // Recent vintages are the common ones.
        const int vintage = nonVintage ? 0 : 2024 - int(39.999 * std::pow(m_rng.unit(), 1.8));

        // The vintage drawn above lies in 1985 to 2024 and favours recent years: u = 0.5 gives
        // 2024 − 11 = 2013. The purchase year falls one to six years after it, capped at 2025.
        // Non-vintage lines are bought from 2000 to 2025, with later years more likely through the
        // square root.
        const int firstYear = vintage ? std::min(vintage + 1, kLastDay.year()) : 2000 + int(25.999 * std::sqrt(m_rng.unit()));
        // Last possible purchase year.
        const int lastYear = vintage ? std::min(vintage + 6, kLastDay.year()) : kLastDay.year();
        // max keeps the range valid when the cap pulls lastYear below firstYear.
        const int boughtYear = m_rng.between(firstYear, std::max(firstYear, lastYear));
        // A day within the purchase year, never after kLastDay.
        const QDate bought = randomDay(m_rng, QDate(boughtYear, 1, 1), std::min(QDate(boughtYear, 12, 31), kLastDay));
        // 8% of lines store no purchase date; the entry movement still uses bought.
        const QDate purchaseDate = m_rng.chance(0.08) ? QDate() : bought;

        // Zero years are stored as NULL.
        int drinkBegin = 0, drinkEnd = 0, bestBegin = 0, bestEnd = 0;
        // Spirits never get a drinking window, and 5% of other lines get none.
        if (kind != Kind::Spirit && !m_rng.chance(0.05)) {
            // Years before drinking starts, and years it lasts.
            int delay, span;
            // Non-vintage wines, cider and rosé are short-lived.
            if (!vintage || kind == Kind::Cider || colour == "Rosé") {
                // Non-vintage lines may be ready at once.
                delay = m_rng.between(vintage ? 1 : 0, 2);
                // Short window.
                span = m_rng.between(1, 4);
            } else if (colour == "Rouge" || kind == Kind::Sweet || kind == Kind::Fortified) {
                // Later start.
                delay = m_rng.between(2, 6);
                // Window of 5 to 25 years.
                span = m_rng.between(5, 25);
            } else {
                // Other colours start within three years.
                delay = m_rng.between(1, 3);
                // Window of 3 to 10 years.
                span = m_rng.between(3, 10);
            }
            // A 2015 red with delay 4 and span 10 drinks from 2019 to 2029.
            drinkBegin = (vintage ? vintage : boughtYear) + delay;
            // End of the drinking window.
            drinkEnd = drinkBegin + span;
            // The best window opens within the first half of the drinking window: 2019 plus 0 to
            // 5.
            bestBegin = drinkBegin + m_rng.between(0, span / 2);
            // The best window never ends after the drinking window.
            bestEnd = bestBegin + m_rng.between(0, drinkEnd - bestBegin);
        }

        // Chosen after the window so the draw order stays fixed.
        const Format *format = formatFor(kind);
        // Unknown or missing volumes are priced as 75 cL.
        const double litres = format && format->litres > 0 ? format->litres : 0.75;
        // Log-normal spread around the median, scaled by volume: median 13, normal draw 0 and a
        // 1.5 L magnum give 26.
        double price = basePrice(kind, category, classification) * std::exp(0.5 * m_rng.normal()) * litres / 0.75;
        // Under 30 prices are rounded to 0.10; from 30 up, to whole units.
        price = price < 30 ? roundTo(price, 0.1) : roundTo(price, 1);
        // Never below 2.
        price = std::max(price, 2.0);
        // Non-vintage lines count as two years old.
        const int age = vintage ? kLastDay.year() - vintage : 2;
        // Value grows 3% a year plus up to 25% at random, and is never below the rounded price.
        // Price 20 at age 10 gives 24 to 29.
        const double value = std::max(std::round(price * (0.9 + 0.03 * age + 0.25 * m_rng.unit())), std::round(price));

        // Bottles still on the line, bound as Quantity.
        const int left = quantity();
        // Sizes of the exit movements.
        std::vector<int> exits;
        // A line left empty always gets one to three exits so its history explains the zero; other
        // lines get exits 30% of the time.
        if (left == 0 || m_rng.chance(0.3)) {
            // One to three exits.
            const int n = m_rng.between(1, 3);
            for (int k = 0; k < n; ++k)
                exits.push_back(m_rng.chance(0.8) ? 1 : m_rng.between(2, 3));
        }
        // Entered = left + every exit, so the entry minus the exits equals the stock left.
        int entered = left;
        for (int e : exits)
            entered += e;

        // Drawn after the exits to keep the order of draws fixed.
        const Named *from = supplier();
        // Location path, possibly empty.
        const std::string location = place();
        // Empty title when there is no format.
        const std::string formatTitle = format ? format->title : std::string();

        // Bind indices match the ?n numbers of the BOTTLE insert.
        m_bottle.integer(1, m_dossier);
        // Supplier id, -1 for none.
        m_bottle.integer(2, from ? from->id : -1);
        // Owning wine.
        m_bottle.integer(3, wine);
        // Vintage, NULL when 0.
        m_bottle.integerOrNull(4, vintage);
        // Drinking window start, NULL when 0.
        m_bottle.integerOrNull(5, drinkBegin);
        // Drinking window end, NULL when 0.
        m_bottle.integerOrNull(6, drinkEnd);
        // Best window start, NULL when 0.
        m_bottle.integerOrNull(7, bestBegin);
        // Best window end, NULL when 0.
        m_bottle.integerOrNull(8, bestEnd);
        // Format title, possibly empty.
        m_bottle.text(9, formatTitle);
        // Stock left, not the number bought.
        m_bottle.integer(10, left);
        // Purchase date, NULL for the 8%.
        m_bottle.dateOrNull(11, purchaseDate);
        // Purchase price.
        m_bottle.real(12, price);
        // Current value.
        m_bottle.real(13, value);
        // Location, possibly empty.
        m_bottle.text(14, location);
        // The new line id, the Id_Bottle of its movements.
        const qint64 line = m_bottle.insert();
        // One more line.
        ++stats.lines;
        // Adds only the bottles still held.
        stats.bottles += left;

        // The supplier title is copied into every movement of the line.
        const std::string supplierTitle = from ? from->title : std::string();
        // Type 1 is an entry and type 2 an exit. Every movement repeats the line's vintage,
        // format, purchase data, price and value.
        const auto movement = [&](int type, const QDate &day, int count) {
            // Bind indices match the ?n numbers of the HISTORIC insert.
            m_historic.integer(1, m_dossier);
            // Owning wine.
            m_historic.integer(2, wine);
            // Owning line.
            m_historic.integer(3, line);
            // Movement type.
            m_historic.integer(4, type);
            // Movement day, NULL if invalid.
            m_historic.dateOrNull(5, day);
            // Bottles moved.
            m_historic.integer(6, count);
            // Vintage, NULL when 0.
            m_historic.integerOrNull(7, vintage);
            // Format title.
            m_historic.text(8, formatTitle);
            // Purchase date, NULL for the 8%.
            m_historic.dateOrNull(9, purchaseDate);
            // Supplier title, possibly empty.
            m_historic.text(10, supplierTitle);
            // Purchase price.
            m_historic.real(11, price);
            // Current value.
            m_historic.real(12, value);
            // Only exits carry an event, an appreciation (each blank 10% of the time), a guest and
            // a dish (each blank 30%).
            if (type == 2) {
                m_historic.text(13, m_ref.events.empty() || m_rng.chance(0.1) ? std::string() : m_rng.pick(m_ref.events));
                m_historic.text(14, m_ref.appreciations.empty() || m_rng.chance(0.1) ? std::string()
                                                                                     : m_rng.pick(m_ref.appreciations));
                m_historic.text(15, m_rng.chance(0.3) ? "" : m_rng.pick(kGuests));
                m_historic.text(16, m_rng.chance(0.3) ? "" : m_rng.pick(kDishes));
            } else {
                // Entries still bind all four text columns, since clear_bindings would otherwise
                // leave them NULL.
                for (int k = 13; k <= 16; ++k)
                    m_historic.text(k, std::string());
            }
            // Inserts this movement.
            m_historic.insert();
            // One more movement.
            ++stats.movements;
        };
        // The entry comes first and is dated on the day of purchase.
        movement(1, bought, entered);
        // One day per exit.
        std::vector<QDate> days;
        // Exit days fall from 30 days after purchase, capped at kLastDay, up to kLastDay.
        for (std::size_t k = 0; k < exits.size(); ++k)
            days.push_back(randomDay(m_rng, std::min(bought.addDays(30), kLastDay), kLastDay));
        // Days are sorted so exits come in date order; each size keeps its draw order.
        std::sort(days.begin(), days.end());
        // Pairs each size with its day.
        for (std::size_t k = 0; k < exits.size(); ++k)
            movement(2, days[k], exits[k]);
    }

    // References to the caller's data, which must outlive the Generator; generate keeps them in
    // scope around it.
    const Reference &m_ref;
    // Options read throughout the run.
    const GenerateOptions &m_o;
    // PROFILES id written into every row.
    qint64 m_dossier;
    // Shared with the file-writing loop.
    const std::vector<Picture> &m_pictures;
    // The only source of randomness for the cellar.
    Rng m_rng;
    // Reused for every row, each reset after its insert.
    Statement m_wine, m_bottle, m_historic;
    // Parallel to m_ref.categories.
    std::vector<double> m_categoryWeights;
    // Grape pools by colour.
    std::vector<std::string> m_whiteGrapes, m_redGrapes;
    // Class pools.
    std::vector<std::string> m_frenchClasses, m_spiritClasses;
    // Parallel to m_frenchClasses.
    std::vector<double> m_frenchClassWeights;
    // Parallel to m_ref.categories.
    std::vector<Origin> m_origins;
    // Places tied to no category.
    std::vector<int> m_freeAppellations, m_freeRegions, m_freeCountries;
    // Next number per code prefix.
    std::map<std::string, int> m_codeCounter;
    // The current wine's last location, cleared per wine.
    std::string m_lastPlace;
    // Index of the current wine's last supplier, -1 for none.
    int m_lastSupplier = -1;
};

} // namespace

// Returns the new dossier id, or -1 with a message in *error, which must not be null. counts may
// be null.
qint64 generate(const GenerateOptions &options, QString *error, GenerateCounts *counts)
{
    // Negative counts are refused before anything is touched.
    if (options.wines < 0 || options.linesPerWine < 0 || options.pictures < 0) {
        *error = QStringLiteral("Les nombres de vins, de lignes et d'images ne peuvent pas être négatifs.");
        return -1;
    }
    // No progress is reported.
    NoProgress progress;
    // The data folder is prepared before anything is read from it.
    const std::optional<app::Prepared> prepared = app::prepare(app::findProgramFolder(), options.dataFolder, progress);
    if (!prepared) {
        *error = QStringLiteral("Le dossier de données %1 ne peut pas être préparé.").arg(options.dataFolder);
        return -1;
    }
    // Database settings of the prepared folder.
    const DbSettings &db = prepared->db;
    // Pictures are encoded before the database is opened.
    const std::vector<Picture> pictures = makePictures(options.seed, options.pictures);

    // Closed when it goes out of scope.
    Connection connection;
    // -1 until the profile row exists.
    qint64 dossier = -1;
    // Ids of the wines created, for picture files.
    std::vector<qint64> wines;
    // Totals copied out of the generator.
    Stats stats;
    // Any DbError below ends with -1.
    try {
        // Opens the prepared database.
        connection.openFile(db.databasePath());
        // Reference data is read before the transaction starts.
        const Reference ref = readReference(connection);
        // Every row of the new dossier is written inside this transaction.
        Transaction transaction(connection);
        // The dossier is a new PROFILES row whose comment records the seed and the mean number of
        // lines.
        connection.exec(QStringLiteral("INSERT INTO PROFILES (FullName, LoginName, LoginPassword, Administrator, "
                                       "Comment) VALUES ('', ?, '', 0, ?)"),
                        {QStringLiteral("Cave de test (%1 vins)").arg(options.wines),
                         QStringLiteral("Cave synthétique : graine %1, %2 lignes par vin en moyenne.")
                             .arg(options.seed)
                             .arg(options.linesPerWine)});
        // Its id goes into every row's Id_File.
        dossier = connection.lastInsertId();
        {
            // The generator has its own block, so its three statements are finalized before commit
            // runs.
            Generator generator(connection.handle(), ref, options, dossier, pictures);
            // Generates every wine with its lines and movements.
            wines = generator.run();
            // Copied out before the generator is destroyed.
            stats = generator.stats;
        }
        // The rows become visible only with this commit.
        transaction.commit();
    } catch (const DbError &e) {
        *error = QStringLiteral("Base %1 : %2").arg(db.databasePath(), e.message());
        // On a database error no picture file has been written yet.
        return -1;
    }

    // Files only once the rows are there.
    qint64 written = 0;
    // Picture files are written only after the commit, so every file names a wine row that exists.
    if (!pictures.empty() && options.pictures > 0) {
        // Pictures go in the data folder's Images subfolder.
        const QString folder = db.dataFolder + QStringLiteral("Images/");
        // A folder that cannot be created ends with -1.
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(folder);
            return -1;
        }
        // One file per wine given thumbnails, never more files than wines.
        const int n = std::min<int>(options.pictures, int(wines.size()));
        for (int i = 0; i < n; ++i) {
            // Named Wine<id>.jpg after the wine's database id.
            QFile f(folder + QStringLiteral("Wine%1.jpg").arg(wines[std::size_t(i)]));
            // Same modulo as addWine, so a file matches its wine's thumbnails.
            const QByteArray &bytes = pictures[std::size_t(i) % pictures.size()].jpeg;
            // An open failure or a short write ends with -1, leaving the files already written in
            // place.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
                *error = QStringLiteral("Écriture impossible : %1").arg(f.fileName());
                return -1;
            }
            // Counts only files written in full.
            ++written;
        }
    }
    // counts may be null; the totals are then dropped.
    if (counts) {
        // Wines created.
        counts->wines = stats.wines;
        // Bottle lines created.
        counts->bottleLines = stats.lines;
        // Bottles still held.
        counts->bottles = stats.bottles;
        // Movements written.
        counts->movements = stats.movements;
        // Files written, not thumbnails stored.
        counts->pictures = written;
    }
    // The new dossier's id.
    return dossier;
}

} // namespace bench
