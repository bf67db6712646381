/*
 * Turns SQLite and ODBC failures into DbError exceptions whose message is French advice, followed
 * by the file and the engine's own text when known. fromEngine and fromOpen read the extended code
 * and message from a connection, or fall back to the open's return code when no handle exists. The
 * code constructor builds its text through frenchText. isMissingSchema tests the same engine-text
 * prefixes that frenchText uses to pick its missing-table and missing-column advice.
 */
#include "dberror.h"

#include <QDir>
#include <sqlite3.h>

namespace {

// Matches the start of SQLite's own English message, which names the table after this prefix.
bool namesMissingTable(const QString &engine)
{
    return engine.startsWith(QStringLiteral("no such table"));
}

bool namesMissingColumn(const QString &engine)
{
    return engine.startsWith(QStringLiteral("no such column"));
}

// Advice first, then optional detail lines; for example a full disk on a known file gives three
// lines: the disk-full advice, "Fichier : " with the path in native separators, then "Détail : "
// with the engine text.
QString composed(int code, const QString &engine, const QString &where)
{
    QString text = dberror::frenchText(code, engine);
    if (!where.isEmpty())
        text += QStringLiteral("\nFichier : ") + QDir::toNativeSeparators(where);
    if (!engine.isEmpty())
        text += QStringLiteral("\nDétail : ") + engine;
    return text;
}

} // namespace

DbError::DbError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

// The text is composed twice, so that what() and message() both hold the same French text.
DbError::DbError(int code, const QString &engineText, const QString &where)
    : std::runtime_error(composed(code, engineText, where).toStdString())
    , m_message(composed(code, engineText, where))
    , m_code(code)
    , m_engine(engineText)
{
}

namespace dberror {

QString frenchText(int code, const QString &engine)
{
    // Negative codes come from ODBC, which has no SQLite code to map.
    if (code < 0)
        return QStringLiteral("La base de données (ODBC) a refusé l'opération.");
    // The low byte of an extended result code is its primary code, so every extended variant of a
    // code, such as a specific kind of I/O error, gets the advice of its primary code.
    switch (code & 0xff) {
    case SQLITE_ERROR:
        if (namesMissingTable(engine))
            return QStringLiteral("Une table attendue manque dans la base de données : la base est incomplète ou "
                                  "d'une autre version. Restaurez une sauvegarde.");
        if (namesMissingColumn(engine))
            return QStringLiteral("Une colonne demandée n'existe pas dans la base de données.");
        // SQLite reports both a malformed statement and a truncated one under the generic error
        // code, so the engine text is what tells them apart.
        if (engine.contains(QStringLiteral("syntax error")) || engine.startsWith(QStringLiteral("incomplete input")))
            return QStringLiteral("La requête SQL est incorrecte.");
        return QStringLiteral("La base de données a refusé l'opération.");
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return QStringLiteral("La base de données est en lecture seule : vérifiez que le fichier et son dossier peuvent être "
                              "modifiés (droits d'écriture, support protégé), puis recommencez.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return QStringLiteral("La base de données est occupée par un autre programme : attendez qu'il ait fini ou "
                              "fermez-le, puis recommencez.");
    case SQLITE_NOMEM:
        return QStringLiteral("La mémoire manque : fermez d'autres programmes, puis recommencez.");
    case SQLITE_INTERRUPT:
        return QStringLiteral("L'opération sur la base de données a été interrompue.");
    case SQLITE_IOERR:
        return QStringLiteral("Le disque n'a pas pu être lu ou écrit : vérifiez la place libre et l'état du disque, "
                              "puis recommencez.");
    case SQLITE_CORRUPT:
        // A schema the engine cannot parse gets backup-restore advice only, while other corruption
        // is first sent to the compact/repair command.
        if (engine.startsWith(QStringLiteral("malformed database schema")))
            return QStringLiteral("La structure de la base de données est endommagée ou contient des éléments que le "
                                  "programme refuse : restaurez une sauvegarde.");
        return QStringLiteral("La base de données est endommagée : choisissez « Compacter/Réparer » dans le menu "
                              "Base de données, ou restaurez une sauvegarde.");
    case SQLITE_FULL:
        return QStringLiteral("Le disque est plein : libérez de la place, puis recommencez.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Le fichier de la base de données ne peut pas être ouvert : vérifiez qu'il existe et que "
                              "son dossier est accessible.");
    case SQLITE_SCHEMA:
        return QStringLiteral("La structure de la base de données a changé pendant l'opération : recommencez.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Une valeur est trop grande pour la base de données.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("La base de données refuse cette valeur : une règle de la table n'est pas respectée.");
    case SQLITE_MISMATCH:
        return QStringLiteral("Une valeur n'a pas le type attendu par la base de données.");
    case SQLITE_AUTH:
        return QStringLiteral("L'accès à la base de données est refusé.");
    case SQLITE_NOTADB:
        return QStringLiteral("Ce fichier n'est pas une base de données lisible (il est endommagé ou d'un autre format) : "
                              "restaurez une sauvegarde.");
    default:
        return QStringLiteral("Erreur de la base de données.");
    }
}

// Compares the primary code, so extended variants of the generic error still count when their text
// names a missing table or column.
bool isMissingSchema(const DbError &error)
{
    return error.primaryCode() == SQLITE_ERROR
           && (namesMissingTable(error.engineText()) || namesMissingColumn(error.engineText()));
}

DbError fromEngine(sqlite3 *db, const QString &where)
{
    return DbError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), where);
}

DbError fromOpen(sqlite3 *db, int rc, const QString &where)
{
    // A handle left by a failed open carries a message specific to that failure, which is
    // preferred over the generic text for rc.
    if (db)
        return DbError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), where);
    // Without a handle, sqlite3_errstr gives SQLite's generic English text for the code.
    return DbError(rc, QString::fromUtf8(sqlite3_errstr(rc)), where);
}

} // namespace dberror
