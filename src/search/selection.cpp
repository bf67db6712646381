/*
 * Holds the lines of the multi-criteria selection, at most kMaxLines, builds their WHERE clause on
 * top of the dossier test, and formats link words and list lines for the criteria window. add cuts
 * and flags a criterion, then passes it to addLine, which enforces the cap and non-empty data.
 * runSelection hands out one shared instance.
 */
#include "selection.h"

#include "texts/language.h"

namespace search {

bool SelectionCriteria::add(const Criterion &criterion)
{
    if (criterion.data.isEmpty())
        return false;
    SelectionLine line;
    line.criterion = criterion;
    // The texts are cut before the numeric flag is taken, so the flag reflects the stored data: 45
    // digits keep their first 40.
    line.criterion.field.truncate(kFieldChars);
    line.criterion.data.truncate(kDataChars);
    line.criterion.op.truncate(kOperatorChars);
    line.numeric = isValidNumber(line.criterion.data);
    return addLine(line);
}

bool SelectionCriteria::addLine(const SelectionLine &line)
{
    if (isFull() || line.criterion.data.isEmpty())
        return false;
    m_lines << line;
    return true;
}

void SelectionCriteria::remove(int i)
{
    if (i >= 0 && i < size())
        m_lines.removeAt(i);
}

QString SelectionCriteria::whereClause(const FieldCatalogue &catalogue, qint64 dossier) const
{
    QString conditions;
    for (const SelectionLine &line : m_lines) {
        Criterion c = line.criterion;
        // The test is on the text built so far, so if the first line is invalid, the first valid
        // one gets AND. With a (ET) and b (OU), conditions reads " AND a OR b" and the result is
        // "... AND (a OR b)".
        if (conditions.isEmpty())
            c.link = Link::And; // the first is joined to the dossier test
        conditions = appendCriterion(conditions, catalogue, c);
    }
    const QString where = dossierTest(dossier);
    if (conditions.isEmpty())
        return where;
    // Without the brackets AND would bind first and a line joined by OU
    // would match the wines of every dossier.
    return where + QStringLiteral(" AND (") + conditions.mid(QStringLiteral(" AND ").size()) + u')';
}

bool SelectionCriteria::isActive(const FieldCatalogue &catalogue) const
{
    for (const SelectionLine &line : m_lines)
        if (isValid(catalogue, line.criterion))
            return true;
    return false;
}

SelectionCriteria &runSelection()
{
    // Built on first call and kept for the whole run; every caller gets this same object.
    static SelectionCriteria selection;
    return selection;
}

QString linkText(Link link)
{
    if (link == Link::Or)
        return texts::lookup(QStringLiteral("SearchEngine"), QStringLiteral("String4"), QStringLiteral("OU"));
    return texts::lookup(QStringLiteral("SearchEngine"), QStringLiteral("String3"), QStringLiteral("ET"));
}

Link linkFromText(const QString &text)
{
    const QString word = text.trimmed();
    // The French word is always accepted, as well as the translated one.
    if (word.compare(QStringLiteral("OU"), Qt::CaseInsensitive) == 0
        || word.compare(linkText(Link::Or).trimmed(), Qt::CaseInsensitive) == 0)
        return Link::Or;
    return Link::And;
}

QString displayLine(int i, const SelectionLine &line)
{
    const Criterion &c = line.criterion;
    // Each part is cut at the column where the next one starts.
    QString text = i == 0 ? QStringLiteral("      ") : linkText(c.link) + u' ';
    text = QString(text + c.field).left(46) + u' ';
    text = QString(text.left(47) + c.op).left(52) + u' ';
    return QString(text.left(53) + c.data).left(93);
}

} // namespace search
