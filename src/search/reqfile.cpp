/*
 * Reads and writes the selection criteria file, a single fixed-size record of Windows-1252 text.
 * The record holds four text blocks one after another (field labels, data, operators, links), each
 * with one slot per line made of a length byte and its room, then one numeric flag byte per line.
 * record builds it and parse reads it back, stopping at the first line with empty data. load and
 * save add the file handling, and save refuses criteria whose text would not read back as written.
 */
#include "reqfile.h"

#include "platform/codepage.h"
#include "texts/language.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <optional>

namespace search::reqfile {
namespace {

constexpr int kLines = SelectionCriteria::kMaxLines;
constexpr int kLongText = SelectionCriteria::kFieldChars;     // labels and data
constexpr int kShortText = SelectionCriteria::kOperatorChars; // operators and links
constexpr int kFieldsAt = 0;
// Each slot is a length byte plus its room, so a block of long texts spans kLines times (1 +
// kLongText) bytes; the static_assert ties this layout to kRecordSize.
constexpr int kDataAt = kFieldsAt + kLines * (1 + kLongText);
constexpr int kOperatorsAt = kDataAt + kLines * (1 + kLongText);
constexpr int kLinksAt = kOperatorsAt + kLines * (1 + kShortText);
constexpr int kFlagsAt = kLinksAt + kLines * (1 + kShortText);
static_assert(kFlagsAt + kLines == kRecordSize);

void put(QByteArray &record, int at, int room, const QString &text)
{
    // Text past room bytes is cut off, so the length byte never exceeds room, which take checks on
    // reading.
    const QByteArray bytes = codepage::toWindows1252(text).left(room);
    record[at] = char(bytes.size());
    // Callers pass the slot's own offset here, while take is given the block start and the line
    // index.
    std::copy(bytes.begin(), bytes.end(), record.begin() + at + 1);
}

// The text of slot i of a block; false when its length passes its room.
bool take(const QByteArray &record, int at, int room, int i, QString &text)
{
    const int slot = at + i * (1 + room);
    // Read as unsigned so a length byte from 128 to 255 is not negative; a length over room marks
    // a record of another format or a damaged one.
    const int length = static_cast<unsigned char>(record[slot]);
    if (length > room)
        return false;
    text = codepage::fromWindows1252(record.mid(slot + 1, length));
    return true;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The first character of the texts that Windows-1252 cannot hold, with its
// line (from 1); nothing when every one fits.
std::optional<std::pair<QString, int>> unwritable(const SelectionCriteria &criteria)
{
    for (int i = 0; i < criteria.size(); ++i) {
        const Criterion &c = criteria.lines()[i].criterion;
        // Each text is converted to Windows-1252 and back, then compared character by character;
        // the first difference is the first character that does not survive.
        for (const QString &text : {c.field, c.data, c.op}) {
            const QString back = codepage::fromWindows1252(codepage::toWindows1252(text));
            for (qsizetype k = 0; k < text.size(); ++k)
                if (back[k] != text[k]) {
                    // A surrogate pair is reported whole, so a character outside the basic plane
                    // shows as itself and not as half of it.
                    const qsizetype length = text[k].isHighSurrogate() && k + 1 < text.size() ? 2 : 1;
                    return std::pair{text.mid(k, length), i + 1};
                }
        }
    }
    return std::nullopt;
}

} // namespace

QString filter()
{
    return texts::lookup(QStringLiteral("SearchEngine"), QStringLiteral("String5"), QStringLiteral("Fichier de requêtes|*.req"));
}

QByteArray record(const SelectionCriteria &criteria)
{
    // Unused line slots keep a zero length byte, so parse reads their data as empty and stops
    // there.
    QByteArray out(kRecordSize, '\0');
    for (int i = 0; i < criteria.size(); ++i) {
        const SelectionLine &line = criteria.lines()[i];
        const Criterion &c = line.criterion;
        put(out, kFieldsAt + i * (1 + kLongText), kLongText, c.field);
        put(out, kDataAt + i * (1 + kLongText), kLongText, c.data);
        put(out, kOperatorsAt + i * (1 + kShortText), kShortText, c.op);
        // Only Link::Or writes OU; every other link writes ET.
        put(out, kLinksAt + i * (1 + kShortText), kShortText, c.link == Link::Or ? QStringLiteral("OU") : QStringLiteral("ET"));
        out[kFlagsAt + i] = line.numeric ? 1 : 0;
    }
    return out;
}

bool parse(const QByteArray &record, SelectionCriteria &criteria, QString *error)
{
    // Lines are gathered in a copy, so criteria stays untouched when any slot fails.
    SelectionCriteria read;
    for (int i = 0; i < kLines; ++i) {
        SelectionLine line;
        Criterion &c = line.criterion;
        QString link;
        // All four slots are checked before the empty-data stop, so an overlong slot fails even on
        // the line that ends the list.
        if (!take(record, kFieldsAt, kLongText, i, c.field) || !take(record, kDataAt, kLongText, i, c.data)
            || !take(record, kOperatorsAt, kShortText, i, c.op) || !take(record, kLinksAt, kShortText, i, link)) {
            if (error)
                *error = QStringLiteral("Ce fichier n'est pas un fichier de critères de sélection : "
                                        "la ligne %1 dépasse la place que le format lui réserve.")
                             .arg(i + 1);
            return false;
        }
        // Later lines are not read, even if their slots hold text.
        if (c.data.isEmpty())
            break;
        c.link = linkFromText(link);
        line.numeric = record[kFlagsAt + i] != 0;
        read.addLine(line);
    }
    criteria = read;
    return true;
}

bool load(const QString &path, SelectionCriteria &criteria, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("Impossible de lire le fichier de critères « %1 » : %2.").arg(shown(path), file.errorString());
        return false;
    }
    // Only kRecordSize bytes are read: a longer file has its extra bytes ignored, a shorter one is
    // refused.
    const QByteArray bytes = file.read(kRecordSize);
    if (bytes.size() < kRecordSize) {
        if (error)
            *error = QStringLiteral("Le fichier « %1 » n'est pas un fichier de critères complet : il compte %2 octets au lieu "
                                    "de %3. La sélection n'a pas été modifiée.")
                         .arg(shown(path))
                         .arg(bytes.size())
                         .arg(kRecordSize);
        return false;
    }
    QString why;
    // parse replaces criteria only on success, so a refused file leaves the current selection as
    // it was.
    if (!parse(bytes, criteria, &why)) {
        if (error)
            *error = QStringLiteral("Le fichier « %1 » ne peut pas être chargé. %2 La sélection n'a pas été modifiée.")
                         .arg(shown(path), why);
        return false;
    }
    return true;
}

bool save(const QString &path, const SelectionCriteria &criteria, QString *error)
{
    if (const auto bad = unwritable(criteria)) {
        // Written as "?", the criterion would come back as another one.
        if (error)
            *error = QStringLiteral("Le fichier de critères « %1 » n'a pas été enregistré : le caractère « %2 » de la ligne %3 "
                                    "n'existe pas dans le jeu de caractères de ces fichiers (Windows-1252).")
                         .arg(shown(path), bad->first)
                         .arg(bad->second);
        return false;
    }
    // QSaveFile replaces path only at commit, after every byte was written, so a failed or short
    // write leaves any previous file in place.
    QSaveFile file(path);
    const QByteArray bytes = record(criteria);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Impossible d'enregistrer le fichier de critères « %1 » : %2.")
                         .arg(shown(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace search::reqfile
