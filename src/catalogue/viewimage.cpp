/*
 * Shows one picture in a resizable dialog. PictureView keeps an image and paints it into
 * pictureRect. With fitting, that rectangle is FitPicture's placement inside the widget less
 * m_shrink, moved in by m_offset; without fitting, it is the image's own size at the offset.
 * TViewImage places one PictureView above a maximise toggle and a close button, and relabels the
 * toggle on each window-state change. ViewPicture reads the file under a busy cursor and runs the
 * dialog modally.
 */
#include "viewimage.h"

#include "cellar/picturestore.h"
#include "platform/busycursor.h"
#include "platform/pictures.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Img"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x4a, 0x4a, 0x4a));
    setPalette(p);
}

void PictureView::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PictureView::setPlacing(bool fit, QSize shrink, int offset)
{
    m_fit = fit;
    m_shrink = shrink;
    m_offset = offset;
    update();
}

QRect PictureView::pictureRect() const
{
    // A null image gives an empty rectangle, and paintEvent draws nothing.
    if (m_picture.isNull())
        return {};
    if (!m_fit)
        return {m_offset, m_offset, m_picture.width(), m_picture.height()};
    // With the defaults, a 500 × 400 widget hands FitPicture a 480 × 380 box, and the result is
    // moved 10 pixels right and down.
    const FittedPicture f =
        FitPicture(width() - m_shrink.width(), height() - m_shrink.height(), m_picture.width(), m_picture.height());
    return {f.left + m_offset, f.top + m_offset, f.width, f.height};
}

void PictureView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // Smooth scaling matters because the image is usually drawn at a size other than its own.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

void setSizeButtonHint(QToolButton *button, bool maximised)
{
    button->setText(maximised ? QStringLiteral("❐") : QStringLiteral("□"));
    button->setToolTip(maximised ? QStringLiteral("Réduire") : QStringLiteral("Agrandir"));
}

TViewImage::TViewImage(const QImage &picture, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TViewImage"));
    setWindowTitle(QStringLiteral("  Visualisation d'une Image"));
    setMinimumSize(200, 200);
    setSizeGripEnabled(true);

    Img = new PictureView(this);
    Img->setPicture(picture);
    Btn_Maximize = new QToolButton(this);
    Btn_Maximize->setObjectName(QStringLiteral("Btn_Maximize"));
    Btn_Maximize->setAutoRaise(true);
    Btn_Close = dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer"));
    Btn_Close->setDefault(true);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    // The toggle only changes the window state; the resulting WindowStateChange relabels the
    // button through changeEvent.
    connect(Btn_Maximize, &QToolButton::clicked, this, command::guarded([this] {
                if (isMaximized())
                    showNormal();
                else
                    showMaximized();
            }));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Btn_Maximize);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Img, 1);
    layout->addLayout(buttons);

    // As large as the picture, within most of the screen.
    QSize size = picture.size() + QSize(40, 80);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.85);
    // For example, an 800 × 600 picture asks for 840 × 680, which fits in 85% of a 1920 × 1080
    // work area and is kept. A 100 × 100 picture asks for 140 × 180, which is raised to 480 × 360.
    resize(size.expandedTo(QSize(480, 360)));
    // No state change has happened yet, so the first label is set here.
    refreshSizeButton();
}

void TViewImage::changeEvent(QEvent *event)
{
    // The base class handles the event first; the toggle then follows the new maximised state.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        refreshSizeButton();
}

void TViewImage::refreshSizeButton()
{
    setSizeButtonHint(Btn_Maximize, isMaximized());
}

void ViewPicture(const QString &path, QWidget *parent)
{
    if (!QFileInfo(path).isFile()) {
        prompt::error(pictures::missingFileMessage(pictures::kCannotView, path));
        return;
    }
    QImage picture;
    {
        // The busy cursor's scope ends before the modal viewer opens, so it covers only the read.
        const BusyCursor busy;
        // Reduced for a very large photograph: still more than a screen shows.
        picture = pictures::readPicture(path, QSize(2400, 2400));
    }
    TViewImage viewer(picture, parent);
    viewer.exec();
}
