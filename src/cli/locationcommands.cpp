/*
 * Checks the locations command's arguments, opens the chosen dossier and prints the location
 * report as tab-separated lines under a header row; a database error goes to stderr with status 1.
 */
#include "locationcommands.h"
#include "dossierchoice.h"
#include "tsv.h"

#include "cellar/locations.h"
#include "storage/bootstrap.h"
#include "storage/datamodule.h"

#include <cstdio>
#include <optional>

namespace cli {

int runLocationCommand(const QString &dataFolder, const QStringList &args)
{
    std::optional<qint64> asked;
    // Only two shapes are accepted: the bare command, or --dossier followed by a whole number;
    // anything else, such as "--dossier abc" or an extra word, returns 2.
    if (args.size() == 3 && args[1] == u"--dossier") {
        bool ok = false;
        asked = args[2].toLongLong(&ok);
        if (!ok)
            return 2;
    } else if (args.size() != 1) {
        return 2;
    }
    const app::Folders folders = foldersOf(dataFolder);
    TDataModule1 data;
    try {
        const auto dossier = openDossier(data, folders, asked);
        if (!dossier)
            return 1;
        tsv::printLine(QStringLiteral("Localisation\tLignes\tBouteilles"));
        for (const QString &line : locations::report(data.ADOConnection1, *dossier))
            tsv::printLine(line);
        return 0;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        return 1;
    }
}

} // namespace cli
