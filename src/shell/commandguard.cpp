#include "commandguard.h"

#include "platform/cabinet.h"
#include "platform/connection.h"
#include "platform/platformerror.h"
#include "platform/prompt.h"

namespace command {

namespace {

void show(const QString &failure, const QString &reason)
{
    prompt::error(failure.isEmpty() ? reason : failure + u'\n' + reason);
}

} // namespace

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
        // The French text of what happened, with the engine's own as a detail line.
        show(failure, e.message());
    } catch (const cabinet::Error &e) {
        show(failure, e.message());
    } catch (const PlatformError &e) {
        // Pictures, e-mail, scanner: their messages are meant for the user as they are.
        show(failure, e.message());
    } catch (const std::exception &e) {
        show(failure, QStringLiteral("Erreur inattendue : ") + QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace command
