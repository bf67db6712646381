#pragma once
#include "fields.h"
#include "importsource.h"

#include <QDialog>

class InputCheck;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;
class SeparatorBox;
class TDataModule1;
class PreviewModel;

// "Importation d'un fichier texte", in two pages: first the separator,
// with the file's lines and their values as that separator cuts them;
// then the links from the file's columns to the fields, made by their names
// and changed by the user. " &Ok" imports into the dossier.
class TImportFile : public QDialog
{
    Q_OBJECT
public:
    TImportFile(TDataModule1 &data, qint64 dossier, const QString &fileName, const exchange::ImportText &text,
                QWidget *parent = nullptr);
    ~TImportFile() override;

    int page() const; // 1 or 2
    const exchange::ImportTable &table() const { return m_table; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readRecords();
    void showPage(int page);
    void fillLinks();
    void link();
    void unlink(int row);
    void unlinkSelected();
    void clearLinks();
    void importFile();
    void updateCommands();

    TDataModule1 &m_data;
    qint64 m_dossier;
    QString m_fileName;
    QString m_text;
    exchange::FieldCatalogue m_catalogue;
    exchange::ImportTable m_table;

    QStackedWidget *m_pages;
    // Page 1
    SeparatorBox *m_separator;
    QLabel *Lab_Preview;
    QTableView *Grid_Preview;
    PreviewModel *m_preview;
    QLabel *Lab_File;
    QListView *List_ImportFile;
    // Page 2
    QListWidget *SourceFieldlist;
    QListWidget *DestinationFieldlist;
    QListWidget *LinkList;
    QPushButton *Btn_Link;
    QPushButton *Btn_Unlink;
    QPushButton *Btn_Clear;
    QCheckBox *Check_Code;
    QLineEdit *Ed_Prefix;
    QLineEdit *Ed_Code;
    QLineEdit *Ed_Sufix;
    InputCheck *m_codeCheck;

    QPushButton *Btn_Previous;
    QPushButton *Btn_Next;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;
};
