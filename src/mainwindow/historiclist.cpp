/*
 * Shows one year of a dossier's cellar entries or exits in the shared list frame, and returns the
 * line the user picks. showHistory builds the query and window, then sets the report, the dossier
 * and finally the year. setYear calls refresh, which puts the year in the title, filters the query
 * for the dossier and year, and reopens it.
 */
#include "historiclist.h"
#include "cellar/movements.h"

#include "platform/dataset.h"
#include "shell/listcolumns.h"

#include <QTableView>

// The object name ("HistoricExit" or "HistoricEnter") picks the help page, and "Id" is the key
// used to keep the current line on reopen.
THistoricList::THistoricList(Dataset &historicList, Kind kind, const QString &currency, QWidget *parent)
    : ListWindow(historicList, kind == Kind::Exit ? QStringLiteral("HistoricExit") : QStringLiteral("HistoricEnter"),
                 QStringLiteral("Id"), historicColumns(kind, currency), parent)
    , m_kind(kind)
{
    grid()->setObjectName(kind == Kind::Exit ? QStringLiteral("Grid_Historic_Exit_Result")
                                             : QStringLiteral("Grid_Historic_Enter_Result"));
    // The title ends in four placeholder characters that showYear replaces with the year.
    setTitle(kind == Kind::Exit ? QStringLiteral("  Historique des sorties en 0000")
                                : QStringLiteral("  Historique des entrées en 0000"));
    // The query is not open yet, so this only sets the ORDER BY line and does not run the query.
    sortBy(QStringLiteral("Historic_ActionDate"));
}

void THistoricList::refresh()
{
    showYear();
    // The filter uses m_dossier, so setDossier must come before setYear.
    query().setFilterLine(movements::historyOfYear(m_dossier, m_kind, year()));
    reopen();
}

reports::Request THistoricList::printRequest() const
{
    const QString y = QString::number(year());
    // The year's digits are appended straight after the condition and the title, so both must end
    // where a year can follow.
    return {report().name, report().title + y, {.where = report().condition + y}};
}

namespace movements {

std::optional<Chosen> showHistory(THistoricList::Kind kind, Connection &connection, qint64 dossier, const reports::Setup &output,
                                  QWidget *parent, int year)
{
    Dataset query(connection, QStringLiteral("HistoricList"), historicList());
    THistoricList window(query, kind, output.currency, parent);
    const bool exits = kind == THistoricList::Kind::Exit;
    const QString condition = historyReportCondition(dossier, kind);
    window.setReport(
        {exits ? QStringLiteral("HistoricExit") : QStringLiteral("HistoricEnter"), condition, QString(),
         exits ? QStringLiteral("Historique des sorties de cave en ") : QStringLiteral("Historique des entrées en cave en ")},
        output);
    window.setDossier(dossier);
    // setYear runs the query, so it comes after the report and the dossier are set.
    window.setYear(year);
    // An OK with no valid wine on the current line also yields nothing.
    if (window.exec() != QDialog::Accepted || window.selectedWine() < 0)
        return std::nullopt;
    return Chosen{window.selectedWine(), window.selectedBottle()};
}

} // namespace movements
