/*
 * Runs an upgrade script against an open database connection, one line at a time, and records each
 * step in a log file. runScript reads the file, may make a compacted safety copy, then hands each
 * line to a Runner. The Runner parses the line and either performs an action or evaluates a test;
 * a false test jumps to the block's END line. Failures of actions run through logged are recorded
 * with an error suffix and the next line still runs, while a Stop (unreadable script, unrunnable
 * test, missing END, failed safety copy) ends the run. Compaction and the safety copy close the
 * connection and reopen it through Target::reopen.
 */
#include "upgrade.h"

#include "platform/codepage.h"
#include "platform/connection.h"
#include "platform/jpeg.h"
#include "platform/pictures.h"
#include "platform/progress.h"
#include "platform/prompt.h"
#include "upgradescript.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace upgrade {

using upgradescript::Command;
using upgradescript::Rule;

// Only stores the path; the file is opened anew on each add, so it need not exist yet.
Log::Log(QString path)
    : m_path(std::move(path))
{
}

QString logLine(const QDateTime &when, const QString &message)
{
    // An empty message gives an empty string, which add writes as a blank line. Otherwise the
    // stamp is day/month/year, a hyphen, hours:minutes:seconds, then " : " and the message.
    if (message.isEmpty())
        return {};
    return when.toString(QStringLiteral("dd/MM/yyyy")) + u'-' + when.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" : ")
           + message;
}

void Log::add(const QString &message)
{
    // One line per entry, whatever the message holds.
    QString flat = message;
    // CRLF is replaced first so that it becomes one space rather than two; lone LF and CR then
    // each become a space, so "a\r\nb\nc" becomes "a b c".
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    const QString line = logLine(QDateTime::currentDateTime(), flat);
    // The line is kept in memory before the file write, so added() lists it even when the file
    // cannot be opened; a failed open is silently ignored.
    m_added << line;
    QFile f(m_path);
    // Each call opens the file in append mode and adds the line and a newline in UTF-8.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((line + u'\n').toUtf8());
}

QString safetyCopyPath(const QString &userData, const QString &databaseFile, const QDateTime &when)
{
    const QString name = QFileInfo(databaseFile).fileName();
    // The last four characters of the file name are dropped before upper-casing, which strips a
    // three-letter extension with its dot: data.db3 gives DATA_ACCESS_BACKUP_MAJ_, the 14-digit
    // stamp and .bkp. userData is concatenated as is, so it must end with a separator.
    return userData + QStringLiteral("Backup/Maj/") + name.left(name.size() - 4).toUpper() + QStringLiteral("_ACCESS_BACKUP_MAJ_")
           + when.toString(QStringLiteral("ddMMyyyyhhmmss")) + QStringLiteral(".bkp");
}

namespace {

// Logged in place of a block whose test was false.
const QString kSkipped = QStringLiteral("*** Mise à jour déjà effectuée ***");
// Status texts shown while a test or an action runs.
const QString kTesting = QStringLiteral("Test de la mise à jour ...");
const QString kUpdating = QStringLiteral("Mise à jour de la base de données ...");

// A test that cannot be run: it stops the script.
struct Stop {
    QString reason;
};

// A table or column named by a script, as an identifier of the statement.
QString identifier(const QString &name)
{
    // Empty names and names holding a square bracket are refused with DbError, since a bracket
    // inside would end the quoted identifier early; otherwise the name is wrapped, so Wine gives
    // [Wine].
    if (name.isEmpty() || name.contains(u'[') || name.contains(u']'))
        throw DbError(QStringLiteral("Nom de table ou de colonne invalide : « %1 »").arg(name));
    return u'[' + name + u']';
}

QString result(const QString &error)
{
    // Suffix appended to logged actions: an empty error gives " (Ok)", a message x gives " (error
    // : x)".
    return error.isEmpty() ? QStringLiteral(" (Ok)") : QStringLiteral(" (error : ") + error + u')';
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    // An unreadable script raises Stop, which runScript logs as a stop, keeping the script.
    if (!f.open(QIODevice::ReadOnly))
        throw Stop{QStringLiteral("le script %1 ne peut pas être lu").arg(QDir::toNativeSeparators(path))};
    QStringList lines = codepage::decode(f.readAll()).split(u'\n');
    // A trailing CR is chopped from each line, so CRLF and LF files give the same lines.
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // The empty entry left by a closing newline is dropped, so "A\r\nB\r\n" yields A and B.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray encodeBitmap(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is serialised as BMP into an in-memory buffer; a failed save throws DbError, which
    // the caller's logged wrapper records.
    if (!image.save(&buffer, "BMP"))
        throw DbError(QStringLiteral("l'image ne peut pas être enregistrée"));
    return bytes;
}

int positiveNumber(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are ignored, so " 120 " gives 120; zero, negatives and non-numbers, an
    // empty argument included, throw DbError.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        throw DbError(QStringLiteral("dimension invalide : « %1 »").arg(text));
    return n;
}

// Interprets parsed commands against the target's connection. It holds only references, so it must
// not outlive the objects runScript received.
class Runner
{
public:
    Runner(const Target &target, const Options &options, const Services &services, Log &log)
        : m_target(target)
        , m_c(target.connection)
        , m_options(options)
        , m_services(services)
        , m_log(log)
    {
    }

    // Index of the line the run goes on after; throws Stop.
    int apply(const QStringList &lines, int at)
    {
        // Actions return the same index, so the caller's loop moves to the next line. A true test
        // also returns at, letting the block's lines run; a false one returns the END line's
        // index: a test at index 4 with END at index 9 returns 9 and the loop resumes at 10.
        const Command command = upgradescript::parse(lines[at]);
        if (!command.isTest()) {
            act(command);
            return at;
        }
        bool run = true;
        try {
            run = test(command);
        } catch (const Stop &stop) {
            // The reason is rewrapped with the 1-based line number and the line's text, followed
            // by the failure in the usual result suffix.
            throw Stop{QStringLiteral("ligne %1 « %2 »%3").arg(at + 1).arg(lines[at], result(stop.reason))};
        }
        return run ? at : skipBlock(lines, at);
    }

private:
    void status(const QString &text)
    {
        // Without a status callback nothing is shown; with one, pending events are processed so
        // the text is painted while the command runs on this thread.
        if (!m_options.status)
            return;
        m_options.status(text);
        QCoreApplication::processEvents();
    }

    const QString &arg(const Command &c, int i)
    {
        static const QString none;
        // A missing argument reads as an empty string, so a line whose form did not match runs
        // with empty arguments instead of reading past the list; the static lets a reference be
        // returned.
        return i < c.args.size() ? c.args[i] : none;
    }

    int skipBlock(const QStringList &lines, int at)
    {
        m_log.add(kSkipped);
        // The search takes the first END after the test, so blocks do not nest: an inner END also
        // closes the outer block.
        for (int i = at + 1; i < lines.size(); ++i)
            if (upgradescript::endsBlock(lines[i]))
                return i;
        // A missing END raises Stop naming the test's 1-based line.
        throw Stop{QStringLiteral("le bloc de la ligne %1 n'a pas de ligne END").arg(at + 1)};
    }

    // True when the block is to run. A query that fails stops the script.
    bool test(const Command &c)
    {
        status(kTesting);
        try {
            switch (c.rule) {
            case Rule::NotFieldType:
                // The block runs when the column's reported type differs from the script's name; a
                // name outside the known list compares as ftUnknown. A VARCHAR(50) column reports
                // ftWideString, so a line naming ftWideString skips the block.
                return fieldType(arg(c, 0), arg(c, 1)) != upgradescript::knownFieldTypeName(arg(c, 2));
            case Rule::NotFieldExists:
                return !hasField(arg(c, 0), arg(c, 1));
            case Rule::FieldExists:
                return hasField(arg(c, 0), arg(c, 1));
            case Rule::NotTableExists:
                return !hasTable(arg(c, 0));
            case Rule::TableExists:
                return hasTable(arg(c, 0));
            case Rule::TableEmpty:
                // TOP 1 limits the read to a single row; zero rows means the table is empty.
                return m_c.select(QStringLiteral("SELECT TOP 1 * FROM ") + identifier(arg(c, 0))).rowCount() == 0;
            default:
                // apply calls test only for rules that isTest accepts, and each of them is handled
                // above.
                return true;
            }
        } catch (const DbError &e) {
            // Database errors, a refused identifier included, become Stop, so a test that cannot
            // be evaluated halts the script.
            throw Stop{e.message()};
        }
    }

    QStringList fieldsOf(const QString &table)
    {
        // WHERE 1=0 returns no rows but still the column names.
        return m_c.select(QStringLiteral("SELECT * FROM ") + identifier(table) + QStringLiteral(" WHERE 1=0")).names;
    }

    bool hasField(const QString &table, const QString &field) { return fieldsOf(table).contains(field, Qt::CaseInsensitive); }

    // Table names compare case-insensitively with those the connection lists.
    bool hasTable(const QString &table) { return m_c.tables().contains(table, Qt::CaseInsensitive); }

    QString fieldType(const QString &table, const QString &field)
    {
        // A missing column throws, which test turns into Stop.
        if (!hasField(table, field))
            throw DbError(QStringLiteral("La colonne %1 n'existe pas dans la table %2.").arg(field, table));
        const ResultSet rs =
            m_c.select(QStringLiteral("SELECT type, pk FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {table, field});
        // No matching row reports ftUnknown.
        if (rs.rowCount() == 0)
            return QStringLiteral("ftUnknown");
        return upgradescript::fieldTypeName(rs.at(0, 0).toString(), rs.at(0, 1).toInt() > 0);
    }

    void act(const Command &c)
    {
        // Actions run through logged record their outcome and swallow database and standard
        // exceptions, so one failing line does not stop the script. None and the test rules do
        // nothing here.
        switch (c.rule) {
        case Rule::Comment:
            // The text after // goes to the log as it is.
            m_log.add(arg(c, 0));
            return;
        case Rule::ConvertStatScript:
            status(kUpdating);
            logged(QStringLiteral("CONVERSION:Statistiques"), [&] {
                if (!m_services.importStatistics)
                    throw DbError(QStringLiteral("l'import des statistiques n'est pas disponible"));
                // The stat folder is built by concatenation, so programFolder must end with a
                // separator; the braced text of the line is passed on.
                m_services.importStatistics(m_c, m_options.programFolder + QStringLiteral("Stat/"), arg(c, 0));
            });
            return;
        case Rule::ConvertQueryScript:
            status(kUpdating);
            logged(QStringLiteral("CONVERSION:Requêtes"), [&] {
                if (!m_services.importQueries)
                    throw DbError(QStringLiteral("l'import des requêtes n'est pas disponible"));
                m_services.importQueries(m_c, m_options.programFolder + QStringLiteral("Query/"));
            });
            return;
        case Rule::ReplaceStringInStatScript:
            status(kUpdating);
            logged(QStringLiteral("MODIFICATION:Statistiques(%1)").arg(arg(c, 0)),
                   [&] { replaceInQueries(QStringLiteral("STAT_QUERY"), arg(c, 0), arg(c, 1)); });
            return;
        case Rule::ReplaceStringInQueryScript:
            status(kUpdating);
            logged(QStringLiteral("MODIFICATION:Requêtes(%1)").arg(arg(c, 0)),
                   [&] { replaceInQueries(QStringLiteral("SQL_QUERY"), arg(c, 0), arg(c, 1)); });
            return;
        case Rule::ExtractImageToJpeg:
        case Rule::ExtractJpegImage:
        case Rule::ResizeBitmapInDataBase:
        case Rule::ConvertBitmapToJpegInDataBase:
            status(kUpdating);
            pictures(c);
            return;
        case Rule::CompactDataBase:
            // Compaction shows no status text, only the log line with its result.
            logged(QStringLiteral("Compactage de la base de données"), [&] { compact(arg(c, 0)); });
            return;
        case Rule::SqlExe:
            status(kUpdating);
            // The braced statement runs as it is and its text is also the log label.
            logged(QStringLiteral("SQL:") + arg(c, 0), [&] { m_c.exec(arg(c, 0)); });
            return;
        default:
            return;
        }
    }

    template <typename F>
    void logged(const QString &what, F action)
    {
        // Only DbError and std::exception are caught; any other exception, Stop included, goes up
        // to runScript. The log then reads, for example, "SQL:DROP TABLE X (Ok)".
        QString error;
        try {
            action();
        } catch (const DbError &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
        m_log.add(what + result(error));
    }

    // Case-sensitive replacement in every saved definition of the table.
    void replaceInQueries(const QString &table, const QString &from, const QString &to)
    {
        // An empty search text leaves every row alone, and the caller still logs Ok.
        if (from.isEmpty())
            return;
        // The table name comes from act as a fixed literal and is not bracket-quoted.
        const ResultSet rows = m_c.select(QStringLiteral("SELECT Id, Query FROM ") + table);
        // All updates go into one transaction, committed only after every row was handled.
        Transaction t(m_c);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString query = rows.at(r, 1).toString();
            // Only rows holding the text are rewritten, with every occurrence replaced; with from
            // "Foo", a query containing only "foo" stays as it was.
            if (query.contains(from, Qt::CaseSensitive))
                m_c.exec(QStringLiteral("UPDATE %1 SET Query = ? WHERE Id = ?").arg(table),
                         {QString(query).replace(from, to, Qt::CaseSensitive), rows.at(r, 0)});
        }
        t.commit();
    }

    // The database is closed while its file is compacted in place, written
    // beside it and renamed over it, so that a failure leaves it as it was.
    void compact(const QString &name)
    {
        // The name must be a bare file name: separators and the dot names are refused, so the file
        // stays inside the data folder's Access/ directory.
        if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
            throw DbError(QStringLiteral("Nom de base de données invalide : « %1 »").arg(name));
        if (!m_services.compactInPlace)
            throw DbError(QStringLiteral("le compactage n'est pas disponible"));
        const QString file = m_target.dataFolder + QStringLiteral("Access/") + name;
        // The connection is closed before compaction touches the file and reopened whatever the
        // result, so later lines have a connection; only then is a failure thrown for logged to
        // record.
        m_c.close();
        const QString failure = m_services.compactInPlace(file);
        m_target.reopen();
        if (!failure.isEmpty())
            throw DbError(failure);
    }

    void pictures(const Command &c)
    {
        const QString table = arg(c, 0);
        const QString field = arg(c, 1);
        // Chooses between the two wordings of the empty-table message.
        const bool extraction = c.rule == Rule::ExtractImageToJpeg || c.rule == Rule::ExtractJpegImage;
        switch (c.rule) {
        case Rule::ExtractImageToJpeg:
            m_log.add(QStringLiteral("OPTIMISATION:Extraction des images au format jpeg de la table ") + table);
            break;
        case Rule::ExtractJpegImage:
            m_log.add(QStringLiteral("OPTIMISATION:Extraction des images jpeg de la table ") + table);
            break;
        case Rule::ResizeBitmapInDataBase:
            m_log.add(QStringLiteral("OPTIMISATION:Redimensionne les images Bitmap de la table ") + table);
            break;
        default:
            m_log.add(QStringLiteral("OPTIMISATION:Conversion des images Bitmap en Jpeg de la table ") + table);
            break;
        }
        QList<qint64> ids;
        logged(QStringLiteral("Lecture de la table ") + table, [&] {
            // One query reads every Id with a flag telling whether the column holds a value, so
            // only non-null rows are processed; if it fails, logged records the error and ids
            // stays empty.
            const ResultSet rs =
                m_c.select(QStringLiteral("SELECT Id, %1 IS NOT NULL FROM %2").arg(identifier(field), identifier(table)));
            if (rs.rowCount() == 0)
                m_log.add(extraction ? QStringLiteral("Pas d'images dans la base")
                                     : QStringLiteral("Pas d'images dans la table"));
            for (int r = 0; r < rs.rowCount(); ++r)
                if (rs.at(r, 1).toBool())
                    ids << rs.at(r, 0).toLongLong();
        });
        const QString images = m_target.dataFolder + QStringLiteral("Images/");
        // The Images/ folder is created only when there is something to write.
        if (!ids.isEmpty())
            QDir().mkpath(images);
        // Each image runs in its own logged call, so a bad row is logged and the next one is still
        // processed.
        for (const qint64 id : ids) {
            // The third argument is a file-name prefix: prefix W_ and Id 42 give Images/W_42.jpg.
            // For the resize rule the third and fourth arguments are the box width and height
            // instead, and the file name is not used.
            const QString file = images + arg(c, 2) + QString::number(id) + QStringLiteral(".jpg");
            switch (c.rule) {
            case Rule::ExtractImageToJpeg:
                m_log.add(QStringLiteral("Conversion de l'image : ") + QDir::toNativeSeparators(file));
                logged(QStringLiteral("Image ") + QString::number(id), [&] { extractToJpeg(table, field, id, file, c.variant); });
                break;
            case Rule::ExtractJpegImage:
                m_log.add(QStringLiteral("Extraction de l'image : ") + QDir::toNativeSeparators(file));
                logged(QStringLiteral("Image ") + QString::number(id), [&] { extractJpeg(table, field, id, file); });
                break;
            case Rule::ResizeBitmapInDataBase:
                m_log.add(QStringLiteral("Redimensionnement de l'image : ") + QString::number(id) + QStringLiteral(".jpg"));
                logged(QStringLiteral("Image ") + QString::number(id),
                       [&] { resize(table, field, id, QSize(positiveNumber(arg(c, 2)), positiveNumber(arg(c, 3))), c.variant); });
                break;
            default:
                m_log.add(QStringLiteral("Conversion de l'image : ") + QString::number(id) + QStringLiteral(".jpg"));
                logged(QStringLiteral("Image ") + QString::number(id), [&] { toJpeg(table, field, id, images); });
                break;
            }
        }
    }

    QByteArray picture(const QString &table, const QString &field, qint64 id)
    {
        return m_c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(identifier(field), identifier(table)), {id})
            .toByteArray();
    }

    void store(const QString &table, const QString &field, qint64 id, const QVariant &value)
    {
        // A null QVariant clears the column; a byte array replaces its content.
        m_c.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Id = ?").arg(identifier(table), identifier(field)), {value, id});
    }

    QImage decoded(const QByteArray &bytes)
    {
        // fromData detects the format from the bytes themselves; empty or unreadable data gives a
        // null image and DbError.
        const QImage image = QImage::fromData(bytes);
        if (image.isNull())
            throw DbError(QStringLiteral("le contenu de la colonne n'est pas une image lisible"));
        return image;
    }

    // The column is emptied only once its picture is safe in the file.
    void extractToJpeg(const QString &table, const QString &field, qint64 id, const QString &file, bool keep)
    {
        const QByteArray bytes = picture(table, field, id);
        // An existing file is not overwritten, so rerunning the command keeps the picture written
        // first.
        if (!bytes.isEmpty() && !QFileInfo::exists(file))
            WriteJpeg(To24Bits(decoded(bytes)), file, 100);
        // Unless keep is set, the column is cleared only when it was already empty or the file now
        // exists; if writing threw, this line is not reached and the picture stays in the
        // database.
        if (!keep && (bytes.isEmpty() || QFileInfo::exists(file)))
            store(table, field, id, QVariant());
    }

    void extractJpeg(const QString &table, const QString &field, qint64 id, const QString &file)
    {
        const QByteArray bytes = picture(table, field, id);
        QFile out(file);
        // The bytes go to the file unchanged, with no decoding; an existing file is truncated, and
        // a short write or failed flush throws before the column is cleared.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
            throw DbError(QStringLiteral("le fichier %1 ne peut pas être écrit").arg(QDir::toNativeSeparators(file)));
        out.close();
        store(table, field, id, QVariant());
    }

    void resize(const QString &table, const QString &field, qint64 id, QSize box, bool framed)
    {
        // The picture is decoded, fitted into the box and scaled by the platform helpers, then
        // stored back as BMP in the same column.
        const QImage image = To24Bits(decoded(picture(table, field, id)));
        const FittedPicture fit = FitPicture(box.width(), box.height(), image.width(), image.height());
        QImage scaled = ResizePicture(image, fit.width, fit.height);
        // With framed set, the result is centred on a white canvas of the full box size: box
        // 200×150 and scaled 200×100 put the picture at (0, 25).
        if (framed) {
            QImage frame(box, QImage::Format_RGB888);
            frame.fill(Qt::white);
            QPainter p(&frame);
            p.drawImage((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled);
            // Painting is ended before the frame is copied, so the drawing is complete.
            p.end();
            scaled = frame;
        }
        store(table, field, id, encodeBitmap(scaled));
    }

    void toJpeg(const QString &table, const QString &field, qint64 id, const QString &images)
    {
        // Every image uses the same temporary file, which is overwritten, read back whole and
        // deleted before the JPEG bytes replace the column's value.
        const QString temp = images + QStringLiteral("temp.jpg");
        const QImage image = To24Bits(decoded(picture(table, field, id)));
        WriteJpeg(image, temp, 100);
        QFile f(temp);
        // If the file cannot be read, DbError is thrown and the original picture stays in the
        // column.
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("le fichier %1 ne peut pas être lu").arg(QDir::toNativeSeparators(temp)));
        const QByteArray jpeg = f.readAll();
        f.close();
        QFile::remove(temp);
        store(table, field, id, jpeg);
    }

    // References to runScript's arguments; m_c is the target's connection, which compaction closes
    // and reopens.
    const Target &m_target;
    Connection &m_c;
    const Options &m_options;
    const Services &m_services;
    Log &m_log;
};

// The copy the user asked for before the upgrade, of the closed database.
QString makeSafetyCopy(const Target &target, const Options &options, const Services &services)
{
    // The backup folder is created first so the copy has somewhere to go.
    QDir().mkpath(options.userData + QStringLiteral("Backup/Maj"));
    if (options.gauge) {
        options.gauge->setMessage(QStringLiteral("MISE A JOUR (Sauvegarde)"));
        options.gauge->setMessage(QDir::toNativeSeparators(target.databaseFile));
    }
    const QString copy = safetyCopyPath(options.userData, target.databaseFile, QDateTime::currentDateTime());
    // The database is closed for the copy and reopened whether or not it succeeded, before any
    // failure is reported.
    target.connection.close();
    QString error;
    try {
        if (!services.compactCopy)
            throw DbError(QStringLiteral("la copie n'est pas disponible"));
        services.compactCopy(target.databaseFile, copy);
    } catch (const DbError &e) {
        error = e.message();
    }
    target.reopen();
    // A copy that could not be made is a Stop: the upgrade does not run without the copy the user
    // asked for.
    if (!error.isEmpty())
        throw Stop{QStringLiteral("la sauvegarde d'avant la mise à jour n'a pas pu être faite (%1)").arg(error)};
    return copy;
}

} // namespace

Outcome runScript(const Target &target, const QString &script, const Options &options, const Services &services, Log &log)
{
    Outcome out;
    bool stopped = false;
    Progress *gauge = options.gauge;
    // finish closes the gauge on both the success and the stop path.
    const auto finish = [&] {
        if (gauge)
            gauge->finish();
    };
    try {
        const QStringList lines = readLines(script);
        if (gauge) {
            // The maximum is the line count minus one, at least 1: ten lines give 9, an empty
            // script gives 1. After each line the position is the 1-based index of the line just
            // handled.
            gauge->setMaximum(qMax(1, int(lines.size()) - 1));
            gauge->setPosition(1);
            gauge->open();
        }
        // The question is asked only in interactive mode, and the safety copy is made before any
        // line runs.
        if (options.interactive
            && prompt::question(
                QStringLiteral("Souhaitez-vous effectuer une sauvegarde de la base de données avant la mise à jour ?"))) {
            out.safetyCopy = makeSafetyCopy(target, options, services);
            log.add(QStringLiteral("SAUVEGARDE:") + QDir::toNativeSeparators(out.safetyCopy) + result({}));
        }
        if (gauge)
            gauge->setMessage(QStringLiteral("MISE A JOUR (Base de données)"));
        if (options.status)
            options.status(QStringLiteral("Mise à jour (préparation) ..."));
        Runner runner(target, options, services, log);
        for (int i = 0; i < lines.size(); ++i) {
            // apply may return a later index, the END of a skipped block, and the loop's increment
            // then moves past it.
            i = runner.apply(lines, i);
            if (gauge)
                gauge->setPosition(i + 1);
        }
    } catch (const Stop &stop) {
        stopped = true;
        out.failure = stop.reason;
    } catch (const DbError &e) {
        // The connection could not be opened again after a copy or a compaction.
        stopped = true;
        out.failure = e.message();
    }
    // On a stop the script file is never deleted, so it can run again, and finished stays false.
    if (stopped) {
        log.add(QStringLiteral("ARRET DE LA MISE A JOUR : %1 ; le script %2 sera repris au prochain démarrage")
                    .arg(out.failure, QFileInfo(script).fileName()));
        // The empty entry writes a blank line that separates runs.
        log.add({});
        finish();
        return out;
    }
    log.add(QStringLiteral("********************* MISE A JOUR TERMINE *********************"));
    log.add({});
    finish();
    // Only interactive runs delete the script, and only once every line has run.
    if (options.interactive)
        QFile::remove(script);
    out.finished = true;
    return out;
}

} // namespace upgrade
