#pragma once
#include <QDialog>
#include <QImage>

class PictureView;
class QLabel;
class QLineEdit;
class QPushButton;

// TEnterDocument: a picture document's title and picture, chosen from a
// file, scanned, turned a quarter. OK once both are there; the caller reads
// them, and whether the picture was replaced, afterwards.
class TEnterDocument : public QDialog
{
    Q_OBJECT
public:
    struct Scan {
        QString source; // the settings' scanner source; the first one when empty
        bool showOptions = false;
    };
    TEnterDocument(const QString &title, const QImage &picture, Scan scan, QWidget *parent = nullptr);

    QString title() const;
    const QImage &picture() const { return m_picture; }
    bool pictureReplaced() const { return m_replaced; }

    void selectPicture();
    void scanPicture();
    void rotate(bool clockwise);

private:
    void setPicture(const QImage &picture);
    void refreshCommands();

    QImage m_picture;
    bool m_replaced = false;
    Scan m_scan;

    QLineEdit *Ed_Title;
    QLabel *Lab_Image;
    PictureView *Img;
    QPushButton *Btn_Select, *Btn_Scan, *Btn_RotateRight, *Btn_RotateLeft, *Btn_Ok, *Btn_Cancel;
};
