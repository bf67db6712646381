#pragma once
#include <QDialog>
#include <QImage>
#include <QWidget>

class QPushButton;
class QToolButton;

// A picture drawn where FitPicture places it in the widget less a margin:
// stretched when it had to be made smaller, at its own size otherwise.
// Without fitting, it is drawn at its own size at the margin.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // The box the picture is fitted into: the widget less shrink, at offset.
    void setPlacing(bool fit, QSize shrink, int offset);
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    bool m_fit = true;
    QSize m_shrink{20, 20};
    int m_offset = 10;
};

// TViewImage: one picture, fitted to the window, which can be maximised
// and resized down to 200 × 200.
class TViewImage : public QDialog
{
    Q_OBJECT
public:
    explicit TViewImage(const QImage &picture, QWidget *parent = nullptr);
    const PictureView &view() const { return *Img; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refreshSizeButton();

    PictureView *Img;
    QToolButton *Btn_Maximize;
    QPushButton *Btn_Close;
};

// Shows the stored picture in TViewImage, modal; says so when it is gone or
// cannot be read.
void ViewPicture(const QString &path, QWidget *parent = nullptr);

// Whether the window fills the screen's work area: "Réduire" / "Agrandir".
void setSizeButtonHint(QToolButton *button, bool maximised);
