/*
 * Builds the queries, titles, variables and row sources of the printed reports. A report's query
 * is its .rpt file and its layout its .frf file in the reports folder. BuildReportSql reads the
 * query, drops its first line when asked and puts the caller's FROM, WHERE, HAVING and ORDER BY in
 * place. prepareReport runs it and hands the rows to report::prepare in a ReportRows, which
 * appends computed fields after the database columns. dossierRequest picks each list's title and
 * default condition. TITLE is one static string for every report, set by setTitleVariable and read
 * whenever the layout asks.
 */
#include "reports.h"

#include "cellar/years.h"
#include "platform/dates.h"
#include "platform/jetsql.h"
#include "platform/jpeg.h"
#include "search/selection.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace reports {

namespace {

constexpr int kTitleChars = 255;
// A full-size picture is brought down to this many pixels on its longer
// side for the sheet: enough for print, small for the PDF.
constexpr int kSheetPictureSide = 900;

QString &titleStore()
{
    // One title for the whole program; setTitleVariable keeps at most 255 characters of it.
    static QString title;
    return title;
}

QString keywordLine(const QString &keyword, const QString &text)
{
    return keyword + u' ' + text;
}

// Replaces the clause line of keyword; a report file without one cannot
// take the caller's condition.
void replaceClause(QStringList &lines, const QString &keyword, const std::optional<QString> &text)
{
    // Without a text the lines stay as they are. With one, the whole matched line becomes the
    // keyword, a space and the text, such as WHERE WINE.Id=5.
    if (!text)
        return;
    const int i = findClauseLine(lines, keyword);
    if (i < 0)
        throw report::Error(
            QStringLiteral("Le fichier de requête du rapport n'a pas de ligne %1 : la condition ne peut pas y être placée.")
                .arg(keyword));
    lines[i] = keywordLine(keyword, *text);
}

QString stars(const QVariant &rate)
{
    if (rate.isNull() || !rate.isValid())
        return {};
    // Rates are clamped to 0 to 5: 3 gives three of the first character then two of the second, 7
    // gives five and none; a null rate gives an empty text.
    const int n = std::clamp(rate.toInt(), 0, 5);
    return QString(n, QChar(0x2605)) + QString(5 - n, QChar(0x2606));
}

// The picture a sheet shows: the full-size file, reduced; else the thumbnail.
QVariant sheetPicture(const QString &file, const QVariant &thumbnail)
{
    QImage picture;
    if (QFileInfo::exists(file) && ReadJpeg(file, picture, nullptr, QSize(kSheetPictureSide, kSheetPictureSide))) {
        // ReadJpeg is given the 900 by 900 size; a picture still larger is scaled to fit inside
        // it, aspect ratio kept, so 1800 by 1200 becomes 900 by 600. A missing or unread file
        // gives the thumbnail.
        if (std::max(picture.width(), picture.height()) > kSheetPictureSide)
            picture = picture.scaled(kSheetPictureSide, kSheetPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return picture;
    }
    return thumbnail;
}

// Where name stands among names, letter case aside; -1 when it does not.
int indexOf(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

QStringList reportNames()
{
    return {kWineSheet, kWineList, kBottleList, kWineStockList, kHistoryEnter, kHistoryExit, kProducers, kSuppliers};
}

QString noRowsMessage()
{
    return QStringLiteral("Il n'y a pas d'enregistrements dans cette liste.");
}

int findClauseLine(const QStringList &lines, const QString &keyword)
{
    // The line is upper-cased and searched for the keyword anywhere in it, so the keyword must be
    // given upper-case; the first such line wins.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].toUpper().contains(keyword))
            return i;
    return -1;
}

QString buildReportSql(QStringList lines, const Clauses &clauses)
{
    replaceClause(lines, QStringLiteral("FROM"), clauses.from);
    replaceClause(lines, QStringLiteral("WHERE"), clauses.where);
    // HAVING replaces an existing HAVING line, else goes before a last line holding ORDER BY, else
    // at the end. With the lines SELECT, FROM, WHERE, ORDER BY it becomes the fourth of five.
    // FROM, WHERE and ORDER BY only replace, and throw when their line is missing.
    if (clauses.having) {
        const QString having = keywordLine(QStringLiteral("HAVING"), *clauses.having);
        const int i = findClauseLine(lines, QStringLiteral("HAVING"));
        if (i >= 0)
            lines[i] = having;
        else if (!lines.isEmpty() && lines.last().toUpper().contains(QStringLiteral("ORDER BY")))
            lines.insert(lines.size() - 1, having);
        else
            lines << having;
    }
    replaceClause(lines, QStringLiteral("ORDER BY"), clauses.orderBy);
    return lines.join(u'\n');
}

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw report::Error(QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2").arg(path, file.errorString()));
    QString content = QString::fromUtf8(file.readAll());
    // CR characters are removed, so CR LF files split like LF ones.
    content.remove(u'\r');
    QStringList lines = content.split(u'\n');
    // A line break ends the last line; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString BuildReportSql(const QString &path, bool dropFirstLine, const Clauses &clauses)
{
    QStringList lines = readLines(path);
    if (dropFirstLine && !lines.isEmpty())
        lines.removeFirst();
    try {
        return buildReportSql(lines, clauses);
    } catch (const report::Error &e) {
        // The error is thrown again with the file name in parentheses after its text.
        throw report::Error(e.text() + QStringLiteral(" (%1)").arg(QFileInfo(path).fileName()));
    }
}

QString withoutWhere(const QString &clause)
{
    // Drops the first six characters, as many as WHERE and a space: WHERE a=1 gives a=1.
    return clause.mid(6);
}

QString foldedTitle(const QString &title)
{
    static const QHash<QChar, QChar> plain = {{u'é', u'e'}, {u'è', u'e'}, {u'ê', u'e'}, {u'ë', u'e'}, {u'à', u'a'},
                                              {u'â', u'a'}, {u'ä', u'a'}, {u'ù', u'u'}, {u'û', u'u'}, {u'ü', u'u'},
                                              {u'ô', u'o'}, {u'ö', u'o'}, {u'î', u'i'}, {u'ï', u'i'}, {u'ç', u'c'}};
    QString folded;
    folded.reserve(title.size());
    for (QChar c : title) {
        // Accented lower-case letters in the table become plain, then a to z is upper-cased;
        // everything else is kept, upper-case accented letters included. entrées gives ENTREES.
        c = plain.value(c, c);
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        folded += c;
    }
    return folded;
}

QString titleVariable()
{
    return titleStore();
}

void setTitleVariable(const QString &title)
{
    titleStore() = title.left(kTitleChars);
}

report::Variables variables(const QString &currency)
{
    // TITLE is read at each call, so a later setTitleVariable changes what an earlier-made
    // function returns; the currency is fixed when it is made. Other names give an invalid
    // QVariant.
    return [currency](const QString &name) -> QVariant {
        if (name == u"TITLE")
            return titleVariable();
        if (name == u"CURRENCYSYMBOL")
            return currency;
        return {};
    };
}

QString wineListComplete(qint64 dossier)
{
    return QStringLiteral("WINE.Id>-1 AND WINE.Id_File=%1").arg(dossier);
}

QString bottleListComplete(qint64 dossier)
{
    return QStringLiteral("BOTTLE.Id>-1 AND BOTTLE.Id_File=%1").arg(dossier);
}

QString withExistingWine(const QString &condition)
{
    return condition + QStringLiteral(" AND [WINE].[Id] <> null");
}

QString wineSheetCondition(qint64 wine)
{
    return QStringLiteral("WINE.Id=%1").arg(wine);
}

QString selectionWhere(Connection &c, qint64 dossier)
{
    return search::runSelection().whereClause(search::FieldCatalogue::read(c, dossier), dossier);
}

bool selectionActive(Connection &c, qint64 dossier)
{
    // The captions are read only when there are criteria to test.
    const search::SelectionCriteria &selection = search::runSelection();
    return dossier >= 0 && !selection.isEmpty() && selection.isActive(search::FieldCatalogue::read(c, dossier));
}

// --- ReportRows -----------------------------------------------------------

ReportRows::ReportRows(ResultSet rows)
    : m_rows(std::move(rows))
{
    // Column names match without regard to letter case. DrinkYear and BestYear are added only when
    // both their begin and end columns exist, Stars only when Rate does. The closures hold this
    // and the column numbers found here.
    const auto column = [this](const char *name) { return indexOf(m_rows.names, QLatin1String(name)); };
    const auto years = [this, &column](const char *field, const char *begin, const char *end) {
        const int b = column(begin);
        const int e = column(end);
        if (b >= 0 && e >= 0)
            addField(QLatin1String(field),
                     [this, b, e](int row) { return figures::yearRange(m_rows.at(row, b), m_rows.at(row, e)); });
    };
    years("DrinkYear", "DrinkYearBegin", "DrinkYearEnd");
    years("BestYear", "BestYearBegin", "BestYearEnd");
    if (const int rate = column("Rate"); rate >= 0)
        addField(QStringLiteral("Stars"), [this, rate](int row) { return stars(m_rows.at(row, rate)); });
}

void ReportRows::addField(const QString &name, std::function<QVariant(int)> value)
{
    m_added.emplace_back(name, std::move(value));
}

int ReportRows::fieldIndex(const QString &name) const
{
    // Added fields take numbers after the database columns, the first equal to columnCount. They
    // are searched first, so an added name hides a database column of the same name.
    for (size_t i = 0; i < m_added.size(); ++i)
        if (m_added[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return m_rows.columnCount() + int(i);
    return indexOf(m_rows.names, name);
}

QVariant ReportRows::value(int row, int field) const
{
    // A row outside the rows or a negative field gives an invalid QVariant.
    if (row < 0 || row >= rowCount() || field < 0)
        return {};
    if (field < m_rows.columnCount())
        return m_rows.at(row, field);
    return m_added.at(size_t(field - m_rows.columnCount())).second(row);
}

// --- Preparing ------------------------------------------------------------

std::optional<report::Document> prepareReport(Connection &c, const Setup &setup, const Request &request)
{
    const QString sqlFile = setup.folder + request.name + QStringLiteral(".rpt");
    report::Inputs inputs;
    inputs.title = request.title;
    inputs.variables = variables(setup.currency);
    const report::Template layout = report::loadTemplate(setup.folder + request.name + QStringLiteral(".frf"));
    // With no query file the layout is prepared over an empty data set; a query that returns no
    // rows gives nothing instead. The layout is loaded first, so its errors come before any query.
    if (!QFileInfo::exists(sqlFile)) {
        const NoRows none;
        inputs.addDataSet(kMainDataSet, none);
        return report::prepare(layout, inputs);
    }
    const ReportRows rows(c.select(BuildReportSql(sqlFile, true, request.clauses)));
    if (rows.rowCount() == 0)
        return std::nullopt;
    inputs.addDataSet(kMainDataSet, rows);
    return report::prepare(layout, inputs);
}

QStringList wineSheetBottles()
{
    return {QStringLiteral("SELECT "),
            QStringLiteral("  [BOTTLE].[Id] as [BottleId],"),
            QStringLiteral("  [BOTTLE].[Code] as [BottleCode],"),
            QStringLiteral("  [BOTTLE].[Vintage] as [Vintage],"),
            QStringLiteral("  [BOTTLE].[DrinkYearBegin] as [DrinkYearBegin],"),
            QStringLiteral("  [BOTTLE].[DrinkYearEnd] as [DrinkYearEnd],"),
            QStringLiteral("  [BOTTLE].[BestYearBegin] as [BestYearBegin],"),
            QStringLiteral("  [BOTTLE].[BestYearEnd] as [BestYearEnd],"),
            QStringLiteral("  [BOTTLE].[Format] as [Format],"),
            QStringLiteral("  [BOTTLE].[Quantity] as [Quantity],"),
            QStringLiteral("  [BOTTLE].[PurchaseDate] as [PurchaseDate],"),
            QStringLiteral("  [BOTTLE].[PurchasePrice] as [PurchasePrice],"),
            QStringLiteral("  [BOTTLE].[PurchaseValue] as [PurchaseValue],"),
            QStringLiteral("  [BOTTLE].[PurchasePrice]*[BOTTLE].[Quantity] as [TotalPurchasePrice],"),
            QStringLiteral("  [BOTTLE].[PurchaseValue]*[BOTTLE].[Quantity] as [TotalPurchaseValue],"),
            QStringLiteral("  [PURCHASECOMPAGNY].[Title] as [PurchaseCompagny],"),
            QStringLiteral("  [BOTTLE].[Location] as [Location]"),
            QStringLiteral("FROM "),
            QStringLiteral("  [BOTTLE] LEFT JOIN [COMPAGNY] AS [PURCHASECOMPAGNY] ON [BOTTLE].[Id_PurchaseCompagny] = "
                           "[PURCHASECOMPAGNY].[Id]"),
            QStringLiteral("WHERE [BOTTLE].[Id_File]>-2"),
            QStringLiteral("ORDER BY [BOTTLE].[VINTAGE]")};
}

report::Document prepareWineSheet(Connection &c, const Setup &setup, qint64 wine)
{
    const QString sqlFile = setup.folder + kWineSheet + QStringLiteral(".rpt");
    // Unlike prepareReport, a missing query file is an error here.
    if (!QFileInfo::exists(sqlFile))
        throw report::Error(QStringLiteral("Le fichier de requête « %1 » est introuvable.").arg(sqlFile));
    // The bottles come from the query made in memory by wineSheetBottles, its WHERE line replaced
    // to keep this wine's bottles.
    const ReportRows bottles(
        c.select(buildReportSql(wineSheetBottles(), {.where = QStringLiteral("BOTTLE.Id_Wine=%1").arg(wine)})));
    ReportRows sheet(c.select(BuildReportSql(sqlFile, true, {.where = wineSheetCondition(wine)})));

    const QString pictureFile = setup.dataFolder + QStringLiteral("Images/Wine%1.jpg").arg(wine);
    // Read once: the layout asks for a field each time it places it.
    QVariantList pictures;
    for (int row = 0; row < sheet.rowCount(); ++row)
        pictures << sheetPicture(pictureFile, sheet.value(row, QStringLiteral("Image")));
    sheet.addField(QStringLiteral("Picture"), [pictures](int row) { return pictures.value(row); });
    // The captions of the dossier's custom fields come with the row
    // (Wine_Misc01...); the default caption when the dossier has none.
    sheet.addField(QStringLiteral("CustomFields"), [&sheet](int row) {
        QStringList lines;
        // Misc01 to Misc12 are read with their captions; empty values are skipped and line breaks
        // in a value become spaces, so Misc03 holding Bio with no caption gives Divers 3 : Bio.
        // The closure holds sheet by reference and works only while sheet exists; report::prepare
        // runs before this function returns.
        for (int n = 1; n <= 12; ++n) {
            const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            const QString value = text(sheet.value(row, QStringLiteral("Misc") + number));
            if (value.isEmpty())
                continue;
            QString caption = text(sheet.value(row, QStringLiteral("Wine_Misc") + number));
            if (caption.isEmpty())
                caption = QStringLiteral("Divers %1").arg(n);
            lines << caption + QStringLiteral(" : ") + QString(value).replace(u'\n', u' ');
        }
        return lines.join(u'\n');
    });

    report::Inputs inputs;
    inputs.title = QStringLiteral("Fiche d'un alcool");
    inputs.variables = variables(setup.currency);
    inputs.addDataSet(kMainDataSet, sheet);
    inputs.addDataSet(kBottleDataSet, bottles);
    return report::prepare(report::loadTemplate(setup.folder + kWineSheet + QStringLiteral(".frf")), inputs);
}

QString historyTitle(int kind, const QString &beginText, const QString &endText)
{
    return (kind == 1 ? QStringLiteral("Historique des entrées en") : QStringLiteral("Historique des sorties de"))
           + QStringLiteral(" cave (du ") + beginText + QStringLiteral(" au ") + endText + u')';
}

QString historyCondition(qint64 dossier, int kind, const QDate &begin, const QDate &end)
{
    const auto sqlDate = [](const QDate &d) { return jetsql::dateLiteral(d.year(), d.month(), d.day()); };
    // Both dates are included: ActionDate from begin through end.
    return QStringLiteral("HISTORIC.Id_File=%1 AND HISTORIC.ActionType=%2").arg(dossier).arg(kind)
           + QStringLiteral(" AND ActionDate>=") + sqlDate(begin) + QStringLiteral(" AND ActionDate<=") + sqlDate(end);
}

QString historyReportName(int kind)
{
    // Any kind but 1 names the exit history; companyReportName and companyTitle treat kind the
    // same way.
    return kind == 1 ? kHistoryEnter : kHistoryExit;
}

QString companyReportName(int kind)
{
    return kind == 1 ? kProducers : kSuppliers;
}

QString companyTitle(int kind)
{
    return kind == 1 ? QStringLiteral("Liste des producteurs") : QStringLiteral("Liste des fournisseurs");
}

std::optional<Request> dossierRequest(const QString &name, qint64 dossier, const std::optional<QString> &where)
{
    const auto request = [&](const QString &title, const QString &condition) {
        // A caller's where replaces the default condition entirely.
        return Request{name, title, {.where = where.value_or(condition)}};
    };
    // The wine list sets no title, so TITLE keeps what an earlier report set.
    if (name == kWineList)
        return request(QStringLiteral("Liste des alcools"), wineListComplete(dossier));
    if (name == kBottleList) {
        setTitleVariable(QStringLiteral("LISTE DES BOUTEILLES"));
        Request r = request(QStringLiteral("Liste des bouteilles"), bottleListComplete(dossier));
        // Applied after the choice, so a caller's where gets the existing-wine condition as well.
        r.clauses.where = withExistingWine(*r.clauses.where);
        return r;
    }
    if (name == kWineStockList) {
        const QString title = QStringLiteral("Liste des alcools");
        setTitleVariable(foldedTitle(title));
        return request(title, QStringLiteral("WINE.Id_File=%1").arg(dossier));
    }
    for (const int kind : {1, 2}) {
        if (name != historyReportName(kind))
            continue;
        const QString title =
            kind == 1 ? QStringLiteral("Historique des entrées en cave") : QStringLiteral("Historique des sorties de cave");
        setTitleVariable(foldedTitle(title));
        return request(title, QStringLiteral("HISTORIC.Id_File=%1 AND HISTORIC.ActionType=%2").arg(dossier).arg(kind));
    }
    for (const int kind : {1, 2}) {
        if (name != companyReportName(kind))
            continue;
        setTitleVariable(foldedTitle(companyTitle(kind)));
        // Company lists have no default condition: only a caller's where is put in.
        Request r{name, companyTitle(kind), {}};
        if (where)
            r.clauses.where = *where;
        return r;
    }
    // An unknown name gives nothing.
    return std::nullopt;
}

} // namespace reports
