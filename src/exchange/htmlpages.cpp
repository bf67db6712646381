/*
 * Writes the HTML pages that the Html menu shows: the sheet of one wine, the wine and bottle
 * lists, the movement histories and the producer and supplier lists. Each is saved as index.htm in
 * a work folder, with its thumbnails and one-picture pages beside it. Rows wraps a query result so
 * values can be read by column name in any letter case and turned into display or escaped text.
 * Page collects lines and saves them in one commit, throwing report::Error on failure. Every
 * writer follows the same sequence: begin, then banner or band, records or list rows, then end and
 * save. Along the way it sums totals and steps the given Progress once per row.
 */
#include "htmlpages.h"
#include "reports.h"

#include "cellar/money.h"
#include "platform/connection.h"
#include "platform/dates.h"
#include "platform/jetsql.h"
#include "platform/jpeg.h"
#include "platform/pictures.h"
#include "platform/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QSaveFile>

namespace html {
namespace {

// The pages are written in Latin-1: said, so that no reader takes them for UTF-8.
const QString kCharset = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
// end shows this in the credit link at the foot of every page.
const QString kCredit = QStringLiteral("Pages créées avec Korvane Tonnel à vin");
const QString kMakerSite = QStringLiteral("https://www.plexido.example");
const QString kNoRows = QStringLiteral("Il n'y a pas d'enregistrements dans cette liste.");

// The rows of a statement, read by column name whatever its letter case.
class Rows
{
public:
    explicit Rows(ResultSet rows)
        : m_rows(std::move(rows))
    {
    }
    int count() const { return m_rows.rowCount(); }
    // Scans the column names on every call. A name that matches no column gives an invalid
    // QVariant, which text turns into an empty string and number and integer turn into 0.
    QVariant value(int row, const char *name) const
    {
        const QString wanted = QLatin1String(name);
        for (int i = 0; i < m_rows.columnCount(); ++i)
            if (m_rows.names[i].compare(wanted, Qt::CaseInsensitive) == 0)
                return m_rows.at(row, i);
        return {};
    }
    // The value as the lists show it: dates dd/mm/yyyy, numbers in French.
    QString text(int row, const char *name) const
    {
        const QVariant v = value(row, name);
        // A null value and a missing column both display as empty.
        if (v.isNull() || !v.isValid())
            return {};
        switch (v.typeId()) {
        case QMetaType::QDate:
            return dates::text(v.toDate());
        case QMetaType::QDateTime:
            return dates::text(v.toDateTime().date());
        case QMetaType::Double:
            // Uses the default locale and up to 15 significant digits, so 12.5 shows as "12,5"
            // under a French locale.
            return QLocale().toString(v.toDouble(), 'g', 15);
        default:
            return v.toString().trimmed();
        }
    }
    // Escaped, for a page.
    QString html(int row, const char *name) const { return escape(text(row, name)); }
    double number(int row, const char *name) const { return value(row, name).toDouble(); }
    qint64 integer(int row, const char *name) const { return value(row, name).toLongLong(); }

private:
    ResultSet m_rows;
};

// A page's text, written line by line and saved in one go.
class Page
{
public:
    // Each insertion becomes its own line, ending with a newline.
    Page &operator<<(const QString &line)
    {
        m_text += line;
        m_text += u'\n';
        return *this;
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file in
    // place. Text that has passed through escape is pure ASCII, so the Latin-1 conversion loses
    // nothing.
    void save(const QString &path) const
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_text.toLatin1()) < 0 || !file.commit())
            throw report::Error(QStringLiteral("La page « %1 » n'a pas pu être écrite : %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()));
    }

private:
    QString m_text;
};

// Formats the amount with the currency first and escapes it afterwards, so a non-ASCII currency
// sign becomes a numeric entity.
QString amount(double value, const QString &currency)
{
    return escape(figures::money(value, currency));
}

// The head with the script that opens a picture in a centred window, the
// body and the outer table (width "680" or "100%").
void begin(Page &page, const QString &title, const QString &width)
{
    page << QStringLiteral("<html>") << QStringLiteral("<head>") << kCharset
         << QStringLiteral("<title>") + escape(title) + QStringLiteral("</title>")
         << QStringLiteral("<script language=\"javascript\">")
         << QStringLiteral("function centerwindow(page,largeur,hauteur,options) {")
         << QStringLiteral("  var top=(screen.height-hauteur)/2;") << QStringLiteral("  var left=(screen.width-largeur)/2;")
         << QStringLiteral(
                "  window.open(page,\"\",\"top=\"+top+\",left=\"+left+\",width=\"+largeur+\",height=\"+hauteur+\",\"+options);")
         << QStringLiteral("}") << QStringLiteral("</script>") << QStringLiteral("</head>")
         << QStringLiteral("<body topmargin=\"0\" leftmargin=\"0\">") << QStringLiteral("<center>")
         << QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"%1\"><tr><td>").arg(width);
}

// Writes the credit link and then closes everything begin opened, in reverse order.
void end(Page &page)
{
    page << QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><u><i><a href=\"%1\">%2</a></i></u></font></p>")
                .arg(kMakerSite, escape(kCredit))
         << QStringLiteral("</td></tr></table>") << QStringLiteral("</center>") << QStringLiteral("</body>")
         << QStringLiteral("</html>");
}

// A full-width blue title bar at the top of a list. band below is the grey section heading used on
// the wine sheet.
void banner(Page &page, const QString &title)
{
    page
        << QStringLiteral(
               "<table border=\"0\" width=\"100%\"><tr><td width=\"100%\" bgcolor=\"#0099FF\">"
               "<p align=\"center\"><font face=\"Arial\" size=\"3\" color=\"#000000\"><b>%1</b></font></p></td></tr></table><br>")
               .arg(escape(title));
}

void band(Page &page, const QString &heading)
{
    page << QStringLiteral("<table border=\"0\" width=\"100%\"><tr><td width=\"100%\" bgcolor=\"#DDDDDD\">"
                           "<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>%1</b></font></p></td></tr></table>")
                .arg(escape(heading));
}

// One cell of a record block: its heading, width and value (HTML already).
struct Field {
    QString heading;
    int percent;
    QString value;
    bool centred = false;
};

// A table of one heading row over one value row.
void record(Page &page, const std::vector<Field> &fields, int size)
{
    page << QStringLiteral("<table border=\"0\" width=\"100%\"><tr>");
    for (const Field &f : fields)
        page << QStringLiteral("<td bgcolor=\"#0099FF\" width=\"%1%\"><font face=\"Arial\" size=\"%2\" "
                               "color=\"#FFFFFF\"><b>%3</b></font></td>")
                    .arg(f.percent)
                    .arg(size)
                    .arg(escape(f.heading));
    page << QStringLiteral("</tr><tr>");
    for (const Field &f : fields)
        page << (f.centred
                     ? QStringLiteral("<td bgcolor=\"#F4F4F4\" align=\"center\"><font face=\"Arial\" size=\"%1\">%2</font></td>")
                           .arg(size)
                           .arg(f.value)
                     : QStringLiteral("<td bgcolor=\"#F4F4F4\"><font face=\"Arial\" size=\"%1\">&nbsp;%2</font></td>")
                           .arg(size)
                           .arg(f.value));
    page << QStringLiteral("</tr></table>");
}

// A list table: the headings, then the rows given by the caller.
void listHead(Page &page, const QStringList &headings)
{
    page << QStringLiteral("<table border=\"0\" bgcolor=\"#FFFFFF\" width=\"100%\" cellspacing=\"1\" cellpadding=\"0\"><tr>");
    for (const QString &h : headings)
        page << QStringLiteral("<td valign=\"top\" bgcolor=\"#E4E4E4\"><font face=\"Arial\" size=\"1\" "
                               "color=\"#000000\"><b>%1</b></font></td>")
                    .arg(escape(h));
    page << QStringLiteral("</tr>");
}

enum class Align { Left, Centre, Right };

struct Cell {
    QString value; // HTML already
    Align align = Align::Left;
};

// Right-aligned cells get a non-breaking space on each side so their amounts do not touch the cell
// borders.
void listRow(Page &page, const std::vector<Cell> &cells)
{
    page << QStringLiteral("<tr>");
    for (const Cell &c : cells) {
        const QString align = c.align == Align::Centre  ? QStringLiteral(" align=\"center\"")
                              : c.align == Align::Right ? QStringLiteral(" align=\"right\"")
                                                        : QString();
        const QString value = c.align == Align::Right ? QStringLiteral("&nbsp;") + c.value + QStringLiteral("&nbsp;") : c.value;
        page << QStringLiteral(
                    "<td valign=\"top\" bgcolor=\"#F4F4F4\"%1><font face=\"Arial\" size=\"1\" color=\"#000000\">%2</font></td>")
                    .arg(align, value);
    }
    page << QStringLiteral("</tr>");
}

// The thumbnail of an item as its file beside the page, with the full-size
// copy and its one-picture page when the full-size picture exists. Returns
// the img element, wrapped in the link that opens the picture when there is one.
QString picture(const QString &folder, const QString &kind, qint64 id, const QVariant &thumbnail, const QString &fullSize,
                const QString &title, int width, int height)
{
    const QString name = kind + QStringLiteral("_img") + QString::number(id);
    QImage image = thumbnail.isNull() ? QImage() : QImage::fromData(thumbnail.toByteArray());
    // A missing or unreadable thumbnail is replaced by a 10×10 white image, so the img element
    // always has a file to point to.
    if (image.isNull()) {
        image = QImage(10, 10, QImage::Format_RGB888);
        image.fill(Qt::white);
    }
    // Saved at quality 100. If the same id comes up again, the file is simply written again.
    WriteJpeg(To24Bits(image), folder + name + QStringLiteral(".jpg"), 100);
    const QString img = QStringLiteral("<img border=\"1\" src=\"%1.jpg\" width=\"%2\" height=\"%3\" hspace=\"0\" vspace=\"0\">")
                            .arg(name)
                            .arg(width)
                            .arg(height);
    if (!QFileInfo::exists(fullSize))
        return img;
    const QString copy = kind + QStringLiteral("_imgfullsize") + QString::number(id) + QStringLiteral(".jpg");
    // The old copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(folder + copy);
    QFile::copy(fullSize, folder + copy);
    Page alone;
    alone << QStringLiteral("<html>") << QStringLiteral("<head>") << kCharset
          << QStringLiteral("<title>") + escape(QStringLiteral("Photo (") + title + u')') + QStringLiteral("</title>")
          << QStringLiteral("</head>") << QStringLiteral("<body topmargin=\"0\" leftmargin=\"0\">")
          << QStringLiteral("<table border=\"0\" width=\"100%\" height=\"100%\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("<tr><td width=\"100%\" height=\"100%\" valign=\"middle\" align=\"center\">")
          << QStringLiteral("<img border=\"1\" src=\"%1\">").arg(copy) << QStringLiteral("</td></tr>")
          << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    alone.save(folder + name + QStringLiteral(".htm"));
    // The link opens the one-picture page through begin's centerwindow script, in a 600×500 window
    // without toolbars.
    return QStringLiteral(
               "<a href=\"javascript:centerwindow(&quot;%1.htm&quot;,600,500,&quot;toolbar=no,location=no,directories=no,"
               "status=no,menubar=no,scrollbars=yes,resizable=yes&quot;)\">%2</a>")
        .arg(name, img);
}

// Wine 42 gives "<dataFolder>Images/Wine42.jpg"; the data folder must end with a separator.
QString wineFullSize(const Setup &setup, qint64 wine)
{
    return setup.dataFolder + QStringLiteral("Images/Wine%1.jpg").arg(wine);
}

// A drinking range of 2020 to 2025 reads "de 2020 à 2025". Empty columns still produce the words
// around them.
QString years(const Rows &rows, int r, const char *from, const char *to)
{
    return QStringLiteral("de ") + rows.html(r, from) + QStringLiteral(" à ") + rows.html(r, to);
}

QString degrees(const Rows &rows, int r, const char *name)
{
    const QString t = rows.html(r, name);
    // An empty value stays empty, so no lone degree sign appears. Otherwise the sign is escaped to
    // "&#176;".
    return t.isEmpty() ? t : t + escape(QStringLiteral("°"));
}

QString totalLine(qint64 bottles, const QString &what, double price, double value, const QString &currency)
{
    // With what empty and 12 bottles, this reads "TOTAL : 12 bouteille(s) pour une valeur d'achat
    // de …"; the text is escaped while the amounts come escaped from amount.
    const QString bottlesText =
        QStringLiteral("TOTAL : %1 bouteille(s) ").arg(bottles) + (what.isEmpty() ? QString() : what + u' ');
    return escape(bottlesText + QStringLiteral("pour une valeur d'achat de ")) + amount(price, currency)
           + escape(QStringLiteral(" et une valeur estimée de ")) + amount(value, currency);
}

ResultSet reportRows(Connection &c, const Setup &setup, const QString &report, const QString &condition)
{
    // The report file is reportsFolder + name + ".rpt", and condition becomes its WHERE clause
    // without the keyword.
    return c.select(reports::BuildReportSql(setup.reportsFolder + report + QStringLiteral(".rpt"), true, {.where = condition}));
}

QString mailLink(const QString &address)
{
    // An empty address leaves the cell empty. Otherwise the escaped address serves as both the
    // link target and the link text.
    return address.isEmpty() ? QString() : QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(escape(address));
}

QString siteLink(const QString &address)
{
    return address.isEmpty() ? QString() : QStringLiteral("<a href=\"%1\" target=\"_blank\">%1</a>").arg(escape(address));
}

} // namespace

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Works on code points, so a character outside the BMP becomes a single entity. "é" becomes
    // "&#233;" and "€" becomes "&#8364;", which keeps the result pure ASCII.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'&':
            out += QStringLiteral("&amp;");
            break;
        case U'<':
            out += QStringLiteral("&lt;");
            break;
        case U'>':
            out += QStringLiteral("&gt;");
            break;
        case U'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            if (c < 128)
                out += QChar(char16_t(c));
            else
                out += QStringLiteral("&#%1;").arg(quint32(c));
        }
    }
    return out;
}

void clearPageFiles(const QString &folder)
{
    const QDir dir(folder);
    // Removes only .jpg, .bmp and .htm files directly in the folder; other files and subfolders
    // stay.
    for (const QString &name :
         dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.bmp"), QStringLiteral("*.htm")}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

QString prepareWorkFolder(const QString &userData)
{
    // The returned path ends with a slash because callers append file names directly to it. mkpath
    // creates any missing parent folders.
    const QString work = userData + QStringLiteral("Html/Temp/");
    QDir().mkpath(work);
    clearPageFiles(work);
    return work;
}

QString withoutWhere(const QString &clause)
{
    // Strips the leading keyword regardless of case: "WHERE WINE.Id_File=3" becomes
    // "WINE.Id_File=3". 6 is the length of "WHERE ", and a clause without that prefix is returned
    // unchanged.
    return clause.startsWith(QStringLiteral("WHERE "), Qt::CaseInsensitive) ? clause.mid(6) : clause;
}

QString wineListComplete(qint64 dossier)
{
    return QStringLiteral("WINE.Id_File=%1").arg(dossier);
}

QString bottleListComplete(qint64 dossier)
{
    return withExistingWine(QStringLiteral("BOTTLE.Id_File=%1").arg(dossier));
}

QString withExistingWine(const QString &clause)
{
    // The extra test is joined with AND and keeps only rows whose wine join found a wine.
    return clause + QStringLiteral(" AND [WINE].[Id] <> null");
}

void writeWineSheet(Connection &c, const Setup &setup, qint64 wine, const QString &folder)
{
    // Reads the bottle list report for this wine, which gives one row per bottle line. The general
    // fields are taken from the first row.
    const Rows rows(reportRows(c, setup, reports::kBottleList, QStringLiteral("WINE.Id=%1").arg(wine)));
    const bool found = rows.count() > 0;
    // A null quantity reads as 0, so those lines add nothing to the stock.
    qint64 stock = 0;
    for (int r = 0; r < rows.count(); ++r)
        stock += rows.integer(r, "QUANTITY");
    // When no row is found, every field below shows empty, but the page is still written and
    // saved.
    const QString title = found ? rows.text(0, "TITLE") : QString();
    const int size = 2;

    Page page;
    begin(page, QStringLiteral("Fiche d'un media"), QStringLiteral("680"));
    band(page, QStringLiteral("INFORMATIONS GENERALES"));
    page << QStringLiteral("<table border=\"0\" width=\"100%\"><tr><td valign=\"top\">");
    page << picture(folder, QStringLiteral("wine"), wine, found ? rows.value(0, "IMAGE") : QVariant(), wineFullSize(setup, wine),
                    title, 122, 122);
    page << QStringLiteral("</td><td valign=\"top\" width=\"100%\">");
    const auto field = [&](const char *heading, int percent, const char *column) {
        return Field{QString::fromUtf8(heading), percent, found ? rows.html(0, column) : QString()};
    };
    record(page,
           {field("Nom", 50, "TITLE"), Field{QStringLiteral("Stock"), 17, QString::number(stock), true},
            field("Producteur", 33, "PRODUCER")},
           size);
    record(page, {field("Pays", 33, "COUNTRY"), field("Région", 33, "REGION"), field("Appellation", 33, "APPELLATION")}, size);
    record(page, {field("Cépage", 33, "CEPAGE"), field("Couleur", 33, "COLOR"), field("Classement", 33, "CLASSIFICATION")}, size);
    page << QStringLiteral("</td></tr></table>");
    const auto withDegrees = [&](const char *heading, int percent, const char *column) {
        return Field{QString::fromUtf8(heading), percent, found ? degrees(rows, 0, column) : QString()};
    };
    record(page,
           {field("Code", 15, "WINECODE"), field("Stock achat", 15, "PURCHASESTOCK"), field("Stock alarme", 15, "ALARMSTOCK"),
            withDegrees("Température (cave)", 20, "CELLARTEMPERATURE"),
            withDegrees("Température (conso.)", 25, "SERVETEMPERATURE")},
           size);
    record(page,
           {field("Alliance Mets-vins", 75, "FOOD"), withDegrees("Degré d'alcool", 20, "ALCOHOL"), field("Notation", 5, "RATE")},
           size);
    record(page, {field("Remarques", 100, "WINEREMARK")}, size);

    band(page, QStringLiteral("DETAIL DES BOUTEILLES"));
    // A wine without bottle line comes as one row with empty bottle columns.
    std::vector<int> lines;
    // Keeps only rows that have a bottle id; the placeholder row described above has none.
    for (int r = 0; r < rows.count(); ++r)
        if (!rows.value(r, "ID").isNull())
            lines.push_back(r);
    if (lines.empty()) {
        page << QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>PAS DE BOUTEILLE EN CAVE</b></font></p>");
    } else {
        page << QStringLiteral("<table border=\"0\" bgcolor=\"#FFFFFF\" width=\"100%\" cellspacing=\"1\" cellpadding=\"0\"><tr>");
        const std::pair<const char *, int> headings[] = {{"Stock", 5},        {"Millésime", 5},       {"Format", 10},
                                                         {"Boire", 13},       {"Appogée", 13},        {"Date d'achat", 10},
                                                         {"Fournisseur", 20}, {"Valeur d'achat", 12}, {"Valeur estimée", 12}};
        for (const auto &[h, w] : headings)
            page << QStringLiteral("<td valign=\"top\" bgcolor=\"#E4E4E4\" width=\"%1%\"><font face=\"Arial\" size=\"1\" "
                                   "color=\"#000000\"><b>%2</b></font></td>")
                        .arg(w)
                        .arg(escape(QString::fromUtf8(h)));
        page << QStringLiteral("</tr>");
        double price = 0, value = 0;
        for (const int r : lines) {
            const QString quantity = rows.html(r, "QUANTITY");
            // Prefixes the money cells with "6x", for example, so the unit price reads as
            // multiplied by the quantity.
            const QString times = quantity + QStringLiteral("x&nbsp;&nbsp;");
            // The totals use quantity times unit price: 6 bottles at 12.50 add 75 to price.
            price += rows.number(r, "QUANTITY") * rows.number(r, "PURCHASEPRICE");
            value += rows.number(r, "QUANTITY") * rows.number(r, "PURCHASEVALUE");
            listRow(page, {{quantity, Align::Centre},
                           {rows.html(r, "VINTAGE"), Align::Centre},
                           {rows.html(r, "FORMAT")},
                           {years(rows, r, "DRINKYEARBEGIN", "DRINKYEAREND")},
                           {years(rows, r, "BESTYEARBEGIN", "BESTYEAREND")},
                           {rows.html(r, "PURCHASEDATE")},
                           {rows.html(r, "PURCHASECOMPAGNY")},
                           {times + amount(rows.number(r, "PURCHASEPRICE"), setup.currency), Align::Right},
                           {times + amount(rows.number(r, "PURCHASEVALUE"), setup.currency), Align::Right}});
        }
        // The first cell spans seven of the nine columns, so the two totals fall under the
        // purchase and estimated value columns.
        page << QStringLiteral(
            "<tr><td colspan=\"7\" bgcolor=\"#E0E0E0\"><font face=\"Arial\" size=\"1\"><b>TOTAL</b></font></td>")
             << QStringLiteral(
                    "<td bgcolor=\"#E0E0E0\" align=\"right\"><font face=\"Arial\" size=\"1\"><b>&nbsp;%1&nbsp;</b></font></td>")
                    .arg(amount(price, setup.currency))
             << QStringLiteral("<td bgcolor=\"#E0E0E0\" align=\"right\"><font face=\"Arial\" "
                               "size=\"1\"><b>&nbsp;%1&nbsp;</b></font></td></tr>")
                    .arg(amount(value, setup.currency))
             << QStringLiteral("</table>");
    }

    band(page, QStringLiteral("INFORMATIONS PERSONNALISEES"));
    // The dossier's CUSTOMLAB row provides the captions. With no row or an empty caption, the
    // heading falls back to "Divers N", the same default FieldCatalogue uses.
    const Rows labels(c.select(QStringLiteral("SELECT * FROM CUSTOMLAB WHERE Id_File=?"), {setup.dossier}));
    const auto custom = [&](int n, int percent) {
        // n = 3 gives "03", which reads WINE_MISC03 from the captions and MISC03 from the wine
        // row.
        const QByteArray number = QByteArray::number(n).rightJustified(2, '0');
        const QString heading = labels.count() > 0 ? labels.text(0, QByteArray("WINE_MISC" + number).constData()) : QString();
        return Field{heading.isEmpty() ? QStringLiteral("Divers %1").arg(n) : heading, percent,
                     found ? rows.html(0, QByteArray("MISC" + number).constData()) : QString()};
    };
    // Fields 1 to 10 go in pairs at 50% each, and fields 11 and 12 get a row of their own at 20%.
    for (int n = 1; n <= 9; n += 2)
        record(page, {custom(n, 50), custom(n + 1, 50)}, size);
    record(page, {custom(11, 20)}, size);
    record(page, {custom(12, 20)}, size);
    end(page);
    page.save(folder + QStringLiteral("index.htm"));
}

bool writeWineList(Connection &c, const Setup &setup, const QString &condition, const QString &folder, Progress &progress)
{
    const Rows rows(reportRows(c, setup, reports::kWineList, condition));
    // An empty result writes nothing and returns false; the caller then shows a message instead of
    // the viewer.
    if (rows.count() == 0)
        return false;
    progress.setMessage(QStringLiteral("Création de la liste des alcools"));
    progress.setMaximum(rows.count());
    Page page;
    begin(page, QStringLiteral("Liste des alcools"), QStringLiteral("100%"));
    banner(page, QStringLiteral("LISTE DES ALCOOLS"));
    listHead(page, {QStringLiteral("Stock"), QStringLiteral("Nom"), QStringLiteral("Catégorie"), QStringLiteral("Couleur"),
                    QStringLiteral("Région"), QStringLiteral("Appellation"), QStringLiteral("Producteur"),
                    QStringLiteral("Valeur d'achat"), QStringLiteral("Valeur estimée")});
    qint64 bottles = 0;
    double price = 0, value = 0;
    for (int r = 0; r < rows.count(); ++r) {
        bottles += rows.integer(r, "QUANTITY");
        // These report columns already hold each wine's totals, so they are added as they are,
        // without multiplying by the quantity.
        price += rows.number(r, "TOTALPURCHASEPRICE");
        value += rows.number(r, "TOTALPURCHASEVALUE");
        listRow(page, {{rows.html(r, "QUANTITY"), Align::Centre},
                       {rows.html(r, "TITLE")},
                       {rows.html(r, "CATEGORY")},
                       {rows.html(r, "COLOR")},
                       {rows.html(r, "REGION")},
                       {rows.html(r, "APPELLATION")},
                       {rows.html(r, "PRODUCER")},
                       {amount(rows.number(r, "TOTALPURCHASEPRICE"), setup.currency), Align::Right},
                       {amount(rows.number(r, "TOTALPURCHASEVALUE"), setup.currency), Align::Right}});
        progress.step();
    }
    page << QStringLiteral("</table>")
         << QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>%1</b></font></p>")
                .arg(totalLine(bottles, QStringLiteral("entées en cave"), price, value, setup.currency))
         << QStringLiteral("<br><br>");
    end(page);
    page.save(folder + QStringLiteral("index.htm"));
    return true;
}

bool writeBottleList(Connection &c, const Setup &setup, const QString &condition, const QString &folder, Progress &progress)
{
    // Writes one block per bottle line. The records show unit prices, while the totals below
    // multiply them by each line's quantity.
    const Rows rows(reportRows(c, setup, reports::kBottleList, condition));
    if (rows.count() == 0)
        return false;
    progress.setMessage(QStringLiteral("Création de la liste des bouteilles"));
    progress.setMaximum(rows.count());
    Page page;
    begin(page, QStringLiteral("Liste des bouteilles"), QStringLiteral("680"));
    banner(page, QStringLiteral("LISTE DES BOUTEILLES"));
    qint64 bottles = 0;
    double price = 0, value = 0;
    const int size = 1;
    for (int r = 0; r < rows.count(); ++r) {
        // The picture is named after the wine, so lines of the same wine share and rewrite the
        // same thumbnail files.
        const qint64 wine = rows.integer(r, "WINEID");
        bottles += rows.integer(r, "QUANTITY");
        price += rows.number(r, "QUANTITY") * rows.number(r, "PURCHASEPRICE");
        value += rows.number(r, "QUANTITY") * rows.number(r, "PURCHASEVALUE");
        const auto field = [&](const char *heading, int percent, const char *column) {
            return Field{QString::fromUtf8(heading), percent, rows.html(r, column)};
        };
        page << QStringLiteral("<table border=\"0\" width=\"100%\"><tr><td valign=\"top\">")
             << picture(folder, QStringLiteral("wine"), wine, rows.value(r, "IMAGE"), wineFullSize(setup, wine),
                        rows.text(r, "TITLE"), 135, 137)
             << QStringLiteral("</td><td valign=\"top\" width=\"100%\">");
        record(page,
               {Field{QStringLiteral("Stock"), 10, rows.html(r, "QUANTITY"), true},
                Field{QStringLiteral("Millésime"), 10, rows.html(r, "VINTAGE"), true}, field("Nom", 50, "TITLE"),
                field("Producteur", 30, "PRODUCER")},
               size);
        record(page,
               {field("Format", 20, "FORMAT"), field("Couleur", 20, "COLOR"), field("Cépage", 20, "CEPAGE"),
                Field{QStringLiteral("Boire"), 20, years(rows, r, "DRINKYEARBEGIN", "DRINKYEAREND")},
                Field{QStringLiteral("Appogée"), 20, years(rows, r, "BESTYEARBEGIN", "BESTYEAREND")}},
               size);
        record(page,
               {field("Date d'achat", 15, "PURCHASEDATE"), field("Fournisseur", 45, "PURCHASECOMPAGNY"),
                Field{QStringLiteral("Prix d'achat (unit.)"), 20, amount(rows.number(r, "PURCHASEPRICE"), setup.currency)},
                Field{QStringLiteral("Valeur estimée (unit.)"), 20, amount(rows.number(r, "PURCHASEVALUE"), setup.currency)}},
               size);
        record(page, {field("Localisation", 100, "LOCATION")}, size);
        record(page,
               {field("Alliance Mets-vins", 75, "FOOD"), Field{QStringLiteral("Degré d'alcool"), 20, degrees(rows, r, "ALCOHOL")},
                field("Notation", 5, "RATE")},
               size);
        page << QStringLiteral("</td></tr></table><br>");
        progress.step();
    }
    page << QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>%1</b></font></p>")
                .arg(totalLine(bottles, QString(), price, value, setup.currency));
    end(page);
    page.save(folder + QStringLiteral("index.htm"));
    return true;
}

QString historyStatement(qint64 dossier, int kind, const QDate &begin, const QDate &end)
{
    // Both date bounds are inclusive, and the dates are written as literals for the database's SQL
    // dialect. ActionType holds 1 for entries and 2 for exits.
    return QStringLiteral(
               "SELECT HISTORIC.ActionDate,HISTORIC.Vintage,HISTORIC.Format,HISTORIC.Quantity,HISTORIC.PurchaseDate,"
               "HISTORIC.PurchasePrice,HISTORIC.PurchaseValue,HISTORIC.PurchaseCompagny,HISTORIC.Event,HISTORIC.Appreciation,"
               "HISTORIC.Guest,HISTORIC.Dish,WINE.Title as [Title],WINE.Category as [Category],WINE_APPELLATION.Title as "
               "[Appellation],PRODUCER.Title as [Producer]FROM ((((HISTORIC LEFT JOIN WINE ON HISTORIC.Id_Wine = WINE.Id) LEFT "
               "JOIN COMPAGNY AS PRODUCER ON WINE.Id_Producer = PRODUCER.Id) LEFT JOIN WINE_COUNTRY ON WINE.Id_Country = "
               "WINE_COUNTRY.Id) LEFT JOIN WINE_REGION ON WINE.Id_Region = WINE_REGION.Id) LEFT JOIN WINE_APPELLATION ON "
               "WINE.Id_Appellation = WINE_APPELLATION.Id WHERE HISTORIC.Id_File=")
           + QString::number(dossier) + QStringLiteral(" AND HISTORIC.ActionType=") + QString::number(kind)
           + QStringLiteral(" AND ActionDate>=") + jetsql::dateLiteral(begin.year(), begin.month(), begin.day())
           + QStringLiteral(" AND ActionDate<=") + jetsql::dateLiteral(end.year(), end.month(), end.day());
}

QString historyBanner(int kind, const QString &beginText, const QString &endText)
{
    // The upper-case banner goes on the page, and historyViewerTitle gives the matching window
    // title with a leading blank.
    return (kind == 1 ? QStringLiteral("HISTORIQUE DES ENTREES EN CAVE (du ")
                      : QStringLiteral("HISTORIQUE DES SORTIES DE CAVE (du "))
           + beginText + QStringLiteral(" au ") + endText + u')';
}

QString historyViewerTitle(int kind, const QString &beginText, const QString &endText)
{
    return (kind == 1 ? QStringLiteral(" Historique des entrées en cave (du ")
                      : QStringLiteral(" Historique des sorties de cave (du "))
           + beginText + QStringLiteral(" au ") + endText + u')';
}

void writeHistory(Connection &c, const Setup &setup, int kind, const QDate &begin, const QDate &end, const QString &beginText,
                  const QString &endText, const QString &folder, Progress &progress)
{
    // A period with no movements is not refused: the page gets its headings, no rows and a total
    // of 0.
    const Rows rows(c.select(historyStatement(setup.dossier, kind, begin, end)));
    progress.setMessage(QStringLiteral("Création de l'historique"));
    progress.setMaximum(rows.count());
    // Any kind other than 1 is laid out as exits.
    const bool entries = kind == 1;
    const QString title = historyBanner(kind, beginText, endText);
    Page page;
    html::begin(page, title, QStringLiteral("100%"));
    banner(page, title);
    QStringList headings{QStringLiteral("Date"), QStringLiteral("Quant."), QStringLiteral("Millés.")};
    // Exits insert event and appreciation after the vintage, while entries add producer and the
    // two values at the end. The cells below are built in the same order and must stay aligned
    // with these headings.
    if (!entries)
        headings << QStringLiteral("Evénement") << QStringLiteral("Appréciation");
    headings << QStringLiteral("Nom") << QStringLiteral("Catégorie") << QStringLiteral("Format") << QStringLiteral("Appellation");
    if (entries)
        headings << QStringLiteral("Producteur") << QStringLiteral("Valeur d'achat") << QStringLiteral("Valeur estimée");
    listHead(page, headings);
    qint64 bottles = 0;
    double price = 0, value = 0;
    for (int r = 0; r < rows.count(); ++r) {
        // Read once as a number for the amounts; the bottle count below uses the same column read
        // as an integer.
        const double quantity = rows.number(r, "QUANTITY");
        bottles += rows.integer(r, "QUANTITY");
        price += quantity * rows.number(r, "PURCHASEPRICE");
        value += quantity * rows.number(r, "PURCHASEVALUE");
        std::vector<Cell> cells{
            {rows.html(r, "ACTIONDATE")}, {rows.html(r, "QUANTITY"), Align::Centre}, {rows.html(r, "VINTAGE"), Align::Centre}};
        if (!entries)
            cells.insert(cells.end(), {{rows.html(r, "EVENT")}, {rows.html(r, "APPRECIATION")}});
        cells.insert(
            cells.end(),
            {{rows.html(r, "TITLE")}, {rows.html(r, "CATEGORY")}, {rows.html(r, "FORMAT")}, {rows.html(r, "APPELLATION")}});
        if (entries)
            cells.insert(cells.end(), {{rows.html(r, "PRODUCER")},
                                       {amount(quantity * rows.number(r, "PURCHASEPRICE"), setup.currency), Align::Right},
                                       {amount(quantity * rows.number(r, "PURCHASEVALUE"), setup.currency), Align::Right}});
        listRow(page, cells);
        progress.step();
    }
    page << QStringLiteral("</table>");
    // Exits carry no prices in this layout, so their total gives only the number of bottles.
    const QString total = entries ? totalLine(bottles, QStringLiteral("entées en cave"), price, value, setup.currency)
                                  : escape(QStringLiteral("TOTAL : %1 bouteille(s) sorties de cave.").arg(bottles));
    page << QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>%1</b></font></p>").arg(total);
    html::end(page);
    page.save(folder + QStringLiteral("index.htm"));
}

void writeCompanies(Connection &c, const Setup &setup, int kind, const QString &folder, Progress &progress)
{
    // Kind 1 reads companies of CoType 2 (producers) and any other kind reads CoType 1
    // (suppliers), sorted by title.
    const bool producers = kind == 1;
    const Rows rows(
        c.select(QStringLiteral("SELECT * FROM COMPAGNY WHERE CoType=%1 ORDER BY COMPAGNY.Title").arg(producers ? 2 : 1)));
    progress.setMessage(producers ? QStringLiteral("Création de la liste des producteurs")
                                  : QStringLiteral("Création de la liste des fournisseurs"));
    progress.setMaximum(rows.count());
    Page page;
    begin(page, producers ? QStringLiteral("Liste des producteurs") : QStringLiteral("Liste des fournisseurs"),
          QStringLiteral("680"));
    banner(page, producers ? QStringLiteral("LISTE DES PRODUCTEURS") : QStringLiteral("LISTE DES FOURNISSEURS"));
    const int size = 2;
    for (int r = 0; r < rows.count(); ++r) {
        const auto field = [&](const char *heading, const char *column) {
            return Field{QString::fromUtf8(heading), 50, rows.html(r, column)};
        };
        // Built once per row and shared by both layouts.
        const Field mail{QStringLiteral("Email"), 50, mailLink(rows.text(r, "EMAIL"))};
        const Field site{QStringLiteral("Site web"), 50, siteLink(rows.text(r, "WEBSITE"))};
        if (producers) {
            const qint64 id = rows.integer(r, "ID");
            // Producers get a 143×143 picture from IMGMINI1, with Images/ProducerN.jpg as the
            // full-size copy and a grey title bar. Suppliers get text records only, including
            // phone and fax.
            page << QStringLiteral("<table border=\"0\" width=\"100%\"><tr><td valign=\"top\">")
                 << picture(folder, QStringLiteral("producer"), id, rows.value(r, "IMGMINI1"),
                            setup.dataFolder + QStringLiteral("Images/Producer%1.jpg").arg(id), rows.text(r, "TITLE"), 143, 143)
                 << QStringLiteral("</td><td valign=\"top\" width=\"100%\">")
                 << QStringLiteral("<table border=\"0\" width=\"100%\"><tr><td bgcolor=\"#dddddd\"><font face=\"Arial\" "
                                   "size=\"2\"><b>&nbsp;%1</b></font></td></tr></table>")
                        .arg(rows.html(r, "TITLE"));
            record(page, {field("Contact", "NAME"), field("Région", "REGION")}, size);
            record(page, {field("Pays", "COUNTRY"), field("Ville", "CITY")}, size);
            record(page, {mail, site}, size);
            page << QStringLiteral("</td></tr></table><br>");
        } else {
            record(page, {field("Société", "TITLE"), field("Contact", "NAME")}, size);
            record(page, {field("Ville", "CITY"), field("Pays", "COUNTRY")}, size);
            record(page, {field("Téléphone", "PHONE"), field("Fax", "FAX")}, size);
            record(page, {mail, site}, size);
            page << QStringLiteral("<br>");
        }
        progress.step();
    }
    end(page);
    page.save(folder + QStringLiteral("index.htm"));
}

// index.htm is copied to target, possibly under another name. Every other .jpg and .htm goes into
// the target's folder under its own name, so the page's relative src and href still resolve.
// Returns the destination paths that failed to copy; an empty list means everything was copied.
QStringList savePageSet(const QString &folder, const QString &target)
{
    QStringList failed;
    const QDir source(folder);
    const QDir targetDir = QFileInfo(target).absoluteDir();
    const auto copy = [&](const QString &from, const QString &to) {
        // The destination is removed first, because QFile::copy does not overwrite an existing
        // file.
        QFile::remove(to);
        if (!QFile::copy(from, to))
            failed << to;
    };
    if (source.exists(QStringLiteral("index.htm"))) {
        for (const QString &name : source.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.htm")}, QDir::Files)) {
            // Skipped here because the final copy below writes it to target under the chosen name.
            if (name == u"index.htm")
                continue;
            copy(source.filePath(name), targetDir.filePath(name));
        }
    }
    // Runs even when the source has no index.htm, in which case the copy fails and target is
    // reported in the list.
    copy(source.filePath(QStringLiteral("index.htm")), target);
    return failed;
}

} // namespace html
