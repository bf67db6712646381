#pragma once
#include "fields.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class SeparatorBox;
class TDataModule1;

// "Exportation au format texte": the fields to write and their order, the
// separator, the selection option and the export scripts; " &Ok" asks for
// the file and writes it.
class TExportFile : public QDialog
{
    Q_OBJECT
public:
    // exportFolder: where the dialogs start (the user data folder's Export/).
    TExportFile(TDataModule1 &data, qint64 dossier, const QString &exportFolder, QWidget *parent = nullptr);

    QStringList exportLabels() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addField();
    void removeField();
    void moveField(int by);
    void loadScript();
    void saveScript();
    void exportFile();
    void setLists(const QStringList &exported);
    void updateCommands();

    TDataModule1 &m_data;
    qint64 m_dossier;
    QString m_folder;
    exchange::FieldCatalogue m_catalogue;

    QListWidget *ListBox_DBFields;
    QListWidget *ListBox_ExportFields;
    QPushButton *Btn_Add_ExportField;
    QPushButton *Btn_Del_ExportField;
    QPushButton *Btn_TopField;
    QPushButton *Btn_BottomField;
    SeparatorBox *m_separator;
    QCheckBox *Check_Partial;
    QPushButton *Btn_Open;
    QPushButton *Btn_Save;
    QPushButton *Btn_Ok;
    QPushButton *Btn_Cancel;
};
