#pragma once
#include "cellar/picturestore.h"
#include "previewimage.h"

#include <QList>
#include <QSize>
#include <QWidget>
#include <functional>

class Dataset;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TDataModule1;

// A record's main picture in its editor: the thumbnail, "Sélectionner" and
// the delete cross beside it, double-click to view, and a menu to select,
// delete, view, print and save it under another name. The picture file is
// "Images/" + prefix + Id + ".jpg" in the data folder; the row is the
// current row of the dataset, kept in edit mode by its editor.
//
// A producer editor gets its picture with
//     new PictureBox(data, {&data.CompagnyList, "Producer", "COMPAGNY", {{"ImgMini1", {150, 150}}}}, settings, page);
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    struct Thumbnail {
        QString column;
        QSize box;
    };
    struct Slot {
        Dataset *row = nullptr;
        QString prefix;              // "Wine", "Producer"
        QString table;               // "WINE", "COMPAGNY": the rows the printing walks
        QList<Thumbnail> thumbnails; // the first is shown
        // Asked before deleting, "Non" by default.
        QString deleteQuestion = QStringLiteral("Désirez-vous supprimer cette image ?");
        // Cleared with the first thumbnail on delete; when empty, the second thumbnail.
        QString clearedWith = {};
        TPreviewImage::Mode printMode = TPreviewImage::WholePage;
    };
    // settings: read at each store, as the properties window may change them.
    PictureBox(TDataModule1 &dataModule, Slot slot, std::function<pictures::StoreSettings()> settings, QWidget *parent = nullptr);

    // Shows the current row's thumbnail.
    void load();
    bool hasPicture() const { return m_hasPicture; }
    QString pictureFile() const;

    // The commands, as the buttons and the menu run them.
    void select();
    void remove();
    void view();
    void print();
    void saveAs();

signals:
    // The row was posted with a new picture, or without one.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 rowId() const;
    void refreshCommands();

    TDataModule1 &m_data;
    Slot m_slot;
    std::function<pictures::StoreSettings()> m_settings;
    bool m_hasPicture = false;

    QLabel *Img;
    QPushButton *Btn_Picture_Select;
    QToolButton *Btn_Picture_Delete;
    QMenu *Popup_Picture;
    QAction *Popup_Picture_Select, *Popup_Picture_Delete, *Popup_Picture_View, *Popup_Picture_Print, *Popup_Picture_Save;
};
