/*
 * Turns parsed query and statistic definitions into Jet SQL, one clause per list entry. condition
 * and conditions turn filters into tests, and whereLine brackets them and joins them by AND with
 * an optional head and the dossier test; querySql, statSql and listSql all take their WHERE from
 * it. Statistics also prune the FROM clause: neededTables lists the tables used by the reference,
 * dossier column, counted column and filters, and reducedFrom keeps only the joins that reach
 * them. A definition with unreadable lines is refused with DefinitionError before any SQL is
 * written.
 */
#include "querysql.h"

#include "platform/dates.h"
#include "platform/jetsql.h"
#include "searchfields.h"

namespace queries {
namespace {

QStringList columnsOf(const QList<FieldEntry> &fields)
{
    QStringList out;
    for (const FieldEntry &f : fields)
        out << f.ref.sqlColumn();
    return out;
}

QStringList sortTermsOf(const QList<FieldEntry> &fields)
{
    // Fields with Sort::None add nothing, so an empty result leaves ORDER BY out; the first sorted
    // field in the list is the primary sort key.
    QStringList out;
    for (const FieldEntry &f : fields)
        if (f.sort != Sort::None)
            out << f.ref.sortColumn() + (f.sort == Sort::Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return out;
}

void requireReadable(const Definition &d)
{
    // Only the first unreadable line is named in the message.
    if (!d.unreadable.isEmpty())
        throw DefinitionError(QStringLiteral("Ligne illisible dans la définition : « %1 »").arg(d.unreadable.first()));
}

// WINE_COUNTRY stands for COUNTRY, so that its joins are found as the
// joins of the wine's tables are.
QString neededName(const QString &table)
{
    // Only the first underscore splits: A_B_C gives B_C, and a name without one is kept whole.
    const qsizetype at = table.indexOf(u'_');
    return at < 0 ? table : table.mid(at + 1);
}

void addOnce(QStringList &list, const QString &name)
{
    // Empty names, as a reference with no table part gives, are skipped; case is ignored, so Wine
    // and WINE count once.
    if (!name.isEmpty() && !list.contains(name, Qt::CaseInsensitive))
        list << name;
}

// The name between start and the next "." after it; empty when absent.
QString nameAfter(const QString &piece, const QString &start)
{
    // start is matched ignoring case, and the name ends at the first dot after it; for "JOIN B ON
    // A.X = B.Y)", " ON " gives A and "= " gives B.
    const qsizetype at = piece.indexOf(start, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype from = at + start.size();
    const qsizetype dot = piece.indexOf(u'.', from);
    return dot < 0 ? QString() : piece.mid(from, dot - from).trimmed();
}

bool holdsAny(const QString &text, const QStringList &names)
{
    // A plain substring test ignoring case, so a needed name also matches any longer name that
    // contains it.
    for (const QString &name : names)
        if (text.contains(name, Qt::CaseInsensitive))
            return true;
    return false;
}

const Located &referenceOf(const StatDefinition &stat)
{
    // The statistic's own unreadable lines are checked first, then the reference must exist, then
    // the list's lines; every statistic statement starts here, so all fail the same way.
    if (!stat.unreadable.isEmpty())
        throw DefinitionError(QStringLiteral("Ligne illisible dans la définition : « %1 »").arg(stat.unreadable.first()));
    if (!stat.reference)
        throw DefinitionError(QStringLiteral("La statistique n'a pas de champ de référence."));
    requireReadable(stat.list);
    return *stat.reference;
}

QString statWhere(const StatDefinition &stat, const DatabaseDef &db, qint64 dossier)
{
    const Located &ref = referenceOf(stat);
    // A text reference gets the head COLUMN<>'' so that rows with an empty reference text are left
    // out; other types get no head.
    const QString head = ref.ref.type == DataType::Text ? ref.ref.sqlColumn() + QStringLiteral("<>''") : QString();
    return whereLine(head, stat.list.filters, db, dossier);
}

} // namespace

QString condition(const Filter &filter)
{
    const QString column = filter.ref.sqlColumn();
    // isLike is decided before the type, so a pattern is quoted text whatever the field's type.
    if (filter.isLike())
        return column + QStringLiteral(" like ") + jetsql::quote(filter.value);
    const QString &v = filter.value;
    switch (filter.ref.type) {
    case DataType::Bool:
        // Any value other than OUI after trimming, in any case, writes False, including an empty
        // value.
        return column + filter.sign
               + (v.trimmed().compare(QStringLiteral("OUI"), Qt::CaseInsensitive) == 0 ? QStringLiteral("True")
                                                                                       : QStringLiteral("False"));
    case DataType::Date: {
        const auto d = dates::parse(v);
        if (!d)
            throw DefinitionError(QStringLiteral("La date « %1 » du filtre « %2 » n'est pas valide.").arg(v, filter.label));
        // The literal is rebuilt from the parsed year, month and day, never from the typed text.
        return column + filter.sign + jetsql::dateLiteral(d->year(), d->month(), d->day());
    }
    case DataType::Number:
        if (isCurrentYear(v))
            return column + filter.sign + QStringLiteral("Year(Date())");
        if (!search::isValidNumber(v))
            throw DefinitionError(QStringLiteral("La valeur « %1 » du filtre « %2 » n'est pas un nombre.").arg(v, filter.label));
        // Trimmed and with its comma made a point: " 3,5 " writes 3.5.
        return column + filter.sign + QString(v.trimmed()).replace(u',', u'.');
    case DataType::Text:
        break;
    }
    // Text, and any type not handled above, is quoted by jetsql::quote.
    return column + filter.sign + jetsql::quote(v);
}

QString conditions(const QList<FilterLine> &filters)
{
    QString out;
    // A link line only sets how the next condition joins; resetting after each condition makes AND
    // the default and a link apply once. A link before the first condition has no effect. For A,
    // OU, B, C the result is A OR B AND C, which SQL reads as A OR (B AND C).
    bool orLink = false;
    for (const FilterLine &line : filters) {
        if (line.isLink) {
            orLink = line.orLink;
            continue;
        }
        if (!out.isEmpty())
            out += orLink ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        out += condition(line.filter);
        orLink = false;
    }
    return out;
}

QString whereLine(const QString &head, const QList<FilterLine> &filters, const DatabaseDef &db, qint64 dossier)
{
    // Example: head X<>'', filters A OR B and dossier column D.DOSSIER with dossier 7 give WHERE
    // X<>'' AND (A OR B) AND D.DOSSIER=7.
    QStringList parts;
    if (!head.isEmpty())
        parts << head;
    const QString tests = conditions(filters);
    if (!tests.isEmpty())
        parts << u'(' + tests + u')';
    if (!db.dossierColumn.isEmpty())
        parts << db.dossierColumn + u'=' + QString::number(dossier);
    return parts.isEmpty() ? QString() : QStringLiteral("WHERE ") + parts.join(QStringLiteral(" AND "));
}

QStringList querySql(const Definition &definition, const DatabaseDef &db, qint64 dossier)
{
    requireReadable(definition);
    // Checked after readability, so an unreadable definition reports its line first.
    if (definition.fields.isEmpty())
        throw DefinitionError(QStringLiteral("La requête ne choisit aucun champ."));
    const QString columns = columnsOf(definition.fields).join(QStringLiteral(", "));
    QStringList lines{QStringLiteral("SELECT ") + columns, QStringLiteral("FROM ") + db.from};
    const QString where = whereLine({}, definition.filters, db, dossier);
    if (!where.isEmpty())
        lines << where;
    // Grouping by every selected column makes identical rows come out once.
    lines << QStringLiteral("GROUP BY ") + columns;
    const QStringList sorts = sortTermsOf(definition.fields);
    if (!sorts.isEmpty())
        lines << QStringLiteral("ORDER BY ") + sorts.join(QStringLiteral(", "));
    return lines;
}

QString countedColumn(const StatDefinition &stat, const DatabaseDef &db)
{
    // An empty counted column falls back to DataBase.def's default, and whichever is chosen must
    // pass isCountedColumn.
    const QString column = stat.counted.isEmpty() ? db.countColumn : stat.counted;
    if (!isCountedColumn(column))
        throw DefinitionError(QStringLiteral("La colonne comptée « %1 » n'est pas une colonne de la base.").arg(column));
    return column;
}

bool counts(const QString &counted)
{
    // Case is ignored: WINE.Id is counted while WINE.PRICE is summed.
    return counted.toUpper().endsWith(QStringLiteral(".ID"));
}

QString aggregate(const QString &counted)
{
    return (counts(counted) ? QStringLiteral("COUNT(") : QStringLiteral("SUM(")) + counted + u')';
}

QStringList neededTables(const StatDefinition &stat, const DatabaseDef &db)
{
    const Located &ref = referenceOf(stat);
    QStringList needed;
    addOnce(needed, neededName(ref.ref.table));
    // section takes the part before the first dot; an empty dossier column gives an empty name,
    // which addOnce skips.
    addOnce(needed, neededName(db.dossierColumn.section(u'.', 0, 0)));
    addOnce(needed, neededName(countedColumn(stat, db).section(u'.', 0, 0)));
    // Link lines carry no field and add no table.
    for (const FilterLine &line : stat.list.filters)
        if (!line.isLink)
            addOnce(needed, neededName(line.filter.ref.table));
    return needed;
}

QString reducedFrom(const QString &from, QStringList needed)
{
    QStringList pieces;
    qsizetype start = 0;
    // Splitting after each ")" gives one piece per join, and any text after the last bracket
    // becomes a final piece.
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (from[i] == u')') {
            pieces << from.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < from.size())
        pieces << from.mid(start);

    // A needed joined table needs the table it is joined to.
    for (bool added = true; added;) {
        // Passes repeat until one adds nothing, so a chain of joins is followed back to its first
        // table. A piece counts when it mentions a needed name followed by a dot and its joined
        // table after "= " is needed; its left table after " ON " is then added.
        added = false;
        for (const QString &piece : std::as_const(pieces)) {
            for (qsizetype t = 0; t < needed.size(); ++t) {
                if (!piece.contains(needed[t] + u'.', Qt::CaseInsensitive))
                    continue;
                if (!needed.contains(nameAfter(piece, QStringLiteral("= ")), Qt::CaseInsensitive))
                    continue;
                const QString joinedTo = nameAfter(piece, QStringLiteral(" ON "));
                if (!joinedTo.isEmpty() && !needed.contains(joinedTo, Qt::CaseInsensitive)) {
                    needed << joinedTo;
                    added = true;
                }
            }
        }
    }

    int dropped = 0;
    // Walking backwards lets removeAt run without shifting pieces not yet visited. A piece stays
    // only when its text before ON holds a needed name; a piece without ON is dropped and counted
    // as well.
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        const qsizetype on = pieces[i].indexOf(QStringLiteral(" ON "), 0, Qt::CaseInsensitive);
        if (on < 0 || !holdsAny(pieces[i].left(on + 1), needed)) {
            pieces.removeAt(i);
            ++dropped;
        }
    }
    // Each dropped join took a closing bracket away; as many opening ones go.
    if (!pieces.isEmpty()) {
        // Only leading "(" of the first piece are removed, one fewer than the dropped pieces: two
        // dropped pieces take one bracket away.
        int surplus = dropped - 1;
        while (surplus > 0 && pieces.first().startsWith(u'(')) {
            pieces.first().remove(0, 1);
            --surplus;
        }
    }
    QString out = QStringLiteral("FROM ") + pieces.join(QString());
    // A clause that still has more "(" than ")" and does not end with ")" gets one closing
    // bracket.
    if (!out.endsWith(u')') && out.count(u'(') > out.count(u')'))
        out += u')';
    return out;
}

QStringList statSql(const StatDefinition &stat, const DatabaseDef &db, qint64 dossier)
{
    const QString r = referenceOf(stat).ref.sqlColumn();
    // The counted column is also among the needed tables, so its join survives the reduction.
    QStringList lines{QStringLiteral("SELECT DISTINCT ") + r + QStringLiteral(", ") + aggregate(countedColumn(stat, db))
                          + QStringLiteral(" AS STATVALUE"),
                      reducedFrom(db.from, neededTables(stat, db))};
    const QString where = statWhere(stat, db, dossier);
    if (!where.isEmpty())
        lines << where;
    // Grouped and ordered by the reference alone, so each reference value gives one row.
    lines << QStringLiteral("GROUP BY ") + r << QStringLiteral("ORDER BY ") + r;
    return lines;
}

QStringList listSql(const StatDefinition &stat, const DatabaseDef &db, qint64 dossier)
{
    const QString r = referenceOf(stat).ref.sqlColumn();
    QStringList columns = columnsOf(stat.list.fields);
    // The reference is added last unless a field already selects the same column text;
    // listCaptions and listTypes make the same test, so captions and types stay aligned with the
    // columns.
    if (!columns.contains(r))
        columns << r;
    const QString list = columns.join(QStringLiteral(", "));
    QStringList lines{QStringLiteral("SELECT ") + list, QStringLiteral("FROM ") + db.from};
    const QString where = statWhere(stat, db, dossier);
    if (!where.isEmpty())
        lines << where;
    lines << QStringLiteral("GROUP BY ") + list;
    // The reference always leads the order, before any sorted field.
    lines << QStringLiteral("ORDER BY ") + QStringList(QStringList{r} + sortTermsOf(stat.list.fields)).join(QStringLiteral(", "));
    return lines;
}

QStringList listCaptions(const StatDefinition &stat)
{
    QStringList out;
    for (const FieldEntry &f : stat.list.fields)
        out << f.label;
    // Without a reference no caption is added; listSql throws in that case.
    if (stat.reference && !columnsOf(stat.list.fields).contains(stat.reference->ref.sqlColumn()))
        out << stat.reference->label;
    return out;
}

QList<DataType> listTypes(const StatDefinition &stat)
{
    QList<DataType> out;
    for (const FieldEntry &f : stat.list.fields)
        out << f.ref.type;
    if (stat.reference && !columnsOf(stat.list.fields).contains(stat.reference->ref.sqlColumn()))
        out << stat.reference->ref.type;
    return out;
}

QString valueListSql(const FieldRef &ref, const DatabaseDef &db, qint64 dossier)
{
    // No filters apply and no grouping is used: DISTINCT gives each value of the whole dossier
    // once.
    QString sql = QStringLiteral("SELECT DISTINCT ") + ref.sqlColumn() + QStringLiteral(" FROM ") + db.from;
    if (!db.dossierColumn.isEmpty())
        sql += QStringLiteral(" WHERE ") + db.dossierColumn + u'=' + QString::number(dossier);
    return sql + QStringLiteral(" ORDER BY ") + ref.sqlColumn();
}

} // namespace queries
