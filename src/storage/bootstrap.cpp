/*
 * Runs the start-up steps that need no window, each in the order it needs: the program folder,
 * then the user data folder, then db.ini read from it, then the first-start copy. It ends with
 * nullopt when the data folder can't be made or the copy fails.
 */
#include "bootstrap.h"

#include "platform/paths.h"
#include "platform/prompt.h"

#include <QDir>

namespace app {

std::optional<Prepared> prepare(const QString &programFolder, const QString &userData, Progress &progress)
{
    Prepared p;
    p.folders.program = paths::folder(programFolder);
    if (userData.isEmpty()) {
        p.folders.userData = prepareUserDataFolder(p.folders.program, userDataRules(p.folders.program));
    } else {
        UserDataRules forced;
        forced.appDataDir = QStringLiteral("appexe");
        // An explicit folder is made absolute against the current directory and uses rules whose
        // appDataDir is "appexe".
        p.folders.userData = prepareUserDataFolder(paths::folder(QDir(userData).absolutePath()), forced);
    }
    if (p.folders.userData.isEmpty()) {
        prompt::error(QStringLiteral("EXECUTION IMPOSSIBLE !!\n\nLe répertoire des données ne peut pas être créé."));
        return std::nullopt;
    }
    p.db = DbSettings::load(p.folders);
    p.copy = firstStartCopy(p.folders, p.db, progress);
    if (p.copy == FirstStart::Failed)
        return std::nullopt;
    // The data source can only be registered once its file is there.
    if (p.copy != FirstStart::NotNeeded)
        p.db.registerDataSource();
    return p;
}

} // namespace app
