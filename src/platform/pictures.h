#pragma once
#include <QImage>
#include <QSize>

// The picture library under documents and thumbnails: fitting into a box,
// resampling, quarter turns. Pictures come out 24 bits per pixel
// (QImage::Format_RGB888).

// Where a picture of width × height lands in a box: its place, its size, and
// whether it had to be made smaller. A picture that fits is never enlarged.
struct FittedPicture {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool reduced = false;

    QSize size() const { return {width, height}; }
};

// A square picture larger than the box follows the box's shorter side, like
// any other picture, so it keeps its shape in a box that is not square.
FittedPicture FitPicture(int boxWidth, int boxHeight, int width, int height);

// Resampled to width × height by inverse-distance weighting of the nearest
// source pixels. Also applied at the picture's own size, which shifts it by
// half a pixel and softens it slightly, as thumbnails always have been.
QImage ResizePicture(const QImage &bitmap, int width, int height);

enum class Turn { Clockwise = 90, Anticlockwise = 270 };
QImage RotatePicture(const QImage &bitmap, Turn turn);

// The box-sized thumbnail: the picture fitted and resampled, centred on
// white; a picture smaller than the box keeps its size.
QImage MakeThumbnail(const QImage &picture, QSize box);

// The picture at 24 bits per pixel, transparent parts made white.
QImage To24Bits(const QImage &picture);

// A picture stored from a file that is not a JPEG: made 24-bit and, when
// wider or taller than maxSide, resampled to fit a maxSide × maxSide box.
QImage LimitPictureSize(const QImage &picture, int maxSide);
