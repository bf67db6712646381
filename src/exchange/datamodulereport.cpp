/*
 * Prepares reports and shows them in a modal preview whose designer action can edit the template
 * and lay the document out again. Each Print method builds a reports::Request of name, title and
 * condition and hands it to RunReport. RunReport prepares the document under a busy cursor and
 * passes it, with a function that prepares it anew, to showPreview. Where a title variable is
 * needed, it is set before RunReport prepares the report.
 */
#include "datamodulereport.h"
#include "reportdesigner.h"

#include "catalogue/enterbottle.h"
#include "cellar/movements.h"
#include "platform/busycursor.h"
#include "platform/dates.h"
#include "platform/prompt.h"
#include "shell/reportpreview.h"

TDataModuleReport::TDataModuleReport(Connection &db, reports::Setup setup, QWidget *parent)
    : m_db(db)
    , m_setup(std::move(setup))
    , m_parent(parent)
{
}

void TDataModuleReport::showPreview(report::Document document, const QString &name,
                                    const std::function<report::Document()> &relayout)
{
    TFreeReportPrintViewer viewer(m_parent);
    viewer.setDocument(std::move(document));
    // The lambda holds viewer by reference, which stays valid because it can only run while
    // viewer.exec() is running. The template is the setup folder, the name and ".frf".
    viewer.setDesigner([this, &viewer, name, relayout] {
        TReportDesigner designer(m_setup.folder + name + QStringLiteral(".frf"), &viewer);
        if (designer.exec() != QDialog::Accepted)
            return;
        // The shown page is kept across the new layout.
        const int page = viewer.currentPage();
        BusyCursor busy;
        // A cancelled designer leaves the document as it was; only an accepted one lays it out
        // again.
        viewer.setDocument(relayout());
        viewer.setCurrentPage(page);
    });
    viewer.exec();
}

bool TDataModuleReport::RunReport(const reports::Request &request)
{
    std::optional<report::Document> document;
    {
        BusyCursor busy;
        // The busy cursor lasts only while the report is prepared and is gone before the message
        // or the preview appears.
        document = reports::prepareReport(m_db, m_setup, request);
    }
    if (!document) {
        prompt::information(reports::noRowsMessage());
        return false;
    }
    showPreview(std::move(*document), request.name, [this, request] {
        auto again = reports::prepareReport(m_db, m_setup, request);
        // The relayout has to return a document, so finding no rows on a new layout throws
        // report::Error with the same no-rows message.
        if (!again)
            throw report::Error(reports::noRowsMessage());
        return std::move(*again);
    });
    return true;
}

void TDataModuleReport::PrintWineSheet(qint64 wine)
{
    report::Document document;
    {
        BusyCursor busy;
        // The wine sheet is shown without a no-row check.
        document = reports::prepareWineSheet(m_db, m_setup, wine);
    }
    showPreview(std::move(document), reports::kWineSheet,
                [this, wine] { return reports::prepareWineSheet(m_db, m_setup, wine); });
}

void TDataModuleReport::PrintWineList(qint64 dossier, const std::optional<QString> &clause)
{
    RunReport({reports::kWineList,
               QStringLiteral("Liste des alcools"),
               {.where = clause ? reports::withoutWhere(*clause) : reports::wineListComplete(dossier)}});
}

void TDataModuleReport::PrintBottleList(qint64 dossier, const std::optional<QString> &clause)
{
    reports::setTitleVariable(QStringLiteral("LISTE DES BOUTEILLES"));
    const QString condition = clause ? reports::withoutWhere(*clause) : reports::bottleListComplete(dossier);
    // Both the given clause and the whole-dossier condition are wrapped by withExistingWine.
    RunReport({reports::kBottleList, QStringLiteral("Liste des bouteilles"), {.where = reports::withExistingWine(condition)}});
}

void TDataModuleReport::PrintHistory(qint64 dossier, int kind)
{
    const auto preset = movements::period(m_db, dossier, movements::Kind(kind));
    TEnterPeriod period(preset ? dates::text(preset->first) : QString(), preset ? dates::text(preset->last) : QString(),
                        m_parent);
    // Any result other than 1 (QDialog::Accepted) ends without a report.
    if (period.exec() != 1)
        return;
    const auto begin = dates::parse(period.from());
    const auto end = dates::parse(period.to());
    // Either date failing to parse ends silently.
    if (!begin || !end)
        return;
    const QString title = reports::historyTitle(kind, period.from(), period.to());
    // The title built from the typed dates goes unfolded into the request and folded into the
    // title variable.
    reports::setTitleVariable(reports::foldedTitle(title));
    RunReport({reports::historyReportName(kind), title, {.where = reports::historyCondition(dossier, kind, *begin, *end)}});
}

void TDataModuleReport::PrintCompanyList(int kind)
{
    const QString title = reports::companyTitle(kind);
    reports::setTitleVariable(reports::foldedTitle(title));
    RunReport({reports::companyReportName(kind), title, {}});
}
