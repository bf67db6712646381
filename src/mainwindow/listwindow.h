#pragma once
#include "exchange/reports.h"
#include "shell/listcolumns.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

// What the print button will hand to the report engine.
struct ListReport {
    QString name;
    QString condition; // may hold "%year"
    QString having;
    QString title;
};

// The frame both list windows share: a heading, an optional year control,
// the grid, and the print, OK and cancel buttons. The window sorts its
// query by the clicked column title and re-opens it.
class ListWindow : public QDialog
{
    Q_OBJECT
public:
    // The title keeps its leading blanks; the caption drops them.
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    // What the print button prints, and where the reports are: the button
    // is enabled once both are given.
    void setReport(const ListReport &report, const reports::Setup &setup);
    const ListReport &report() const { return m_report; }
    // The report as the print button runs it for what the window shows.
    virtual reports::Request printRequest() const;
    // Sets the TITLE variable and runs the report.
    void print();

    // Makes column the sort column: ORDER BY line from the sort map, re-open.
    void sortBy(const QString &column);
    QString sortColumn() const { return m_sortColumn; }

    // Runs the query as configured.
    virtual void refresh();

    // The year the list is about (for the lists that show one): shown at
    // the end of the title and in the year control, then the query runs.
    int year() const { return m_year; }
    void setYear(int year);

    // Row of the grid's current line, -1 when the list is empty.
    int currentRow() const;
    qint64 currentKey(const QString &field) const;

protected:
    ListWindow(Dataset &query, const QString &name, const QString &keyField, const std::vector<ListColumn> &columns,
               QWidget *parent);
    Dataset &query() { return m_query; }
    QTableView *grid() const { return Grid_List; }
    void setYearVisible(bool on);
    // The year in the last four characters of the title and in the year control.
    void showYear();
    // Closes and opens the query, keeping the current line when it is still listed.
    void reopen();

private:
    void fitColumns();

    QLabel *Lab_Title;
    QLabel *Lab_Year;
    QToolButton *Btn_YearPrev;
    QToolButton *Btn_YearNext;
    QTableView *Grid_List;
    QPushButton *Btn_Print;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;

    Dataset &m_query;
    int m_year = 0;
    QString m_keyField;
    ListModel *m_model;
    QWidget *m_yearBox;
    QString m_title;
    QString m_sortColumn;
    ListReport m_report;
    reports::Setup m_setup;
};
