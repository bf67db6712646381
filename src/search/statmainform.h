#pragma once
#include "querymainform.h"
#include "results.h"

class PieChart;
class QComboBox;
class QPushButton;
class QTabWidget;
class QTimer;

// The statistics viewer: the saved statistics' tree and, for the selected
// one, a pie chart, the table of values with its total, and the list of
// the rows it counts.
class TStatMainForm : public SavedViewer
{
    Q_OBJECT
public:
    TStatMainForm(const ViewerContext &context, QWidget *parent);

    QString tablePage() const { return m_tablePage; }
    QString listPage() const { return m_listPage; }
    // The slices' marks as the chart shows them.
    QStringList marks() const;
    void setRotating(bool on);
    bool rotating() const;
    // Draws the title and the chart on a printer's pages.
    void printChart(class QPrinter &printer);

protected:
    void present(const QString &caption, const QString &definition) override;
    bool build(QString &title, QString &definition) override;
    void exportText() override;
    void exportHtml() override;
    void print() override;

private:
    void showSlices();
    void tabChanged(int tab);

    ViewerContext m_context;
    QTabWidget *TabNoteBook;
    PieChart *Chart;
    QComboBox *Ed_Mark;
    QPushButton *Btn_Rotate;
    class QTextBrowser *WebBrowser2;
    class QTextBrowser *WebBrowser3;
    QTimer *m_turn;
    QString m_caption;
    QList<queries::StatRow> m_rows;
    queries::QueryResult m_stat;
    queries::QueryResult m_list;
    QString m_tablePage;
    QString m_listPage;
    QString m_definition;
};
