/*
 * Prints the main window's wine list for a dossier. The saved filters of the data folder are
 * loaded and overridden by each --filter pair, then resolved on the connection.
 * mainlists::wineView turns them into a view whose WHERE and ORDER BY lines are printed before the
 * rows its statement selects. Argument errors and unknown filter fields give status 2, and
 * database errors give status 1.
 */
#include "viewcommands.h"
#include "dossierchoice.h"
#include "tsv.h"

#include "cellar/filters.h"
#include "cellar/mainlists.h"
#include "storage/bootstrap.h"
#include "storage/datamodule.h"

#include <cstdio>
#include <optional>

namespace cli {
namespace {

void fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

// The visible fields a --filter may name.
bool setField(filters::Filters &f, const QString &key, const QString &text)
{
    // Maps each accepted key to the Filters member it replaces.
    const std::pair<const char *, QString filters::Filters::*> fields[] = {{"Ed_Category", &filters::Filters::category},
                                                                           {"Ed_Vintage", &filters::Filters::vintage},
                                                                           {"Ed_Color", &filters::Filters::color},
                                                                           {"Ed_Format", &filters::Filters::format},
                                                                           {"Ed_Country", &filters::Filters::country},
                                                                           {"Ed_Region", &filters::Filters::region},
                                                                           {"Ed_Appellation", &filters::Filters::appellation}};
    for (const auto &[name, member] : fields)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            f.*member = text;
            return true;
        }
    return false;
}

} // namespace

int runViewCommand(const QString &dataFolder, const QStringList &args)
{
    std::optional<qint64> asked;
    QList<std::pair<QString, QString>> fields;
    // Arguments after "view" are read in option/value pairs; an option without a value returns 2.
    for (int i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return 2;
        if (args[i] == u"--dossier") {
            bool ok = false;
            // A repeated --dossier replaces the earlier value, so the last one counts.
            asked = args[i + 1].toLongLong(&ok);
            if (!ok)
                return 2;
        } else if (args[i] == u"--filter" && args[i + 1].contains(u'=')) {
            const qsizetype eq = args[i + 1].indexOf(u'=');
            fields.append({args[i + 1].left(eq), args[i + 1].mid(eq + 1)});
        } else {
            return 2;
        }
    }
    const app::Folders folders = foldersOf(dataFolder);
    TDataModule1 data;
    try {
        const auto dossier = openDossier(data, folders, asked);
        if (!dossier)
            return 1;
        Connection &c = data.ADOConnection1;
        filters::Filters f = filters::load(dataFolder + filters::kFile, *dossier);
        // Overrides apply in the order given, so a later pair for the same key wins. An unknown
        // key returns 2 even though the dossier is already open.
        for (const auto &[key, text] : fields)
            if (!setField(f, key, text)) {
                fail(QStringLiteral("Champ de filtre inconnu : ") + key);
                return 2;
            }
        // The filters are resolved on the connection before the view is built from them.
        filters::resolve(c, f);
        const mainlists::WineView view = mainlists::wineView(*dossier, &f, dataFolder);
        tsv::printLine(view.where);
        tsv::printLine(view.orderBy);
        // The view's lines are joined with line breaks into one statement.
        tsv::printRows(c.select(view.lines().join(u'\n')));
        return 0;
    } catch (const DbError &e) {
        fail(e.message());
        return 1;
    }
}

} // namespace cli
