#pragma once
#include "listwindow.h"

#include "cellar/movements.h"

#include <optional>

class Connection;

// The entries or the exits of one year, in the dossier's wines.
class THistoricList : public ListWindow
{
    Q_OBJECT
public:
    using Kind = movements::Kind;

    THistoricList(Dataset &historicList, Kind kind, const QString &currency, QWidget *parent = nullptr);

    void setDossier(qint64 dossier) { m_dossier = dossier; }
    // Shows the year and runs the query for it.
    void refresh() override;
    // The report of the year shown: the year after its condition and its title.
    reports::Request printRequest() const override;

    qint64 selectedWine() const { return currentKey(QStringLiteral("Id_Wine")); }
    qint64 selectedBottle() const { return currentKey(QStringLiteral("Id_Bottle")); }

private:
    Kind m_kind;
    qint64 m_dossier = -1;
};

namespace movements {
struct Chosen {
    qint64 wine = -1;
    qint64 bottle = -1;
};
// Sets up and shows the history of the kind modally; the chosen movement on OK.
std::optional<Chosen> showHistory(THistoricList::Kind kind, Connection &connection, qint64 dossier, const reports::Setup &output,
                                  QWidget *parent, int year);
} // namespace movements
