#pragma once
#include "reports.h"

#include <QString>
#include <optional>

class Connection;
class QWidget;

// The printed reports of the "&Impression" menu and of the list windows'
// print buttons: each runs its report and shows the pages in the preview
// TFreeReportPrintViewer, modally. Errors (a template missing or wrong, a
// report file without the clause line a condition needs, the database)
// are thrown for the command guard to show; nothing is shown then.
class TDataModuleReport
{
public:
    TDataModuleReport(Connection &db, reports::Setup setup, QWidget *parent);

    // The report over its rows; with no row, "Il n'y a pas
    // d'enregistrements dans cette liste." and no preview. Whether the
    // preview was shown.
    bool RunReport(const reports::Request &request);

    // The sheet of a wine, with its bottle lines.
    void PrintWineSheet(qint64 wine);
    // "Winelist" and "Bottlelist" with a clause beginning "WHERE " (its
    // first six characters are dropped), or the whole dossier without one.
    void PrintWineList(qint64 dossier, const std::optional<QString> &clause = std::nullopt);
    void PrintBottleList(qint64 dossier, const std::optional<QString> &clause = std::nullopt);
    // The entries (kind 1) or exits (kind 2) of a period asked in TEnterPeriod,
    // preset to the first and last movement of the dossier.
    void PrintHistory(qint64 dossier, int kind);
    // The producers (kind 1) or suppliers (kind 2).
    void PrintCompanyList(int kind);

private:
    // The preview of document; the designer word opens the template of
    // name, and relayout() lays it out again once saved.
    void showPreview(report::Document document, const QString &name, const std::function<report::Document()> &relayout);

    Connection &m_db;
    reports::Setup m_setup;
    QWidget *m_parent;
};
