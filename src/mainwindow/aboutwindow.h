#pragma once
#include "storage/programinfo.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "A propos": the program, its version and maker, the database file in use
// and its size, the data folder (a button opens it), the versions of the
// libraries it runs on, and its licence.
class TAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TAbout(const programinfo::Facts &facts, QWidget *parent = nullptr);

private:
    void openDataFolder();
    void openWebSite();

    programinfo::Facts m_facts;
    QLabel *Img_Icon, *Lab_Name, *Lab_Version, *Lab_Maker, *Lab_WebSite;
    QLabel *Lab_Database, *Lab_DatabaseSize, *Lab_DataFolder, *Lab_Libraries, *Lab_Licence;
    QPushButton *Btn_DataFolder, *Btn_Close;
};
