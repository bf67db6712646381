#include "dossierchoice.h"

#include "platform/connection.h"

namespace cli {

std::optional<qint64> chooseDossier(Connection &c, std::optional<qint64> asked, QString *error)
{
    if (!asked) {
        const ResultSet rs = c.select(QStringLiteral("SELECT PROFILES.ID, Count(WINE.Id) FROM PROFILES LEFT JOIN WINE ON "
                                                     "WINE.Id_File = PROFILES.ID GROUP BY PROFILES.ID ORDER BY 2 DESC, 1"));
        if (rs.rowCount() == 0) {
            *error = QStringLiteral("La base n'a aucun dossier.");
            return std::nullopt;
        }
        return rs.at(0, 0).toLongLong();
    }
    if (!c.scalar(QStringLiteral("SELECT ID FROM PROFILES WHERE ID=?"), {*asked}).isValid()) {
        *error = QStringLiteral("Le dossier %1 n'existe pas.").arg(*asked);
        return std::nullopt;
    }
    return asked;
}

} // namespace cli
