/*
 * Writes a dossier's wines to a separated text file in Windows-1252, and reads and writes the
 * export scripts that list the fields. exportRows resolves each chosen label through the
 * FieldCatalogue and builds the SELECT with exportStatement. It counts the rows first and then
 * runs the prepared query. It writes a header and one CRLF-ended line per row through
 * ExportWriter, whose QSaveFile replaces the target only on commit. Encoder counts the characters
 * the code page cannot hold, and the progress gauge is moved and checked for cancel at most about
 * 200 times.
 */
#include "textexport.h"

#include "cellar/mainlists.h"
#include "platform/codepage.h"
#include "platform/dates.h"
#include "platform/preparedstatement.h"
#include "platform/progress.h"
#include "texts/language.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <climits>

namespace exchange {
namespace {

const QString kSection = QStringLiteral("ExportFile");
// The gauge moves this many times at most: each move repaints its window.
constexpr int kGaugeSteps = 200;
// Text is turned into bytes and written in pieces of about this size.
constexpr qsizetype kChunk = 1 << 16;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The file being written, beside its final name until commit(). Lines are
// written into line() in Windows-1252, then ended.
class ExportWriter
{
public:
    // Room beyond kChunk is needed because the buffer is flushed only after a whole line is ended,
    // so it can pass kChunk by one line.
    explicit ExportWriter(const QString &path)
        : m_file(path)
    {
        m_bytes.reserve(kChunk + 4096);
    }

    bool open() { return m_file.open(QIODevice::WriteOnly); }
    QByteArray &line() { return m_bytes; }
    // Flushing only at line ends keeps every write made of whole lines.
    void endLine()
    {
        m_bytes += "\r\n";
        if (m_bytes.size() >= kChunk)
            flush();
    }
    // False if any piece was short or the commit failed; in both cases QSaveFile leaves the file
    // at the final name untouched.
    bool commit()
    {
        flush();
        return m_ok && m_file.commit();
    }
    void cancel() { m_file.cancelWriting(); }
    QString errorString() const { return m_file.errorString(); }

private:
    // Once a write falls short, m_ok stays false and later pieces are not written at all.
    void flush()
    {
        m_ok = m_ok && m_file.write(m_bytes) == m_bytes.size();
        m_bytes.truncate(0);
    }

    QSaveFile m_file;
    QByteArray m_bytes;
    bool m_ok = true;
};

// Text in Windows-1252, counting the characters the code page has not:
// each is written as a question mark.
class Encoder
{
public:
    // Example: "é" is C3 A9, and ((0xC3 & 3) << 6) | (0xA9 & 0x3F) gives 0xE9. The C2 80–9F range
    // is left out because Windows-1252 puts other characters at 0x80–0x9F.
    void append(QByteArray &out, QByteArrayView utf8)
    {
        // Letters up to U+00FF have the same code in Windows-1252: they are
        // copied from their UTF-8 bytes; any other character sends the
        // value through the full conversion.
        const qsizetype start = out.size();
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b < 0x80) {
                out += char(b);
                continue;
            }
            const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
            if ((b == 0xC2 && next >= 0xA0 && next <= 0xBF) || (b == 0xC3 && next >= 0x80 && next <= 0xBF)) {
                out += char(((b & 0x03) << 6) | (next & 0x3F));
                ++i;
                continue;
            }
            // The bytes already copied for this value are dropped, and the whole value is
            // converted again so that its unwritable characters are counted.
            out.truncate(start);
            append(out, QString::fromUtf8(utf8));
            return;
        }
    }
    void append(QByteArray &out, const QString &text)
    {
        const QByteArray bytes = codepage::toWindows1252(text);
        m_unwritable += bytes.count('?') - text.count(u'?');
        out += bytes;
    }
    qint64 unwritable() const { return m_unwritable; }

private:
    qint64 m_unwritable = 0;
};

// A stored date, "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss", appended as
// exportText writes it: "dd/mm/yyyy", and " hh:mm:ss" when the time is
// not midnight. False, with nothing appended, for any other text.
bool appendIsoDate(QByteArray &out, QByteArrayView iso)
{
    // A non-digit gives −1, which makes the QDate or QTime below invalid, so bad text is refused
    // without a separate check.
    const auto digits = [&iso](qsizetype from, qsizetype count) {
        int n = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            if (iso[i] < '0' || iso[i] > '9')
                return -1;
            n = n * 10 + (iso[i] - '0');
        }
        return n;
    };
    // The length is tested first, so the indexes 4 and 7, and the later ones, are always in range.
    if ((iso.size() != 10 && iso.size() != 19) || iso[4] != '-' || iso[7] != '-')
        return false;
    if (!QDate(digits(0, 4), digits(5, 2), digits(8, 2)).isValid())
        return false;
    bool midnight = true;
    if (iso.size() == 19) {
        if (iso[10] != ' ' || iso[13] != ':' || iso[16] != ':' || !QTime::isValid(digits(11, 2), digits(14, 2), digits(17, 2)))
            return false;
        // "yyyy-mm-dd 00:00:00" is written as plain "dd/mm/yyyy", the same as a 10-character date.
        midnight = iso.sliced(11) == "00:00:00";
    }
    out += iso.sliced(8, 2);
    out += '/';
    out += iso.sliced(5, 2);
    out += '/';
    out += iso.sliced(0, 4);
    if (!midnight) {
        out += ' ';
        out += iso.sliced(11);
    }
    return true;
}

// Appends the current row's value of a column as the export writes it.
void appendValue(QByteArray &out, const PreparedStatement &query, int column, const QString &decimal, Encoder &encoder)
{
    using Storage = PreparedStatement::Storage;
    const Storage kind = query.storage(column);
    if (kind == Storage::Null)
        return;
    // A date text that is not in the stored form falls through to exportText, which works on the
    // QVariant.
    if (query.columnType(column) == FieldType::DateTime && kind == Storage::Text && appendIsoDate(out, query.utf8(column)))
        return;
    if (query.columnType(column) == FieldType::DateTime || kind == Storage::Blob) {
        encoder.append(out, exportText(query.value(column), decimal));
        return;
    }
    char number[32];
    switch (kind) {
    case Storage::Integer:
        // 32 bytes are enough for any 64-bit integer, which needs at most 20 characters.
        out.append(number, std::to_chars(number, number + sizeof number, query.integer(column)).ptr - number);
        return;
    case Storage::Real: {
        // As exportText writes it (general notation, 15 digits), without its detour through QString.
        char *end = std::to_chars(number, number + sizeof number, query.real(column), std::chars_format::general, 15).ptr;
        // Only the first character of decimal is used. With "," the text 3.5 becomes 3,5.
        if (decimal != u".")
            std::replace(number, end, '.', decimal.at(0).toLatin1());
        out.append(number, end - number);
        return;
    }
    default:
        encoder.append(out, query.utf8(column));
    }
}

} // namespace

QString exportWhere(qint64 dossier)
{
    return QStringLiteral("WHERE WINE.Id>-1 AND WINE.Id_File=") + QString::number(dossier);
}

// Each field is inserted at index 1, so the fields come out in reverse label order before WineId.
// The FROM text is always the line before where, and exportRows uses it to count the rows.
QStringList exportStatement(const FieldCatalogue &catalogue, const QStringList &labels, const QString &where)
{
    QStringList lines{QStringLiteral("SELECT"), QStringLiteral("WINE.Id as [WineId]"), mainlists::wineFrom(), where};
    for (const QString &label : labels)
        if (const ExchangeField *field = catalogue.find(label))
            lines.insert(1, field->columnText);
    return lines;
}

// Example: with a "," locale, a ";" field separator keeps ",", but a "," field separator turns the
// decimal point into ".", so numbers never contain the field separator.
QString decimalSeparator(const QString &fieldSeparator)
{
    const QString locale = QLocale().decimalPoint();
    if (!fieldSeparator.contains(locale))
        return locale;
    return locale == u"," ? QStringLiteral(".") : QStringLiteral(",");
}

QString exportText(const QVariant &value, const QString &decimal)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QString text = QString::number(value.toDouble(), 'g', 15);
        if (decimal != u".")
            text.replace(u'.', decimal);
        return text;
    }
    case QMetaType::QDate:
        return dates::text(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dates::text(dt.date()) + u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

ExportResult exportRows(Connection &c, const FieldCatalogue &catalogue, const ExportRequest &request, Progress &progress)
{
    ExportResult result;
    QList<const ExchangeField *> fields;
    // An unknown label stops the export before any file is opened.
    for (const QString &label : request.labels) {
        const ExchangeField *field = catalogue.find(label);
        if (!field) {
            result.error = QStringLiteral("Le champ « %1 » n'existe pas dans la liste des champs à exporter.").arg(label);
            return result;
        }
        fields << field;
    }
    if (fields.isEmpty()) {
        result.error = QStringLiteral("Aucun champ à exporter n'a été choisi.");
        return result;
    }
    const QStringList statement = exportStatement(catalogue, request.labels, request.where);
    // The count reuses the FROM line and the condition. With no rows, the result has no error,
    // zero rows and no file written.
    const qint64 total =
        c.scalar(QStringLiteral("SELECT Count(*) ") + statement[statement.size() - 2] + u'\n' + request.where).toLongLong();
    if (total == 0)
        return result;

    PreparedStatement query(c, statement.join(u'\n'));
    query.query();
    QList<int> columns;
    // Columns are found by result name in label order, so each line follows request.labels
    // whatever the order of the SELECT.
    for (const ExchangeField *field : fields)
        columns << int(query.columnNames().indexOf(field->resultColumn));

    ExportWriter writer(request.fileName);
    if (!writer.open()) {
        result.error =
            QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.").arg(shown(request.fileName), writer.errorString());
        return result;
    }
    Encoder encoder;
    QStringList header;
    for (const ExchangeField *field : fields)
        header << field->label;
    encoder.append(writer.line(), header.join(request.separator));
    writer.endLine();
    QByteArray separator;
    // The separator is encoded once, and its bytes are reused between every pair of values.
    encoder.append(separator, request.separator);

    progress.setMessage(QStringLiteral("Exportation en cours ..."));
    // The gauge takes an int, so both its maximum and its position are clamped to INT_MAX.
    progress.setMaximum(int(std::min<qint64>(total, INT_MAX)));
    progress.open();
    progress.setPosition(1);
    // Example: 1000 rows give a step of 5, so 200 gauge updates; 150 rows give a step of 1.
    const qint64 step = std::max<qint64>(1, total / kGaugeSteps);
    const QString decimal = decimalSeparator(request.separator);
    while (query.next()) {
        QByteArray &line = writer.line();
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0 && separator.size() == 1)
                line += separator[0];
            else if (i > 0)
                line += separator;
            appendValue(line, query, columns[i], decimal, encoder);
        }
        writer.endLine();
        if (++result.rows % step == 0) {
            progress.setPosition(int(std::min<qint64>(result.rows, INT_MAX)));
            // Cancel is seen only on step boundaries. It discards the file being written and
            // reports zero rows.
            if (progress.cancelled()) {
                writer.cancel();
                progress.finish();
                result.cancelled = true;
                result.rows = 0;
                return result;
            }
        }
    }
    progress.finish();
    if (!writer.commit()) {
        result.error =
            QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.").arg(shown(request.fileName), writer.errorString());
        result.rows = 0;
        return result;
    }
    result.unwritableCharacters = encoder.unwritable();
    return result;
}

QString scriptFilter()
{
    return texts::lookup(kSection, QStringLiteral("String10"), QStringLiteral("Script d'exportation|*.xpt"));
}

QString exportFilter()
{
    return texts::lookup(kSection, QStringLiteral("String7"),
                         QStringLiteral("Fichier texte (TXT)|*.txt;|Fichier texte (CSV)|*.csv;"));
}

// Turns "description|patterns" pairs into Qt's filter form. "Fichier texte (TXT)|*.txt;|Fichier
// texte (CSV)|*.csv;" gives "Fichier texte (TXT) (*.txt);;Fichier texte (CSV) (*.csv)". A last
// part without its pair is dropped.
QString dialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString raw = parts[i + 1].trimmed();
        // "Fichiers texte (*.txt;*.csv)" already shows its patterns.
        if (description.endsWith(u'(' + raw + u')'))
            description = description.chopped(raw.size() + 2).trimmed();
        const QStringList patterns = raw.split(u';', Qt::SkipEmptyParts);
        out << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return out.join(QStringLiteral(";;"));
}

// Reads the file through codepage::decode and takes one trimmed label per line, splitting on any
// line break style. Lines the catalogue does not know are collected in unknown. A field named
// twice is kept once, compared by its catalogue label. The load fails only when no line names a
// field.
std::optional<Script> loadScript(const QString &path, const FieldCatalogue &catalogue, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Impossible de lire le script « %1 » : %2.").arg(shown(path), file.errorString());
        return std::nullopt;
    }
    Script script;
    QSet<QString> taken;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &raw : codepage::decode(file.readAll()).split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const ExchangeField *field = catalogue.find(line);
        if (!field) {
            script.unknown << line;
            continue;
        }
        if (!taken.contains(field->label)) {
            taken.insert(field->label);
            script.labels << field->label;
        }
    }
    if (script.labels.isEmpty()) {
        if (error)
            *error = QStringLiteral("Le script « %1 » ne nomme aucun champ de la liste des champs à exporter.").arg(shown(path));
        return std::nullopt;
    }
    return script;
}

// One label per CRLF line in Windows-1252, the form loadScript reads back. QSaveFile leaves an
// existing script as it was when any step fails.
bool saveScript(const QString &path, const QStringList &labels, QString *error)
{
    QSaveFile file(path);
    QByteArray bytes;
    for (const QString &label : labels)
        bytes += codepage::toWindows1252(label) + "\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Impossible d'enregistrer le script « %1 » : %2.").arg(shown(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace exchange
