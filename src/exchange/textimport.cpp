/*
 * Imports the records of a parsed text table into the wines and bottle lines of one dossier.
 * importLines first checks the links and the dossier, then builds an Importer, which loads the
 * existing titles, column limits, characteristics tree and value lists before any record is read.
 * run passes each record through check, which converts and validates it, and then through apply,
 * which writes references, the wine row and the bottle row inside a per-line savepoint. A database
 * error undoes only that record and stops the run, and the lines before it are committed. summary
 * turns the result into French lines, and writeLog writes them with timestamps.
 */
#include "textimport.h"

#include "importvalues.h"

#include "cellar/wines.h"
#include "platform/connection.h"
#include "platform/dates.h"
#include "platform/preparedstatement.h"
#include "platform/progress.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <climits>
#include <functional>
#include <memory>
#include <unordered_map>

namespace exchange {
namespace {

// A longer record is refused whole: no field of the program holds that much.
constexpr qsizetype kMaxRecordChars = 1'000'000;
// The progress bar moves about this many times in a run: with 1000 records, step is 5, so the
// position is set after every fifth record.
constexpr int kGaugeSteps = 200;
// The label of the field whose text names the wine of a line: checkLinks requires a link to it,
// and check refuses a line where its text is empty.
const QString kNameLabel = QStringLiteral("Nom");

// Texts as the database compares them: letter case ignored (accented
// letters too, on the program's own connection), accents kept.
class TextKey
{
public:
    // builtinRules is true on an ODBC connection; it then folds only A to Z, and otherwise every
    // non-surrogate character is lowered too.
    explicit TextKey(bool builtinRules)
        : m_asciiOnly(builtinRules)
    {
    }
    // The key keeps the text's length, so indexes stay valid while it is edited in place. Example
    // "ÉTÉ": with builtin rules it gives "ÉtÉ", otherwise "été". Surrogate halves are left alone,
    // because lowering half of a pair has no meaning.
    QString operator()(const QString &text) const
    {
        QString out = text;
        for (qsizetype i = 0; i < out.size(); ++i) {
            const QChar c = out[i];
            if (c.unicode() < 0x80) {
                if (c >= u'A' && c <= u'Z')
                    out[i] = QChar(c.unicode() + 32);
            } else if (!m_asciiOnly && !c.isSurrogate()) {
                out[i] = c.toLower();
            }
        }
        return out;
    }

private:
    bool m_asciiOnly;
};

// The room of a VARCHAR(n) column; 0 for no limit.
int roomOf(const QString &declared)
{
    // The first "CHAR(n)" in the declared type gives n, whatever its case, so "VARCHAR(50)" gives
    // 50 and "char (10)" gives 10, while "TEXT" or "INTEGER" give 0. The expression is static, so
    // it is compiled only once.
    static const QRegularExpression varchar(QStringLiteral(R"(CHAR\s*\(\s*(\d+)\s*\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = varchar.match(declared);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The column a field's text goes to, "TABLE.Column", as m_rooms names it.
QString columnOf(const ExchangeField &field)
{
    // Producer and Supplier both write COMPAGNY.Title, so they share one limit. None gives an
    // empty name, which has no entry in m_rooms, so the room read for it is 0.
    switch (field.target) {
    case Target::Wine:
        return QStringLiteral("WINE.") + field.column;
    case Target::Bottle:
        return QStringLiteral("BOTTLE.") + field.column;
    case Target::Country:
        return QStringLiteral("WINE_COUNTRY.Title");
    case Target::Region:
        return QStringLiteral("WINE_REGION.Title");
    case Target::Appellation:
        return QStringLiteral("WINE_APPELLATION.Title");
    case Target::Producer:
    case Target::Supplier:
        return QStringLiteral("COMPAGNY.Title");
    case Target::None:
        break;
    }
    return {};
}

// checkLinks runs before any Importer is built and refuses a link whose label or column is
// missing, so field is never null and column never -1 here.
struct LinkedField {
    const ExchangeField *field;
    int column; // in the header
};

// One record read and checked: the value of each link, invalid when empty.
struct Line {
    // There is one value for each link, in m_links order, so index i in apply matches link i. name
    // holds the trimmed text of the Nom link.
    QVariantList values;
    QString name;
};

// Bits of a row's shape beyond those of the links (at most 41 links).
constexpr int kCountryBit = 48, kRegionBit = 49, kAppellationBit = 50, kProducerBit = 51, kSupplierBit = 52, kCodeBit = 53;

// The columns and values of one row to write, with its shape: which columns
// it writes, so that each shape is prepared once.
struct RowValues {
    QStringList columns;
    QVariantList values;
    quint64 shape = 0;

    void add(int bit, const QString &column, const QVariant &value)
    {
        columns << column;
        values << value;
        // Link i sets bit i. Links are added in link order and the reference bits after them in a
        // fixed order, so two rows with the same shape write the same columns in the same order.
        // The statement caches depend on this.
        shape |= quint64(1) << bit;
    }
};

// Example: table BOTTLE with columns A and B gives "INSERT INTO BOTTLE (A, B) VALUES (?, ?)".
QString insertSql(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

// A row of the characteristics tree as it stands.
struct TreeNode {
    // level 0 marks a branch root and level 1 an entry under it. pos is the NodePos order that the
    // rows are kept in.
    qint64 id;
    QString title;
    int level;
    int pos;
};

// Holds everything one import needs. The constructor loads all caches, then run reads the records
// once; the object is used for a single run.
class Importer
{
public:
    // m_code is a copy of request.code, so the codes given to new wines advance only this copy. A
    // DbError thrown by load() leaves the constructor and is reported by importLines.
    Importer(Connection &c, const ImportTable &table, const ImportRequest &request, const FieldCatalogue &catalogue)
        : m_c(c)
        , m_table(table)
        , m_request(request)
        , m_key(c.isOdbc())
        , m_code(request.code)
    {
        for (const Link &link : request.links)
            m_links << LinkedField{catalogue.find(link.label), int(table.header.indexOf(link.column))};
        load();
    }

    ImportResult run(Progress &progress);

private:
    void load();
    void loadTitles(const QString &sql, const QVariantList &binds, QHash<QString, qint64> &into);
    void loadRooms(const QString &table);

    std::optional<Line> check(const Record &r, QString &reason) const;
    void apply(const Line &line);
    qint64 insertWine(RowValues row);
    PreparedStatement &cached(std::unordered_map<quint64, std::unique_ptr<PreparedStatement>> &statements, quint64 shape,
                              const std::function<QString()> &sql);
    qint64 lookUpOrCreate(QHash<QString, qint64> &cache, const QString &title, const QString &insert, const QVariantList &extra);
    std::optional<QSet<QString>> branchTitles(const QString &branch) const;
    void addToBranch(const QString &branch, const QString &value);
    void addToList(int n, const QString &value);
    PreparedStatement &statement(const QString &jet);

    Connection &m_c;
    const ImportTable &m_table;
    const ImportRequest &m_request;
    const TextKey m_key;
    AutoCode m_code;
    QList<LinkedField> m_links;

    QHash<QString, int> m_rooms; // "WINE.Title" -> characters it holds
    // Each maps a TextKey of a title to its id. Wines cover only the target dossier, while
    // countries, regions, appellations and companies are shared by all dossiers.
    QHash<QString, qint64> m_wines, m_countries, m_regions, m_appellations, m_producers, m_suppliers;
    // Ids of the wines created in this run, and of existing wines that got new values. A wine
    // created in this run is never counted as completed.
    QSet<qint64> m_newWines, m_completed;
    QList<TreeNode> m_tree;
    QHash<QString, std::optional<QSet<QString>>> m_branches; // titles under each branch, none without its root
    qint64 m_listsRow = -1;                                  // the COMBOITEMS row of the value lists
    // The raw text of each of the ten list columns, with the keys of its entries so that
    // duplicates are found without regard to case.
    QString m_lists[10];
    QSet<QString> m_listKeys[10];
    // One prepared statement for each SQL text, kept for the importer's life; the unique_ptr keeps
    // every returned reference valid while the map grows.
    std::map<QString, std::unique_ptr<PreparedStatement>> m_statements;
    // The row statements by the set of columns they write.
    std::unordered_map<quint64, std::unique_ptr<PreparedStatement>> m_wineInserts, m_wineUpdates, m_bottleInserts;
    qint64 m_lastWine = -1;
    // The last wine written and its row, so that a following line with the same wine values writes
    // nothing.
    RowValues m_lastWineRow;
    // What the line being written did.
    struct Outcome {
        qint64 newWine = -1;
        qint64 completed = -1;
        bool bottleLine = false;
    } m_outcome;
    ImportResult m_result;
};

PreparedStatement &Importer::statement(const QString &jet)
{
    // The SQL text is the key, so each statement is prepared once, on first use.
    auto &slot = m_statements[jet];
    if (!slot)
        slot = std::make_unique<PreparedStatement>(m_c, jet);
    return *slot;
}

// Column 0 is the id and column 1 the title; rows with a null title are skipped. Because of ORDER
// BY Id the smallest id wins among titles with the same key: "Bordeaux" id 3 and "BORDEAUX" id 7
// both give "bordeaux", which maps to 3.
void Importer::loadTitles(const QString &sql, const QVariantList &binds, QHash<QString, qint64> &into)
{
    PreparedStatement q(m_c, sql);
    q.query(binds);
    while (q.next()) {
        if (q.isNull(1))
            continue;
        // The first row found, as a lookup by title would return it.
        const QString key = m_key(q.value(1).toString());
        if (!into.contains(key))
            into.insert(key, q.value(0).toLongLong());
    }
}

void Importer::loadRooms(const QString &table)
{
    // Only the columns that have a character limit are kept, under "TABLE.Column".
    for (const auto &[name, type] : m_c.columns(table))
        if (const int room = roomOf(type))
            m_rooms.insert(table + u'.' + name, room);
}

void Importer::load()
{
    loadTitles(QStringLiteral("SELECT Id, Title FROM WINE WHERE Id_File=? ORDER BY Id"), {m_request.dossier}, m_wines);
    loadTitles(QStringLiteral("SELECT Id, Title FROM WINE_COUNTRY ORDER BY Id"), {}, m_countries);
    loadTitles(QStringLiteral("SELECT Id, Title FROM WINE_REGION ORDER BY Id"), {}, m_regions);
    loadTitles(QStringLiteral("SELECT Id, Title FROM WINE_APPELLATION ORDER BY Id"), {}, m_appellations);
    // CoType 2 marks producers and CoType 1 suppliers, the same values that apply writes for new
    // ones.
    loadTitles(QStringLiteral("SELECT Id, Title FROM COMPAGNY WHERE CoType=2 ORDER BY Id"), {}, m_producers);
    loadTitles(QStringLiteral("SELECT Id, Title FROM COMPAGNY WHERE CoType=1 ORDER BY Id"), {}, m_suppliers);
    for (const char *table : {"WINE", "BOTTLE", "WINE_COUNTRY", "WINE_REGION", "WINE_APPELLATION", "COMPAGNY"})
        loadRooms(QLatin1String(table));

    // Ordering by NodePos and then Id puts each branch's entries in a run after its root, which
    // branchTitles and addToBranch rely on.
    PreparedStatement tree(m_c, QStringLiteral("SELECT Id, NodeTitle, NodeLevel, NodePos FROM TREE_MISC ORDER BY NodePos, Id"));
    tree.query();
    while (tree.next())
        m_tree << TreeNode{tree.value(0).toLongLong(), tree.value(1).toString(), tree.value(2).toInt(), tree.value(3).toInt()};

    QStringList columns;
    // The list columns are Wine_Misc01 to Wine_Misc10.
    for (int n = 1; n <= 10; ++n)
        columns << QStringLiteral("Wine_Misc%1").arg(n, 2, 10, QLatin1Char('0'));
    PreparedStatement lists(m_c,
                            QStringLiteral("SELECT Id, %1 FROM COMBOITEMS ORDER BY Id").arg(columns.join(QStringLiteral(", "))));
    lists.query();
    // Only the first COMBOITEMS row, the one with the lowest Id, is used. With no row, m_listsRow
    // stays -1 and addToList creates one.
    if (lists.next()) {
        m_listsRow = lists.value(0).toLongLong();
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        for (int n = 0; n < 10; ++n) {
            m_lists[n] = lists.value(n + 1).toString();
            for (const QString &entry : m_lists[n].split(lineBreak))
                if (!entry.isEmpty())
                    m_listKeys[n].insert(m_key(entry));
        }
    }
}

// Returns the first reason the record fails, or a Line with one value for each link.
std::optional<Line> Importer::check(const Record &r, QString &reason) const
{
    const qsizetype expected = m_table.header.size();
    qsizetype size = 0;
    for (const QString &v : r.values)
        size += v.size();
    // The characters of all values are added up, so one huge field refuses the whole record.
    if (size > kMaxRecordChars) {
        reason = QStringLiteral("la ligne dépasse %1 caractères").arg(QLocale().toString(kMaxRecordChars));
        return std::nullopt;
    }
    bool extra = false;
    // Values past the header are accepted only when blank, so trailing separators do no harm. With
    // a header of 5, a record of 7 whose last two values are "" passes, but "x" in the sixth gives
    // "7 valeurs au lieu de 5".
    for (qsizetype i = expected; i < r.values.size(); ++i)
        extra = extra || !r.values[i].trimmed().isEmpty();
    if (r.values.size() < expected || extra) {
        reason = QStringLiteral("%1 valeurs au lieu de %2").arg(r.values.size()).arg(expected);
        return std::nullopt;
    }
    Line line;
    for (const LinkedField &link : m_links) {
        // The size check above guarantees that every header column exists in the record.
        const QString text = r.values[link.column].trimmed();
        if (text.isEmpty()) {
            // An empty value is invalid, so apply writes no column for it: a new row takes the
            // column's default, and an existing wine keeps what it had.
            line.values << QVariant();
            continue;
        }
        const ExchangeField &field = *link.field;
        Converted converted = convert(field, text);
        // The limit is checked on the trimmed text, not on the converted value: with a room of 50,
        // a text of 51 characters is refused.
        if (converted.problem.isEmpty() && field.kind == Kind::Text) {
            const int room = m_rooms.value(columnOf(field));
            if (room > 0 && text.size() > room)
                converted.problem = QStringLiteral("%1 dépasse %2 caractères").arg(quoted(text)).arg(room);
        }
        if (!converted.problem.isEmpty()) {
            reason = QStringLiteral("« %1 » : %2").arg(field.label, converted.problem);
            return std::nullopt;
        }
        line.values << converted.value;
        // The name is the trimmed text, not the converted value, and it is the text the wine is
        // looked up by.
        if (field.label == kNameLabel)
            line.name = text;
    }
    if (line.name.isEmpty()) {
        reason = QStringLiteral("le nom du vin est vide");
        return std::nullopt;
    }
    return line;
}

qint64 Importer::lookUpOrCreate(QHash<QString, qint64> &cache, const QString &title, const QString &insert,
                                const QVariantList &extra)
{
    // A title already known by key returns its id without touching the database. Otherwise it is
    // inserted with the title first and then the extra binds, and the new id is cached for later
    // lines. Regions and appellations are keyed by title alone, so a known one is reused whatever
    // country or region the line names.
    const QString key = m_key(title);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    PreparedStatement &st = statement(insert);
    st.exec(QVariantList{title} + extra);
    const qint64 id = st.lastInsertId();
    cache.insert(key, id);
    return id;
}

std::optional<QSet<QString>> Importer::branchTitles(const QString &branch) const
{
    qsizetype at = 0;
    // The root is matched by its exact title, not through TextKey. With no such root, the branch
    // takes no values.
    while (at < m_tree.size() && !(m_tree[at].level == 0 && m_tree[at].title == branch))
        ++at;
    if (at == m_tree.size())
        return std::nullopt;
    // The rows up to the next root, and that root: a value equal to any of them stops the walk.
    QSet<QString> titles;
    // Example: Couleur, Rouge, Blanc, Type gives {Rouge, Blanc, Type} for Couleur.
    for (qsizetype i = at + 1; i < m_tree.size(); ++i) {
        titles.insert(m_tree[i].title);
        if (m_tree[i].level == 0)
            break;
    }
    return titles;
}

void Importer::addToBranch(const QString &branch, const QString &value)
{
    // The titles of a branch are read from m_tree once, then kept up to date as values are added.
    auto known = m_branches.find(branch);
    if (known == m_branches.end())
        known = m_branches.insert(branch, branchTitles(branch));
    if (!*known || (*known)->contains(value))
        return; // no such branch, or the value is there: nothing is added
    // The place after the branch's last row: the next root, or the end.
    qsizetype stop = 0;
    // The root exists here, since branchTitles found it.
    while (!(m_tree[stop].level == 0 && m_tree[stop].title == branch))
        ++stop;
    ++stop;
    while (stop < m_tree.size() && m_tree[stop].level != 0)
        ++stop;
    int pos = 0;
    if (stop < m_tree.size()) {
        // Before the next root, which moves one place down with every row after it.
        pos = m_tree[stop].pos;
        QStringList ids;
        for (qsizetype i = stop; i < m_tree.size(); ++i)
            ids << QString::number(m_tree[i].id);
        m_c.exec(QStringLiteral("UPDATE TREE_MISC SET NodePos=NodePos+1 WHERE Id IN (%1)").arg(ids.join(u',')));
        for (qsizetype i = stop; i < m_tree.size(); ++i)
            ++m_tree[i].pos;
    } else {
        // The branch runs to the end of the tree, so the value takes the place after the last row.
        // The tree is never empty here, since it holds the root.
        pos = m_tree.last().pos + 1;
    }
    PreparedStatement &insert =
        statement(QStringLiteral("INSERT INTO TREE_MISC (NodeTitle, NodeLevel, NodePos) VALUES (?, 1, ?)"));
    insert.exec({value, pos});
    m_tree.insert(stop, TreeNode{insert.lastInsertId(), value, 1, pos});
    (*known)->insert(value);
}

void Importer::addToList(int n, const QString &value)
{
    // n counts from 1, as field.valueList does.
    QSet<QString> &keys = m_listKeys[n - 1];
    const QString key = m_key(value);
    if (keys.contains(key))
        return;
    QString &list = m_lists[n - 1];
    // Entries are joined by CR LF unless the text already ends with a break: "Cave\r\nGarage" plus
    // "Grenier" gives "Cave\r\nGarage\r\nGrenier". The whole text is written back each time.
    if (!list.isEmpty() && !list.endsWith(u'\n') && !list.endsWith(u'\r'))
        list += QStringLiteral("\r\n");
    list += value;
    keys.insert(key);
    const QString column = QStringLiteral("Wine_Misc%1").arg(n, 2, 10, QLatin1Char('0'));
    // With no list row yet, the first value creates it, and later values update that row by its
    // id.
    if (m_listsRow < 0) {
        PreparedStatement &st = statement(QStringLiteral("INSERT INTO COMBOITEMS (%1) VALUES (?)").arg(column));
        st.exec({list});
        m_listsRow = st.lastInsertId();
        return;
    }
    statement(QStringLiteral("UPDATE COMBOITEMS SET %1=? WHERE Id=?").arg(column)).exec({list, m_listsRow});
}

// Writes one checked line in four steps: it sorts the link values by target and feeds branches and
// value lists, resolves the references, inserts or updates the wine, then adds a bottle line when
// any bottle value is given.
void Importer::apply(const Line &line)
{
    // The values of each link, by target.
    QString country, region, appellation, producer, supplier;
    RowValues wineRow, bottleRow;
    for (int i = 0; i < int(m_links.size()); ++i) {
        const QVariant &value = line.values[i];
        if (!value.isValid())
            continue;
        const ExchangeField &field = *m_links[i].field;
        switch (field.target) {
        case Target::Wine:
            wineRow.add(i, field.column, value);
            break;
        case Target::Bottle:
            bottleRow.add(i, field.column, value);
            break;
        case Target::Country:
            country = value.toString();
            break;
        case Target::Region:
            region = value.toString();
            break;
        case Target::Appellation:
            appellation = value.toString();
            break;
        case Target::Producer:
            producer = value.toString();
            break;
        case Target::Supplier:
            supplier = value.toString();
            break;
        case Target::None:
            break;
        }
        // Branch entries and value lists are fed from any link that names them, whatever its
        // target.
        if (!field.branch.isEmpty()) {
            // Food pairings are kept as entries joined by ", ": each entry is a value of its own.
            const QStringList entries =
                field.column == u"Food" ? wine::splitFood(value.toString()) : QStringList{value.toString()};
            for (const QString &entry : entries)
                if (!entry.trimmed().isEmpty())
                    addToBranch(field.branch, entry.trimmed());
        }
        if (field.valueList > 0)
            addToList(field.valueList, value.toString());
    }

    // References: a region needs the line's country, an appellation its region too.
    if (!country.isEmpty()) {
        const qint64 countryId =
            lookUpOrCreate(m_countries, country, QStringLiteral("INSERT INTO WINE_COUNTRY (Title) VALUES (?)"), {});
        wineRow.add(kCountryBit, QStringLiteral("Id_Country"), countryId);
        if (!region.isEmpty()) {
            const qint64 regionId = lookUpOrCreate(
                m_regions, region, QStringLiteral("INSERT INTO WINE_REGION (Title, Id_Country) VALUES (?, ?)"), {countryId});
            wineRow.add(kRegionBit, QStringLiteral("Id_Region"), regionId);
            if (!appellation.isEmpty())
                wineRow.add(kAppellationBit, QStringLiteral("Id_Appellation"),
                            lookUpOrCreate(m_appellations, appellation,
                                           QStringLiteral("INSERT INTO WINE_APPELLATION (Title, Id_Region) VALUES (?, ?)"),
                                           {regionId}));
        }
    }
    if (!producer.isEmpty())
        wineRow.add(
            kProducerBit, QStringLiteral("Id_Producer"),
            lookUpOrCreate(m_producers, producer, QStringLiteral("INSERT INTO COMPAGNY (Title, CoType) VALUES (?, 2)"), {}));
    if (!supplier.isEmpty())
        bottleRow.add(
            kSupplierBit, QStringLiteral("Id_PurchaseCompagny"),
            lookUpOrCreate(m_suppliers, supplier, QStringLiteral("INSERT INTO COMPAGNY (Title, CoType) VALUES (?, 1)"), {}));

    // The caches are updated before the savepoint is released. run stops at the first database
    // error, so no later line reads an id that was rolled back.
    m_outcome = {};
    const QString key = m_key(line.name);
    qint64 wineId = m_wines.value(key, -1);
    if (wineId < 0) {
        wineId = insertWine(wineRow);
        m_wines.insert(key, wineId);
        m_outcome.newWine = wineId;
    } else if (!wineRow.columns.isEmpty()) {
        // The lines of one wine follow one another in an export: the same values need not be written again.
        if (wineId != m_lastWine || wineRow.shape != m_lastWineRow.shape || wineRow.values != m_lastWineRow.values) {
            PreparedStatement &update = cached(m_wineUpdates, wineRow.shape, [&] {
                return QStringLiteral("UPDATE WINE SET %1=? WHERE Id=?").arg(wineRow.columns.join(QStringLiteral("=?, ")));
            });
            update.exec(wineRow.values + QVariantList{wineId});
        }
        // A wine created by an earlier line of this run is in m_newWines and is not counted as
        // completed.
        if (!m_newWines.contains(wineId))
            m_outcome.completed = wineId;
    }
    m_lastWine = wineId;
    m_lastWineRow = std::move(wineRow);

    // A line that gives only wine values adds no bottle line.
    if (bottleRow.columns.isEmpty())
        return;
    // These columns are added without bits on every bottle row, so a shape still fixes the column
    // list.
    bottleRow.columns +=
        {QStringLiteral("Id_File"), QStringLiteral("Id_Wine"), QStringLiteral("Remark1"), QStringLiteral("Remark2")};
    bottleRow.values += {m_request.dossier, wineId, QStringLiteral(""), QStringLiteral("")};
    cached(m_bottleInserts, bottleRow.shape, [&] {
        return insertSql(QStringLiteral("BOTTLE"), bottleRow.columns);
    }).exec(bottleRow.values);
    m_outcome.bottleLine = true;
}

// The row is taken by value, so the columns added here do not reach the caller's row or
// m_lastWineRow.
qint64 Importer::insertWine(RowValues row)
{
    // A new wine's memos are empty texts, as the wine editor leaves them.
    for (const char *memo : {"Remark1", "Remark2", "Misc11", "Misc12"})
        if (!row.columns.contains(QLatin1String(memo))) {
            row.columns << QLatin1String(memo);
            row.values << QStringLiteral("");
        }
    // Example: prefix "V", next 12 and an empty suffix give "V12", and next becomes 13. kCodeBit
    // keeps rows with and without a generated code in separate statements.
    if (m_code.on && !row.columns.contains(QStringLiteral("Code")))
        row.add(kCodeBit, QStringLiteral("Code"), QString(m_code.prefix + QString::number(m_code.next++) + m_code.suffix));
    row.columns << QStringLiteral("Id_File");
    row.values << m_request.dossier;
    PreparedStatement &insert = cached(m_wineInserts, row.shape, [&] { return insertSql(QStringLiteral("WINE"), row.columns); });
    insert.exec(row.values);
    return insert.lastInsertId();
}

PreparedStatement &Importer::cached(std::unordered_map<quint64, std::unique_ptr<PreparedStatement>> &statements, quint64 shape,
                                    const std::function<QString()> &sql)
{
    // sql() is called only the first time a shape is seen.
    auto &slot = statements[shape];
    if (!slot)
        slot = std::make_unique<PreparedStatement>(m_c, sql());
    return *slot;
}

ImportResult Importer::run(Progress &progress)
{
    // The count is capped at INT_MAX for the progress window. With 50 records step is 1, so the
    // position moves on every record.
    const int total = int(std::min<qsizetype>(m_table.records.size(), INT_MAX));
    progress.setMessage(QStringLiteral("Importation en cours ..."));
    progress.setMaximum(total);
    progress.open();
    progress.setPosition(1);
    const int step = std::max(1, total / kGaugeSteps);

    PreparedStatement savepoint(m_c, QStringLiteral("SAVEPOINT import_line"));
    PreparedStatement release(m_c, QStringLiteral("RELEASE import_line"));
    PreparedStatement rollbackTo(m_c, QStringLiteral("ROLLBACK TO import_line"));
    Transaction transaction(m_c);
    int done = 0;
    // Refused records are listed as bad lines and never touch the database. Each accepted record
    // is written between SAVEPOINT and RELEASE, inside one transaction that the loop shares.
    for (const Record &record : m_table.records) {
        QString reason;
        const auto line = check(record, reason);
        if (!line) {
            m_result.badLines << BadLine{record.line, reason};
        } else {
            savepoint.exec();
            try {
                apply(*line);
                release.exec();
                // Counted once the line is there to stay.
                ++m_result.lines;
                if (m_outcome.newWine >= 0)
                    m_newWines.insert(m_outcome.newWine);
                if (m_outcome.completed >= 0)
                    m_completed.insert(m_outcome.completed);
                m_result.bottleLines += m_outcome.bottleLine ? 1 : 0;
            } catch (const DbError &e) {
                // Only the failing record is undone. The savepoint is then released, and the
                // commit below keeps the lines written before it.
                rollbackTo.exec();
                release.exec();
                m_result.error = e.message();
                m_result.stoppedAt = record.line;
                break;
            }
        }
        // Cancelling is checked only when the position moves, every step records.
        if (++done % step == 0) {
            progress.setPosition(done);
            if (progress.cancelled()) {
                // A cancel seen on the last record skipped nothing, so it is not reported.
                m_result.cancelled = done < total;
                break;
            }
        }
    }
    transaction.commit();
    progress.finish();
    m_result.winesCreated = int(m_newWines.size());
    m_result.winesCompleted = int(m_completed.size());
    return m_result;
}

QString logLine(const QString &message)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Each log line is the date from dates::text, "-", the time as hh:mm:ss, " : ", then the
    // message and a newline.
    return dates::text(now.date()) + u'-' + now.time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" : ") + message
           + u'\n';
}

// The summary is built before logFile is set, so the log itself holds no "Compte rendu" line.
void writeLog(const ImportRequest &request, ImportResult &result)
{
    QString text = logLine(QStringLiteral("Importation de « %1 »").arg(QDir::toNativeSeparators(request.source)));
    for (const QString &line : summary(result))
        text += logLine(line);
    // QSaveFile replaces the file only on commit, so a failed write leaves any earlier log as it
    // was. On failure logError is set and logFile stays empty.
    QSaveFile file(request.logFile);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.logError = QStringLiteral("Le compte rendu « %1 » n'a pas pu être écrit : %2.")
                              .arg(QDir::toNativeSeparators(request.logFile), file.errorString());
        return;
    }
    result.logFile = request.logFile;
}

// "0 ligne importée", "2 lignes importées": French keeps 0 and 1 singular.
QString count(int n, const char *one, const char *many)
{
    // Any n up to 1, including 0 and negatives, takes the singular.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n > 1 ? many : one));
}

} // namespace

// Returns the first problem as a French message, or an empty string when the links can be used.
// Duplicates are found by the catalogue's label of each field, then the Nom field is required.
QString checkLinks(const QList<Link> &links, const ImportTable &table, const FieldCatalogue &catalogue)
{
    bool name = false;
    QSet<QString> labels;
    for (const Link &link : links) {
        const ExchangeField *field = catalogue.find(link.label);
        if (!field || !field->importable())
            return QStringLiteral("Le champ « %1 » ne peut pas être importé.").arg(link.label);
        if (!table.header.contains(link.column))
            return QStringLiteral("Le fichier n'a pas de colonne « %1 ».").arg(link.column);
        if (labels.contains(field->label))
            return QStringLiteral("Le champ « %1 » est lié à plusieurs colonnes.").arg(field->label);
        labels.insert(field->label);
        name = name || field->label == kNameLabel;
    }
    if (!name)
        return QStringLiteral("Aucune colonne n'est liée au champ « Nom » : c'est le nom qui désigne le vin de chaque ligne. "
                              "Liez-lui une colonne avant de lancer l'importation.");
    return {};
}

ImportResult importLines(Connection &c, const ImportTable &table, const ImportRequest &request, Progress &progress)
{
    // The catalogue is read for the target dossier. Link problems and a missing dossier are
    // reported before anything is written, and without a log.
    const FieldCatalogue catalogue = FieldCatalogue::read(c, request.dossier);
    ImportResult result;
    result.error = checkLinks(request.links, table, catalogue);
    if (!result.error.isEmpty())
        return result;
    if (!c.scalar(QStringLiteral("SELECT ID FROM PROFILES WHERE ID=?"), {request.dossier}).isValid()) {
        result.error = QStringLiteral("Le dossier %1 n'existe pas.").arg(request.dossier);
        return result;
    }
    try {
        Importer importer(c, table, request, catalogue);
        result = importer.run(progress);
    } catch (const DbError &e) {
        // Before the first record, or in rolling back a record: nothing stays written.
        result = ImportResult();
        result.error = e.message();
        return result;
    }
    // A log is written only after a run, never for an error found before it.
    if (!request.logFile.isEmpty())
        writeLog(request, result);
    return result;
}

QString logFileFor(const QString &importFile)
{
    // Example: "vins.txt" gives "vins.txt.log".
    return importFile + QStringLiteral(".log");
}

QStringList summary(const ImportResult &result)
{
    QStringList out;
    // When the run did not start, the summary is the error alone.
    if (!result.started()) {
        out << result.error;
        return out;
    }
    // Example: 1 line and no refused line gives "1 ligne importée, 0 ligne refusée.".
    out << QStringLiteral("%1, %2.").arg(count(result.lines, "ligne importée", "lignes importées"),
                                         count(int(result.badLines.size()), "ligne refusée", "lignes refusées"));
    out << QStringLiteral("%1, %2, %3.")
               .arg(count(result.winesCreated, "vin créé", "vins créés"),
                    count(result.winesCompleted, "vin complété", "vins complétés"),
                    count(result.bottleLines, "ligne de bouteilles créée", "lignes de bouteilles créées"));
    for (const BadLine &bad : result.badLines)
        out << QStringLiteral("Ligne %1 refusée : %2.").arg(bad.line).arg(bad.reason);
    if (result.stoppedAt > 0)
        out << QStringLiteral("L'importation s'est arrêtée à la ligne %1 sur une erreur de la base de données ; les lignes "
                              "précédentes sont enregistrées, rien de la ligne %1 ni des suivantes : %2")
                   .arg(result.stoppedAt)
                   .arg(result.error);
    if (result.cancelled)
        out << QStringLiteral("L'importation a été interrompue ; les lignes importées jusque-là sont enregistrées.");
    if (!result.logFile.isEmpty())
        out << QStringLiteral("Compte rendu : %1").arg(QDir::toNativeSeparators(result.logFile));
    if (!result.logError.isEmpty())
        out << result.logError;
    return out;
}

qint64 createDossier(Connection &c, const QString &name)
{
    // The new PROFILES row's id, read back from the connection, is the dossier that importLines
    // then finds.
    c.exec(QStringLiteral("INSERT INTO PROFILES (LoginName) VALUES (?)"), {name});
    return c.lastInsertId();
}

} // namespace exchange
