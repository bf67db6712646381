// tonnel-bench-pictures: what storing a camera picture costs.
//
//   tonnel-bench-pictures [--runs N] [--keep DIR]
//
// Makes a 4000 × 3000 photograph-like JPEG, then measures, one JSON object per
// line (name, n, ms as the median of N runs, baseline_ms and ratio):
//   decode_thumbnail  decoding it for a 150 × 150 box (reduced scale),
//                     against decoding it whole;
//   store_picture     what storing it as a wine's picture costs: the copy of
//                     the file and its two thumbnails (150 × 150 and 65 × 65,
//                     each decoded from the file at a reduced scale still at
//                     least twice the box, and encoded as a bitmap), through
//                     the store's own functions, against the same with whole
//                     decodes; the goal is 100 ms;
//   store_bitmap      storing a 4000 × 3000 picture that is not a JPEG: the
//                     JPEG written at quality 100 and the two thumbnails.
// --keep DIR leaves the picture and its thumbnails there to look at.
#include "platform/pictures.h"
#include "cellar/picturestore.h"
#include "platform/jpeg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void printResult(const char *name, int n, double ms, double baseline)
{
    std::printf("{\"name\":\"%s\",\"n\":%d,\"ms\":%.3f,\"baseline_ms\":%.3f,\"ratio\":%.3f}\n", name, n, ms, baseline,
                ms / baseline);
    std::fflush(stdout);
}

// Smooth shades, a few shapes and sensor-like grain: compresses as a camera
// picture does (a few megabytes at quality 90).
QImage photograph(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(random.bounded(13)) - 6;
            const bool bottle = (x - width / 2) * (x - width / 2) < (width / 10) * (width / 10) && y > height / 5;
            const int r = bottle ? 90 + y * 40 / height : 200 - y * 120 / height;
            const int g = bottle ? 20 + x * 30 / width : 170 - x * 60 / width;
            const int b = bottle ? 40 : 120 + (x + y) * 60 / (width + height);
            row[3 * x] = static_cast<uchar>(std::clamp(r + grain, 0, 255));
            row[3 * x + 1] = static_cast<uchar>(std::clamp(g + grain, 0, 255));
            row[3 * x + 2] = static_cast<uchar>(std::clamp(b + grain, 0, 255));
        }
    }
    return image;
}

// A thumbnail as the database column takes it: a 24-bit bitmap.
QByteArray bitmap(const QImage &thumbnail)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    thumbnail.save(&buffer, "BMP");
    return bytes;
}

QImage decoded(const QString &path, QSize box)
{
    QImage image;
    QString error;
    if (!ReadJpeg(path, image, &error, box))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt > 0 && runsAt + 1 < args.size() ? std::max(1, args[runsAt + 1].toInt()) : 15;
    const qsizetype keepAt = args.indexOf(QStringLiteral("--keep"));
    const QTemporaryDir temporary;
    const QString folder = keepAt > 0 && keepAt + 1 < args.size() ? args[keepAt + 1] : temporary.path();
    QDir().mkpath(folder);

    const QString source = folder + QStringLiteral("/camera.jpg");
    const QString target = folder + QStringLiteral("/Wine1.jpg");
    const QImage picture = photograph(4000, 3000);
    try {
        WriteJpeg(picture, source, 90);
    } catch (const jpeg::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    const QSize big(150, 150), small(65, 65);

    const double whole = median(runs, [&] { decoded(source, {}); });
    printResult("decode_thumbnail", runs, median(runs, [&] { decoded(source, big); }), whole);

    // What the wine editor's store runs, without the row's two updates.
    const auto store = [&] {
        pictures::bitmapBytes(pictures::thumbnailOf(source, big));
        pictures::writePictureFile(source, target, {});
        pictures::bitmapBytes(pictures::thumbnailOf(source, small));
    };
    const auto naive = [&] {
        QFile::remove(target);
        QFile::copy(source, target);
        bitmap(MakeThumbnail(decoded(source, {}), big));
        bitmap(MakeThumbnail(decoded(source, {}), small));
    };
    printResult("store_picture", runs, median(runs, store), median(runs, naive));

    const double writeOnly = median(runs, [&] { WriteJpeg(picture, target, 100); });
    printResult("store_bitmap", runs,
                median(runs,
                       [&] {
                           WriteJpeg(LimitPictureSize(picture, 5000), target, 100);
                           bitmap(MakeThumbnail(picture, big));
                           bitmap(MakeThumbnail(picture, small));
                       }),
                writeOnly);

    if (keepAt > 0) {
        MakeThumbnail(decoded(source, big), big).save(folder + QStringLiteral("/thumbnail150.png"));
        MakeThumbnail(decoded(source, small), small).save(folder + QStringLiteral("/thumbnail65.png"));
    }
    return 0;
}
