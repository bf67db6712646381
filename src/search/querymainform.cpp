/*
 * Runs saved queries on the open dossier and shows their rows in a text browser, which can also be
 * printed. The viewer's base hands a definition to present to run it and to build to edit it in
 * the query builder. present keeps both the HTML page and a text table, so the export commands
 * write what was last shown. The field tree and DataBase.def are read again from the program
 * folder's query definitions on every present and every build.
 */
#include "querymainform.h"

#include "platform/codepage.h"
#include "platform/prompt.h"
#include "querybuilder.h"
#include "results.h"
#include "storage/datamodule.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace queries;

namespace {

// Reads the folder's field tree with the connection and dossier, and DataBase.def, both again on
// each call; the builder gets the same connection and dossier for its value lists.
BuilderSource sourceOf(const ViewerContext &c, Kind kind)
{
    const QString folder = definitionFolder(c.programFolder, kind);
    BuilderSource s;
    s.fields = readFieldsTree(folder + QStringLiteral("FieldsTree.def"), kind, &c.data.ADOConnection1, c.dossier);
    s.database = readDatabaseDef(folder + QStringLiteral("DataBase.def"));
    s.db = &c.data.ADOConnection1;
    s.dossier = c.dossier;
    return s;
}

} // namespace

TQueryMainForm::TQueryMainForm(const ViewerContext &context, QWidget *parent)
    : SavedViewer(context.data.ADOConnection1, Kind::Query, parent)
    , m_context(context)
{
    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    // With openLinks off, a clicked link does not replace the result page in the browser.
    WebBrowser->setOpenLinks(false);
    resultArea()->addWidget(WebBrowser, 1);
    // Runs only after the browser exists, because present writes into WebBrowser.
    runSelected();
}

void TQueryMainForm::present(const QString &caption, const QString &definition)
{
    const DatabaseDef db =
        readDatabaseDef(definitionFolder(m_context.programFolder, Kind::Query) + QStringLiteral("DataBase.def"));
    const QueryResult result =
        runQuery(m_context.data.Query, Definition::parse(definition, words(Kind::Query)), db, m_context.dossier);
    // m_page and m_text are replaced only once runQuery has returned a result.
    m_page = resultPage(caption, result);
    m_text = textTable(result);
    WebBrowser->setHtml(m_page);
}

bool TQueryMainForm::build(QString &title, QString &definition)
{
    TQueryBuilder builder(sourceOf(m_context, Kind::Query), title, definition, this);
    // On cancel title and definition are left as they were, and false tells the caller nothing
    // changed.
    if (builder.exec() != QDialog::Accepted)
        return false;
    title = builder.title();
    definition = builder.definition();
    return true;
}

void TQueryMainForm::exportText()
{
    // The text table is written in Windows-1252, while the HTML page is written in UTF-8.
    saveText(QStringLiteral("Exportation au format texte"), QStringLiteral("Fichier texte (*.txt *.csv)"), QStringLiteral("txt"),
             codepage::toWindows1252(m_text));
}

void TQueryMainForm::exportHtml()
{
    saveText(QStringLiteral("Exportation au format html"), QStringLiteral("Page web (*.html *.htm)"), QStringLiteral("html"),
             m_page.toUtf8());
}

void TQueryMainForm::print()
{
    printPage(*WebBrowser, windowTitle().trimmed(), this);
}

void printPage(QTextBrowser &browser, const QString &title, QWidget *parent)
{
    (void)parent;
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    QString where;
    if (defaultPrinter.isNull()) {
        // No printer on this machine: the page goes into a PDF file instead.
        const QString name = prompt::saveFileName(QStringLiteral("Aucune imprimante : enregistrer en PDF"),
                                                  QDir::homePath() + QStringLiteral("/page.pdf"), QStringLiteral("PDF (*.pdf)"));
        // An empty name prints nothing and shows no message.
        if (name.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
        where = QDir::toNativeSeparators(name);
    } else {
        printer.setPrinterName(defaultPrinter.printerName());
        where = defaultPrinter.printerName();
    }
    // The printer is set up either for the PDF file or for the default printer's name before the
    // document prints.
    browser.document()->print(&printer);
    // The message names the PDF file with native separators, or the printer.
    prompt::information(QStringLiteral("Page imprimée : ") + where, title);
}
