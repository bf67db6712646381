#include "commandguard.h"

#include "platform/cabinet.h"
#include "platform/connection.h"
#include "platform/prompt.h"

namespace command {

namespace {

void show(const QString &failure, const QString &reason)
{
    prompt::error(failure.isEmpty() ? reason : failure + u'\n' + reason);
}

} // namespace

QString reason(const DbError &error)
{
    // The engine's own words, known ones told in French; the original text
    // stays as a detail line.
    static const std::pair<const char *, const char *> known[] = {
        {"attempt to write a readonly database",
         "La base de données est en lecture seule : rien n'a été enregistré. Vérifiez que le fichier de la base "
         "peut être modifié (droits, disque protégé en écriture)."},
        {"database is locked", "La base de données est occupée par un autre programme : réessayez dans un instant."},
        {"database or disk is full", "Le disque est plein : rien n'a été enregistré. Libérez de la place et réessayez."},
        {"disk I/O error", "Erreur de lecture ou d'écriture sur le disque : rien n'a été enregistré."},
    };
    const QString message = error.message();
    for (const auto &[english, french] : known)
        if (message.contains(QLatin1String(english), Qt::CaseInsensitive))
            return QString::fromUtf8(french) + QStringLiteral("\n(") + message + u')';
    return message;
}

bool guard(Connection *db, const std::function<void()> &action, const QString &failure)
{
    // Rolled back to this depth only: a command run from inside another
    // one's transaction leaves the outer one to its owner.
    const int depth = db ? db->transactionDepth() : 0;
    try {
        action();
        return true;
    } catch (const DbError &e) {
        while (db && db->transactionDepth() > depth)
            db->rollback();
        show(failure, reason(e));
    } catch (const cabinet::Error &e) {
        show(failure, e.message());
    } catch (const std::exception &e) {
        show(failure, QStringLiteral("Erreur inattendue : ") + QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace command
