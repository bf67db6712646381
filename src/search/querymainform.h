#pragma once
#include "definitionfiles.h"
#include "savedviewer.h"

class QTextBrowser;
class TDataModule1;

// Where a viewer's work is done: the data module, the program folder (its
// Query/ and Stat/ definitions) and the open dossier.
struct ViewerContext {
    TDataModule1 &data;
    QString programFolder;
    qint64 dossier = -1;
};

// The query viewer: the saved queries' tree and the selected query's rows
// as a page, exported as text or HTML and printed.
class TQueryMainForm : public SavedViewer
{
    Q_OBJECT
public:
    TQueryMainForm(const ViewerContext &context, QWidget *parent);

    // The page shown and its text table, empty until a query has run.
    QString page() const { return m_page; }
    QString text() const { return m_text; }

protected:
    void present(const QString &caption, const QString &definition) override;
    bool build(QString &title, QString &definition) override;
    void exportText() override;
    void exportHtml() override;
    void print() override;

private:
    ViewerContext m_context;
    QTextBrowser *WebBrowser;
    QString m_page;
    QString m_text;
};

// Prints what a browser shows on the default printer; without one, into a
// PDF file the user names. Says where it went.
void printPage(QTextBrowser &browser, const QString &title, QWidget *parent);
