/*
 * Prints the facts gathered for the data folder, one label and value per line, then reports a
 * missing database on the error output.
 */
#include "aboutcommand.h"
#include "dossierchoice.h"

#include "storage/appfolders.h"
#include "storage/dbsettings.h"
#include "storage/programinfo.h"
#include "tsv.h"

#include <QDir>
#include <cstdio>

namespace cli {

int runAboutCommand(const QString &userData)
{
    const app::Folders folders = foldersOf(userData);
    // The database settings are loaded for these folders and passed to gather. A negative
    // databaseSize marks a database that was not found.
    const programinfo::Facts f = programinfo::gather(DbSettings::load(folders), folders);
    const auto line = [](const QString &label, const QString &value) { tsv::printLine(label + u'\t' + value); };
    line(QStringLiteral("Programme"), app::kDisplayName);
    line(QStringLiteral("Version"), app::kVersion);
    line(QStringLiteral("Base de données"), QDir::toNativeSeparators(f.databaseFile));
    // The size line is still printed, empty, when there is no database, so the set of lines stays
    // the same.
    line(QStringLiteral("Taille"), f.databaseSize >= 0 ? programinfo::sizeText(f.databaseSize) : QString());
    line(QStringLiteral("Dossier des données"), QDir::toNativeSeparators(f.dataFolder));
    line(QStringLiteral("Qt"), f.qtVersion);
    line(QStringLiteral("SQLite"), f.sqliteVersion);
    line(QStringLiteral("Licence"), programinfo::kLicence);
    // Status 0 only when the database was found; every line has been printed either way.
    if (f.databaseSize >= 0)
        return 0;
    std::fputs(
        QStringLiteral("Base de données introuvable : %1\n").arg(QDir::toNativeSeparators(f.databaseFile)).toUtf8().constData(),
        stderr);
    return 1;
}

} // namespace cli
