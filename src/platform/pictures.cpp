/*
 * Fits, resamples and turns pictures, producing Format_RGB888. FitPicture computes where a picture
 * lands in a box, and ResizePicture resamples using weights that samples precomputes per axis.
 * MakeThumbnail and LimitPictureSize combine the two. Their resampling goes through To24Bits, so
 * it always reads three bytes per pixel.
 */
#include "pictures.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One axis of the resampling: where each target column (or row) falls in
// the source, worked out once instead of for every pixel.
struct Sample {
    int index = 0;   // floor of the position
    double frac = 0; // position minus index
};

// Maps target index i to source position source × i / target − 0.5, clamped to the first and last
// pixel. frac is therefore nonzero only below the last index, so index + 1 stays inside. Source 4
// into target 2: i = 0 gives −0.5, clamped to 0; i = 1 gives 1.5, which is index 1 with frac 0.5.
std::vector<Sample> samples(int source, int target)
{
    std::vector<Sample> out(static_cast<size_t>(target));
    for (int i = 0; i < target; ++i) {
        const double f = std::clamp(double(source) * i / target - 0.5, 0.0, double(source - 1));
        const double whole = std::floor(f);
        out[static_cast<size_t>(i)] = {static_cast<int>(whole), f - whole};
    }
    return out;
}

} // namespace

QImage To24Bits(const QImage &picture)
{
    if (picture.isNull() || picture.format() == QImage::Format_RGB888)
        return picture;
    // Without alpha, Qt's conversion is enough. With alpha, painting over a white-filled image
    // blends the colours instead of dropping the alpha.
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    // As on a thumbnail: what is transparent shows white.
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

FittedPicture FitPicture(int boxWidth, int boxHeight, int width, int height)
{
    if (boxWidth <= 0 || boxHeight <= 0 || width <= 0 || height <= 0)
        return {};
    // Exact integer arithmetic: "the fraction dropped" of the true quotient,
    // so 3000 × 2000 into 150 gives 100, never 99.
    const auto scaled = [](qint64 a, qint64 b, qint64 c) { return std::max(1, static_cast<int>(a * b / c)); };
    const qint64 W = boxWidth, H = boxHeight;
    // A picture that fits is centred at its own size: 100 × 50 in a 150 × 150 box lands at 25, 50.
    if (width <= boxWidth && height <= boxHeight)
        return {(boxWidth - width) / 2, (boxHeight - height) / 2, width, height, false};
    // Which box side to try first depends on the picture's shape. If that fit overflows the other
    // side, the other fit is used.
    if (width <= height) {
        const int w1 = scaled(H, width, height);
        if (w1 <= boxWidth)
            return {(boxWidth - w1) / 2, 0, w1, boxHeight, true};
        const int h1 = scaled(W, height, width);
        return {0, (boxHeight - h1) / 2, boxWidth, h1, true};
    }
    // 3000 × 2000 into 150 × 150 tries h1 = 150 × 2000 / 3000 = 100, which fits, giving 150 × 100
    // at top 25.
    const int h1 = scaled(W, height, width);
    if (h1 <= boxHeight)
        return {0, (boxHeight - h1) / 2, boxWidth, h1, true};
    const int w1 = scaled(H, width, height);
    return {(boxWidth - w1) / 2, 0, w1, boxHeight, true};
}

QImage ResizePicture(const QImage &bitmap, int width, int height)
{
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return {};
    const QImage source = To24Bits(bitmap);
    QImage target(width, height, QImage::Format_RGB888);
    if (target.isNull())
        return {};
    const std::vector<Sample> xs = samples(source.width(), width);
    const std::vector<Sample> ys = samples(source.height(), height);

    for (int y = 0; y < height; ++y) {
        const Sample sy = ys[static_cast<size_t>(y)];
        const uchar *row0 = source.constScanLine(sy.index);
        // row1 is read only when the point lies between two source rows, which samples keeps below
        // the last row.
        const uchar *row1 = sy.frac != 0 ? source.constScanLine(sy.index + 1) : row0;
        uchar *out = target.scanLine(y);
        for (int x = 0; x < width; ++x, out += 3) {
            const Sample sx = xs[static_cast<size_t>(x)];
            const uchar *p00 = row0 + 3 * sx.index;
            // A point exactly on a source pixel is copied without weighting, which also keeps 1/0
            // out of the weights below.
            if (sx.frac == 0 && sy.frac == 0) {
                std::memcpy(out, p00, 3);
                continue;
            }
            const double dx = sx.frac, dy = sy.frac;
            const uchar *pixels[4] = {};
            double weights[4] = {};
            int n = 0;
            // Each weight is the inverse distance from the sample point to a neighbour: dx = 0.5
            // and dy = 0 give 2 and 2, the plain average. The later branches are reached with only
            // one fraction nonzero, so neither divides by zero.
            if (dx != 0 && dy != 0) {
                pixels[0] = p00;
                weights[0] = 1 / std::sqrt(dx * dx + dy * dy);
                pixels[1] = p00 + 3;
                weights[1] = 1 / std::sqrt((1 - dx) * (1 - dx) + dy * dy);
                pixels[2] = row1 + 3 * sx.index;
                weights[2] = 1 / std::sqrt(dx * dx + (1 - dy) * (1 - dy));
                pixels[3] = pixels[2] + 3;
                weights[3] = 1 / std::sqrt((1 - dx) * (1 - dx) + (1 - dy) * (1 - dy));
                n = 4;
            } else if (dy == 0) {
                pixels[0] = p00;
                weights[0] = 1 / dx;
                pixels[1] = p00 + 3;
                weights[1] = 1 / (1 - dx);
                n = 2;
            } else {
                pixels[0] = p00;
                weights[0] = 1 / dy;
                pixels[1] = row1 + 3 * sx.index;
                weights[1] = 1 / (1 - dy);
                n = 2;
            }
            double total = 0;
            for (int i = 0; i < n; ++i)
                total += weights[i];
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int i = 0; i < n; ++i)
                    sum += weights[i] * pixels[i][c];
                // The tiny margin keeps an even area even: 255 weighted and
                // divided back must stay 255, not 254.99999.
                out[c] = static_cast<uchar>(std::min(255.0, sum / total + 1e-9));
            }
        }
    }
    return target;
}

QImage RotatePicture(const QImage &bitmap, Turn turn)
{
    // Qt turns by exact quarter turns without resampling.
    return bitmap.transformed(QTransform().rotate(turn == Turn::Clockwise ? 90 : 270));
}

QImage MakeThumbnail(const QImage &picture, QSize box)
{
    // An empty box gives a null image.
    if (picture.isNull() || box.isEmpty())
        return {};
    const FittedPicture fit = FitPicture(box.width(), box.height(), picture.width(), picture.height());
    const QImage scaled = ResizePicture(picture, fit.width, fit.height);
    QImage thumbnail(box, QImage::Format_RGB888);
    if (scaled.isNull() || thumbnail.isNull())
        return {};
    thumbnail.fill(Qt::white);
    // The scaled rows are copied into place at fit.left, fit.top; both images are RGB888, three
    // bytes per pixel.
    for (int y = 0; y < scaled.height(); ++y)
        std::memcpy(thumbnail.scanLine(fit.top + y) + 3 * fit.left, scaled.constScanLine(y), size_t(3) * scaled.width());
    return thumbnail;
}

QImage LimitPictureSize(const QImage &picture, int maxSide)
{
    if (picture.isNull())
        return {};
    // A maxSide below 1 turns the limit off, leaving only the conversion to 24 bits.
    if (maxSide < 1 || (picture.width() <= maxSide && picture.height() <= maxSide))
        return To24Bits(picture);
    const FittedPicture fit = FitPicture(maxSide, maxSide, picture.width(), picture.height());
    return ResizePicture(picture, fit.width, fit.height);
}
