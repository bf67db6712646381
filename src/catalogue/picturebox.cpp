/*
 * Builds the editor widget for one row's picture: a label showing the first thumbnail, a select
 * button, a delete button and a context menu, with buttons and menu running the same five
 * commands. load reads the first thumbnail column from the slot's row and sets m_hasPicture, which
 * refreshCommands uses to enable delete, view, print and save. select and remove write through the
 * picture store inside a command guard over the data module's connection, then reload the label
 * and emit changed. The full-size file comes from pictureFile, built from the data folder, the
 * slot prefix and the row's Id.
 */
#include "picturebox.h"

#include "platform/dataset.h"
#include "platform/prompt.h"
#include "previewimage.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "storage/datamodule.h"
#include "viewimage.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

PictureBox::PictureBox(TDataModule1 &dataModule, Slot slot, std::function<pictures::StoreSettings()> settings, QWidget *parent)
    : QWidget(parent)
    , m_data(dataModule)
    , m_slot(std::move(slot))
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("Picture_") + m_slot.prefix);
    // The label takes the first thumbnail's box; QList::value gives a default Thumbnail when the
    // list is empty.
    const QSize box = m_slot.thumbnails.value(0).box;
    Img = new QLabel(this);
    Img->setObjectName(QStringLiteral("Img_") + m_slot.prefix);
    Img->setFixedSize(box);
    Img->setAlignment(Qt::AlignCenter);
    Img->setFrameShape(QFrame::StyledPanel);
    Img->setStyleSheet(QStringLiteral("QLabel { background: white; color: #9a9a9a; }"));
    // Routes the label's double-click and context-menu events to eventFilter.
    Img->installEventFilter(this);
    Btn_Picture_Select = dialogButton(this, "Btn_Picture_Select", QStringLiteral("Sélectionner"));
    Btn_Picture_Select->setMinimumWidth(0);
    Btn_Picture_Select->setAutoDefault(false);
    Btn_Picture_Delete = dropButton(this, "Btn_Picture_Delete", QStringLiteral("✕"));
    Btn_Picture_Delete->setToolTip(QStringLiteral("Supprimer l'image"));

    Popup_Picture = new QMenu(this);
    Popup_Picture->setObjectName(QStringLiteral("Popup_Picture"));
    // Adds a named action and binds it through a member-function pointer, so each menu entry calls
    // the same method as its button.
    const auto item = [this](const char *name, const QString &caption, void (PictureBox::*handler)()) {
        QAction *a = Popup_Picture->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    Popup_Picture_Select = item("Popup_Picture_Select", QStringLiteral("&Sélectionner une image"), &PictureBox::select);
    Popup_Picture_Delete = item("Popup_Picture_Delete", QStringLiteral("Su&pprimer cette image"), &PictureBox::remove);
    Popup_Picture->addSeparator();
    Popup_Picture_View = item("Popup_Picture_View", QStringLiteral("&Visualiser l'image"), &PictureBox::view);
    Popup_Picture_Print = item("Popup_Picture_Print", QStringLiteral("&Imprimer l'image"), &PictureBox::print);
    Popup_Picture_Save = item("Popup_Picture_Save", QStringLiteral("&Enregistrer l'image sous .."), &PictureBox::saveAs);
    connect(Btn_Picture_Select, &QPushButton::clicked, this, &PictureBox::select);
    connect(Btn_Picture_Delete, &QToolButton::clicked, this, &PictureBox::remove);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Image"), this));
    layout->addWidget(Img);
    layout->addLayout(boxRow({Btn_Picture_Select, Btn_Picture_Delete}));
    // Starts with the picture commands disabled, as m_hasPicture stays false until load runs.
    refreshCommands();
}

qint64 PictureBox::rowId() const
{
    // -1 is passed as the fallback when the row has no Id.
    return m_slot.row->integer(QStringLiteral("Id"), -1);
}

QString PictureBox::pictureFile() const
{
    // For prefix "Producer" and Id 42 the path is the data folder + "Images/Producer42.jpg".
    return m_data.dataFolder() + QStringLiteral("Images/%1%2.jpg").arg(m_slot.prefix).arg(rowId());
}

void PictureBox::load()
{
    const QImage thumbnail = QImage::fromData(m_slot.row->value(m_slot.thumbnails.value(0).column).toByteArray());
    // An empty or unreadable thumbnail column gives a null image, which counts as no picture.
    m_hasPicture = !thumbnail.isNull();
    if (m_hasPicture)
        Img->setPixmap(QPixmap::fromImage(thumbnail));
    else
        Img->setText(QStringLiteral("Aucune image"));
    refreshCommands();
}

void PictureBox::refreshCommands()
{
    Btn_Picture_Delete->setEnabled(m_hasPicture);
    for (QAction *a : {Popup_Picture_Delete, Popup_Picture_View, Popup_Picture_Print, Popup_Picture_Save})
        a->setEnabled(m_hasPicture);
}

void PictureBox::select()
{
    const QString source =
        prompt::openFileName(QStringLiteral("Sélectionnez une image"), {},
                             QStringLiteral("Tout (*.jpg *.jpeg *.bmp);;Fichier image JPEG (*.jpg *.jpeg);;Bitmaps (*.bmp)"));
    // An empty name returns with the row unchanged.
    if (source.isEmpty())
        return;
    command::guard(m_data.ADOConnection1, [&] {
        const Thumbnail first = m_slot.thumbnails.value(0);
        // The store reads the whole file first: a bad one changes nothing.
        pictures::StorePicture(*m_slot.row, first.box, first.column, pictureFile(), source, m_settings());
        // Thumbnails after the first are made from the same source file, each at its own box size.
        for (qsizetype i = 1; i < m_slot.thumbnails.size(); ++i)
            pictures::StoreThumbnail(*m_slot.row, m_slot.thumbnails[i].column, source, m_slot.thumbnails[i].box);
        m_slot.row->ensureEditing();
    });
    // Reloads after the guard, so the label shows what the row now holds.
    load();
    emit changed();
}

void PictureBox::remove()
{
    // Without a picture there is nothing to delete; the question's default answer is no.
    if (!m_hasPicture || !prompt::question(m_slot.deleteQuestion, {}, false))
        return;
    command::guard(m_data.ADOConnection1, [this] {
        const QString first = m_slot.thumbnails.value(0).column;
        // The second column is clearedWith if set, else the second thumbnail's column, else the
        // first again; with only "ImgMini1" and no clearedWith, "ImgMini1" is passed twice.
        const QString second = !m_slot.clearedWith.isEmpty()  ? m_slot.clearedWith
                               : m_slot.thumbnails.size() > 1 ? m_slot.thumbnails[1].column
                                                              : first;
        pictures::DeletePicture(*m_slot.row, first, second, pictureFile());
        m_slot.row->ensureEditing();
    });
    load();
    emit changed();
}

void PictureBox::view()
{
    // The guard here takes no connection, unlike select, remove and print.
    command::guard([this] { ViewPicture(pictureFile(), window()); });
}

void PictureBox::print()
{
    command::guard(m_data.ADOConnection1, [this] {
        TPreviewImage preview(
            m_data.ADOConnection1, QStringLiteral("Image"), m_data.dataFolder() + QStringLiteral("Images/"), m_slot.prefix,
            QStringLiteral("SELECT %1.Id as [Id], %1.Title as [Title] FROM %1 WHERE %1.Id=%2").arg(m_slot.table).arg(rowId()),
            m_slot.printMode, -1, window());
        preview.exec();
    });
}

void PictureBox::saveAs()
{
    command::guard([this] {
        const QString title = m_slot.row->text(QStringLiteral("Title"));
        const QString written =
            pictures::SavePictureAs(pictureFile(), title.isEmpty() ? QStringLiteral("*.jpg") : title + QStringLiteral(".jpg"));
        if (!written.isEmpty())
            prompt::information(QStringLiteral("L'image a été enregistrée dans %1.").arg(written));
    });
}

bool PictureBox::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click opens the viewer only with a picture, but is consumed either way.
    if (watched == Img && event->type() == QEvent::MouseButtonDblClick) {
        if (m_hasPicture)
            view();
        return true;
    }
    if (watched == Img && event->type() == QEvent::ContextMenu) {
        // The menu opens even without a picture; refreshCommands has then disabled everything but
        // select.
        Popup_Picture->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
