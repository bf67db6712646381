#pragma once
#include "cellar/picturestore.h"

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;
class QTableWidget;
class TDataModule1;

// The wine editor's page "Documents": the wine's picture documents as a
// list of thumbnails and its file documents as a grid, with their commands.
class WineDocuments : public QWidget
{
    Q_OBJECT
public:
    struct Hooks {
        std::function<pictures::StoreSettings()> store;
        QString scanSource;
        bool scanOptions = false;
        // Opens the e-mail window on these attachment entries and icons;
        // none when the e-mail settings are not complete.
        std::function<void(const QStringList &entries, const QList<QImage> &icons)> mail;
    };
    WineDocuments(TDataModule1 &dataModule, Hooks hooks, QWidget *parent = nullptr);

    // Reads the wine's documents (none for -1).
    void load(qint64 wine);
    void clear();
    void refreshCommands();

    void addPicture();
    void changePicture();
    void deletePicture();
    void viewPictures();
    void savePicture();
    void mailPicture();
    void addFile();
    void deleteFile();
    void openFile();
    void saveFile();
    void mailFile();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 selectedPicture() const;
    qint64 selectedFile() const;
    void loadPictures(qint64 select);
    void loadFiles(qint64 select);

    TDataModule1 &m_data;
    Hooks m_hooks;
    qint64 m_wine = -1;

    QListWidget *List_Images;
    QPushButton *Btn_Image_Add, *Btn_Image_Edit, *Btn_Image_Delete, *Btn_Image_View, *Btn_Image_Save, *Btn_Image_Mail;
    QTableWidget *Grid_Files;
    QPushButton *Btn_File_Add, *Btn_File_Delete, *Btn_File_Open, *Btn_File_Save, *Btn_File_Mail;
};
