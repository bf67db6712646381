#pragma once
#include "selection.h"

#include <QDialog>

class Connection;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// The selection criteria: up to 31 lines joined by ET or OU, built one at a
// time from the entry row, kept as the run's selection on Ok, saved to and
// loaded from criteria files (".req"). The window works on a copy; Ok and
// saving write it back, loading a file replaces the run's selection at once.
class TSearchEngine : public QDialog
{
    Q_OBJECT
public:
    // folder: where the file dialogs open.
    TSearchEngine(Connection &db, qint64 dossier, const QString &folder, QWidget *parent = nullptr);

    const search::SelectionCriteria &lines() const { return m_copy; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickField();
    void pickOperator();
    void pickData();
    void pickLink();
    void addLine();
    void deleteLine();
    void deleteAll();
    void openFile();
    void saveFile();
    void confirm();
    // The list from the copy, then line row selected (none for -1).
    void rebuild(int row);
    void refreshCommands();
    search::Criterion entry() const;

    QLineEdit *Ed_Field;
    QToolButton *Btn_Field;
    QLineEdit *Ed_Operator;
    QToolButton *Btn_Operator;
    QLineEdit *Ed_Data;
    QToolButton *Btn_Data;
    QLineEdit *Ed_Link;
    QToolButton *Btn_Link;
    QListWidget *Selec;
    QPushButton *Btn_Add;
    QPushButton *Btn_Delete;
    QPushButton *Btn_DeleteAll;
    QToolButton *Btn_Open;
    QToolButton *Btn_Save;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;

    Connection &m_db;
    qint64 m_dossier;
    QString m_folder;
    search::FieldCatalogue m_catalogue;
    search::SelectionCriteria m_copy;
};
