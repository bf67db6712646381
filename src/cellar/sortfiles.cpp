/*
 * Reads and edits the panes' sort files and maps list columns to SQL sort expressions.
 * readSortOrder and SortFile scan a file line by line: a line whose first character is '*' is
 * ticked, the text after its first '=' is the expression, and the text before that '=' is the
 * label. SortFile keeps the raw bytes of every line plus the index and tick of each non-blank one,
 * so save rewrites only the first byte of those lines. find resolves a file name without regard to
 * case, and copyMissing uses it to decide which template files to copy. shownLabel expands a
 * label's token and, when the label is a SELECT, runs it for the dossier.
 */
#include "sortfiles.h"

#include "platform/codepage.h"
#include "platform/connection.h"
#include "texts/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <algorithm>

namespace sortfiles {

// Example: the lines '*Vintage=BOTTLE.Vintage', ' Title=WINE.Title' and '*Producer=PRODUCER.Title'
// give 'BOTTLE.Vintage, PRODUCER.Title'. A file that cannot be opened gives fallback at once.
QString readSortOrder(const QString &path, const QString &fallback)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fallback;
    QStringList taken;
    for (const QString &raw : codepage::decode(f.readAll()).split(u'\n')) {
        // A trailing '\r' is dropped so that a file with CRLF line ends does not carry it into the
        // last expression.
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        const qsizetype eq = line.indexOf(u'=');
        // A ticked line without '=' names no expression and is skipped.
        if (line.startsWith(u'*') && eq >= 0)
            taken << line.mid(eq + 1);
    }
    // The joined order is capped at 255 characters. An empty result falls back, including one made
    // only of empty expressions.
    const QString order = taken.join(QStringLiteral(", ")).left(255);
    return order.isEmpty() ? fallback : order;
}

QString find(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    // The usual case, without listing the folder.
    if (const QString exact = dir.filePath(name); QFileInfo(exact).isFile())
        return exact;
    // The folder is listed only when the exact spelling is not a file. The first entry that
    // matches without regard to case wins, in entryList's order.
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    // With no match the plain path is returned as written, and copyMissing's QFile::exists then
    // reports it missing.
    return dir.filePath(name);
}

void copyMissing(const QString &userData, const QString &installation)
{
    // Each of the two names is copied only when no spelling of it exists in userData. The source
    // is also looked up in installation without regard to case.
    for (const QString &name : {kWineFile, kBottleFile})
        if (!QFile::exists(find(userData, name)))
            QFile::copy(find(installation, name), userData + name);
}

bool SortFile::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // m_path is set only after the open succeeds, so a failed load keeps the previous path, lines
    // and fields.
    m_path = path;
    // Lines are split on '\n' only, so any '\r' stays at the end of its line and save writes it
    // back unchanged.
    m_lines = f.readAll().split('\n');
    m_fields.clear();
    for (int i = 0; i < m_lines.size(); ++i) {
        const QByteArray &line = m_lines[i];
        // Blank lines (the one after the last line end among them) are no field.
        if (!line.trimmed().isEmpty())
            m_fields.append({i, line.startsWith('*')});
    }
    return true;
}

bool SortFile::save() const
{
    QByteArrayList lines = m_lines;
    // Only the first byte of each field's line is overwritten, with '*' or ' '. The line index
    // comes from load, and a field line is never blank, so it has a first byte.
    for (const Field &field : m_fields)
        lines[field.line][0] = field.ticked ? '*' : ' ';
    // Written beside and put in place whole: a full disk keeps the old file.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Joining with '\n' restores the split exactly, including the final empty element when the
    // file ended with a line end.
    f.write(lines.join('\n'));
    // commit is the step that replaces the file, and its result is the result of save.
    return f.commit();
}

QString SortFile::rawLabel(int field) const
{
    // field must be below count(). The line is decoded and its trailing '\r' dropped, as in
    // readSortOrder.
    QString line = codepage::decode(m_lines[m_fields[field].line]);
    if (line.endsWith(u'\r'))
        line.chop(1);
    const qsizetype eq = line.indexOf(u'=');
    // Example: '*Vintage=BOTTLE.Vintage' gives 'Vintage', because mid from 1 skips the mark and
    // length eq-1 stops before '='. With no '=' the rest of the line is taken. The result is
    // capped at 255 characters.
    return line.mid(1, eq < 0 ? -1 : eq - 1).left(255);
}

int SortFile::tickedCount() const
{
    // Counts the ticks held in memory, so it includes setTicked calls that have not been saved.
    return int(std::count_if(m_fields.begin(), m_fields.end(), [](const Field &f) { return f.ticked; }));
}

QString expandToken(const QString &rawLabel)
{
    // Example: for 'Prix #StringPrice ' the token is '#StringPrice', running from '#String' to the
    // end with trailing blanks removed. The lookup key is 'StringPrice', without the '#'.
    const qsizetype at = rawLabel.indexOf(QStringLiteral("#String"));
    if (at < 0)
        return rawLabel;
    QString token = rawLabel.mid(at);
    while (!token.isEmpty() && token.back().isSpace())
        token.chop(1);
    QString label = rawLabel;
    // replace swaps every occurrence of the token in a copy of the label.
    return label.replace(token, texts::lookup(QStringLiteral("SortField"), token.mid(1), QStringLiteral("Empty")));
}

QString shownLabel(Connection &c, const QString &rawLabel, qint64 dossier)
{
    const QString label = expandToken(rawLabel);
    // Only a label containing 'SELECT ', space included, is run as a query.
    if (!label.contains(QStringLiteral("SELECT ")))
        return label;
    // The dossier filter is appended as text, so the label must end where a WHERE clause can
    // follow.
    const ResultSet rs = c.select(label + QStringLiteral(" WHERE Id_File=") + QString::number(dossier));
    return rs.rowCount() == 0 ? QString() : rs.at(0, 0).toString();
}

QString sortExpression(const QString &column)
{
    // Built once, on the first call, as a function-local static.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        m.insert(QStringLiteral("WineCode"), QStringLiteral("WINE.Code"));
        for (const char *c : {"Title", "Cepage", "Color", "Classification", "Category", "CellarTemperature", "ServeTemperature",
                              "AlarmStock", "PurchaseStock"})
            m.insert(QLatin1String(c), QStringLiteral("WINE.") + QLatin1String(c));
        for (int i = 1; i <= 12; ++i) {
            const QString misc = QStringLiteral("Misc%1").arg(i, 2, 10, QChar(u'0'));
            m.insert(misc, QStringLiteral("WINE.") + misc);
        }
        m.insert(QStringLiteral("Degré d'alcool"), QStringLiteral("WINE.Alcohol"));
        m.insert(QStringLiteral("Notation"), QStringLiteral("WINE.Rate"));
        m.insert(QStringLiteral("Alliance mets-vins"), QStringLiteral("WINE.Food"));
        m.insert(QStringLiteral("Country"), QStringLiteral("WINE_COUNTRY.Title"));
        m.insert(QStringLiteral("Region"), QStringLiteral("WINE_REGION.Title"));
        m.insert(QStringLiteral("Appellation"), QStringLiteral("WINE_APPELLATION.Title"));
        m.insert(QStringLiteral("Producer"), QStringLiteral("PRODUCER.Title"));
        m.insert(QStringLiteral("BottleCode"), QStringLiteral("BOTTLE.Code"));
        for (const char *c : {"Vintage", "DrinkYearBegin", "DrinkYearEnd", "BestYearBegin", "BestYearEnd", "Format",
                              "PurchaseDate", "PurchasePrice", "PurchaseValue"})
            m.insert(QLatin1String(c), QStringLiteral("BOTTLE.") + QLatin1String(c));
        // The DrinkYear and BestYear columns sort by their begin year.
        m.insert(QStringLiteral("DrinkYear"), QStringLiteral("BOTTLE.DrinkYearBegin"));
        m.insert(QStringLiteral("BestYear"), QStringLiteral("BOTTLE.BestYearBegin"));
        // Quantity maps to a bare name that no table qualifies.
        m.insert(QStringLiteral("Quantity"), QStringLiteral("Quantity"));
        m.insert(QStringLiteral("PurchaseCompagny"), QStringLiteral("PURCHASECOMPAGNY.Title"));
        m.insert(QStringLiteral("Historic_BottleCode"), QStringLiteral("HISTORIC.Code"));
        // Historic_ keys map to the HISTORIC column of the same name. The prefix keeps them apart
        // from BOTTLE keys such as Vintage and Format.
        for (const char *c : {"ActionDate", "Vintage", "Format", "Quantity", "PurchaseDate", "PurchasePrice", "PurchaseValue",
                              "PurchaseCompagny", "Event", "Appreciation", "Guest", "Dish", "Remark"})
            m.insert(QStringLiteral("Historic_") + QLatin1String(c), QStringLiteral("HISTORIC.") + QLatin1String(c));
        return m;
    }();
    // An unknown column, including an empty one, sorts by WINE.Id.
    return map.value(column, QStringLiteral("WINE.Id"));
}

} // namespace sortfiles
