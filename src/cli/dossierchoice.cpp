/*
 * Sets up the folders a command uses and picks the dossier it works on. openDossier first connects
 * to the database, then checks or chooses the dossier. Failures are written to the error output as
 * UTF-8 lines.
 */
#include "dossierchoice.h"

#include "platform/connection.h"
#include "storage/appfolders.h"
#include "storage/datamodule.h"
#include "storage/dbsettings.h"
#include "storage/dossiers.h"

#include <cstdio>

namespace cli {

app::Folders foldersOf(const QString &dataFolder)
{
    app::Folders folders;
    folders.program = app::findProgramFolder();
    folders.userData = dataFolder;
    return folders;
}

std::optional<qint64> chooseDossier(Connection &c, std::optional<qint64> asked, QString *error)
{
    // With no dossier asked, the fullest one is used, and error is written only when there is
    // none. error must point to a string.
    if (!asked) {
        const auto fullest = dossiers::fullest(c);
        if (!fullest)
            *error = QStringLiteral("La base n'a aucun dossier.");
        return fullest;
    }
    // An asked dossier is checked for existence and is never replaced by the fullest one.
    if (!dossiers::has(c, *asked)) {
        *error = QStringLiteral("Le dossier %1 n'existe pas.").arg(*asked);
        return std::nullopt;
    }
    return asked;
}

std::optional<qint64> openDossier(TDataModule1 &data, const app::Folders &folders, std::optional<qint64> asked)
{
    const auto fail = [](const QString &why) { std::fprintf(stderr, "%s\n", why.toUtf8().constData()); };
    // The connection uses settings loaded for these folders. A failed connection is reported with
    // the database path it tried.
    data.connectTo(DbSettings::load(folders));
    if (!data.isConnected()) {
        fail(QStringLiteral("Base de données introuvable : ") + data.settings().databasePath());
        return std::nullopt;
    }
    QString error;
    // The dossier is chosen on the module's ADOConnection1, the connection that connectTo set up.
    const auto dossier = chooseDossier(data.ADOConnection1, asked, &error);
    if (!dossier)
        fail(error);
    return dossier;
}

} // namespace cli
