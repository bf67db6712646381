/*
 * Tests the picture helpers by their results. FitPicture's placement arithmetic is checked against
 * a table of boxes and picture sizes. ResizePicture is checked against computed pixel values and
 * against uniform colours in three input formats. RotatePicture is checked against the index
 * mapping of a quarter turn, MakeThumbnail against where a coloured picture lands on a white
 * square, and LimitPictureSize against its largest-side rule. Every helper is expected to hand
 * back Format_RGB888, whatever format it receives, and `filled` builds the uniform inputs most
 * cases use.
 */
#include "platform/pictures.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

// Builds a picture of one colour. The default is RGB888, the format the helpers return, so only
// callers passing another format exercise a conversion.
QImage filled(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB888)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// One row of the FitPicture table: the box, the picture's own size, and the expected placement,
// including whether the picture had to shrink.
struct FitCase {
    int boxWidth, boxHeight, width, height;
    FittedPicture expected;
};

} // namespace

TEST(FitPicture, PlacesThePictureInItsBox)
{
    // Worked rows: 3000×2000 scaled to 150 wide becomes 150×100, and (150 − 100) / 2 = 25 puts it
    // 25 down. A 100×50 picture already fits, so it keeps its size, is centred at (25, 50) and is
    // not reduced. In a 65 box, 2000 × 65 / 3000 ≈ 43.3 gives 43, and (65 − 43) / 2 = 11. The
    // sliver keeps a height of 1 at (150 − 1) / 2 = 74. A zero picture or box side expects a
    // value-initialised FittedPicture.
    const FitCase cases[] = {
        // wider than tall, taller than wide, smaller than the box
        {150, 150, 3000, 2000, {0, 25, 150, 100, true}},
        {150, 150, 2000, 3000, {25, 0, 100, 150, true}},
        {150, 150, 100, 50, {25, 50, 100, 50, false}},
        {400, 200, 800, 400, {0, 0, 400, 200, true}},
        // the largest stored picture
        {5000, 5000, 8000, 6000, {0, 625, 5000, 3750, true}},
        {65, 65, 3000, 2000, {0, 11, 65, 43, true}},
        // a tall picture in a flat box, a wide one in a narrow box
        {100, 1000, 200, 300, {0, 425, 100, 150, true}},
        {1000, 100, 300, 200, {425, 0, 150, 100, true}},
        // squares: in a square box, and in one that is not (larger in one
        // direction only, or in both) they keep their shape
        {150, 150, 300, 300, {0, 0, 150, 150, true}},
        {400, 200, 300, 300, {100, 0, 200, 200, true}},
        {400, 200, 500, 500, {100, 0, 200, 200, true}},
        {200, 400, 500, 500, {0, 100, 200, 200, true}},
        {150, 150, 150, 150, {0, 0, 150, 150, false}},
        // a sliver never vanishes
        {150, 150, 10000, 1, {0, 74, 150, 1, true}},
        // nothing to place
        {150, 150, 0, 10, {}},
        {0, 150, 10, 10, {}},
    };
    for (const FitCase &c : cases) {
        const FittedPicture f = FitPicture(c.boxWidth, c.boxHeight, c.width, c.height);
        // All cases share the same checks, so the trace names the failing size and box in each
        // message.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight);
        EXPECT_EQ(f.left, c.expected.left);
        EXPECT_EQ(f.top, c.expected.top);
        EXPECT_EQ(f.width, c.expected.width);
        EXPECT_EQ(f.height, c.expected.height);
        EXPECT_EQ(f.reduced, c.expected.reduced);
    }
}

TEST(ResizePicture, WeighsTheNearestPixelsByTheirDistance)
{
    QImage square(2, 2, QImage::Format_RGB888);
    square.setPixel(0, 0, qRgb(0, 0, 0));
    square.setPixel(1, 0, qRgb(100, 100, 100));
    square.setPixel(0, 1, qRgb(200, 200, 200));
    square.setPixel(1, 1, qRgb(250, 250, 250));
    // Enlarging 2×2 to 3×3 makes most target pixels fall between source pixels, so the expected
    // values test the weighting rather than a copy.
    const QImage bigger = ResizePicture(square, 3, 3);
    ASSERT_EQ(bigger.size(), QSize(3, 3));
    EXPECT_EQ(bigger.format(), QImage::Format_RGB888);
    // (0, 0) falls on a source pixel; (0, 1) between two rows; (1, 1) and
    // (2, 1) between four pixels.
    EXPECT_EQ(bigger.pixel(0, 0), qRgb(0, 0, 0));
    // Only red is compared: every source pixel is grey, so all three channels should carry the
    // same value.
    EXPECT_EQ(qRed(bigger.pixel(0, 1)), 33);
    EXPECT_EQ(qRed(bigger.pixel(1, 1)), 75);
    EXPECT_EQ(qRed(bigger.pixel(2, 1)), 119);

    // At its own size a picture moves by half a pixel: the second pixel of a
    // row becomes the mean of both.
    QImage pair(2, 1, QImage::Format_RGB888);
    pair.setPixel(0, 0, qRgb(10, 20, 30));
    pair.setPixel(1, 0, qRgb(110, 120, 130));
    // Even at the same size the picture is resampled. The first pixel stays as it is, and the
    // second is the mean of both: (10 + 110) / 2 = 60, and likewise 70 and 80.
    const QImage same = ResizePicture(pair, 2, 1);
    EXPECT_EQ(same.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(same.pixel(1, 0), qRgb(60, 70, 80));
}

// A uniform picture must come out exactly the same at any size and from any format, so the
// interpolation may not drift through rounding. The sizes include odd ratios, a 1-pixel-high strip
// and an enlargement.
TEST(ResizePicture, KeepsAnEvenColourExactInEveryFormat)
{
    const QColor colours[] = {Qt::white, QColor(7, 130, 201)};
    // ARGB32 is filled with opaque colours here, so no blending should change the result.
    const QImage::Format formats[] = {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32};
    const QSize sizes[] = {{3, 3}, {150, 100}, {7, 311}, {1000, 1}};
    for (const QColor &colour : colours) {
        for (const QImage::Format format : formats) {
            for (const QSize size : sizes) {
                const QImage out = ResizePicture(filled(97, 61, colour, format), size.width(), size.height());
                ASSERT_EQ(out.size(), size);
                ASSERT_EQ(out.format(), QImage::Format_RGB888);
                // Only every fifth pixel is checked, which keeps the loop short on the 150×100 and
                // 1000×1 outputs.
                for (int y = 0; y < out.height(); y += 5)
                    for (int x = 0; x < out.width(); x += 5)
                        ASSERT_EQ(out.pixel(x, y), colour.rgb())
                            << x << "," << y << " of " << size.width() << "x" << size.height();
            }
        }
    }
    // A null picture, or a zero target side, yields a null image instead of a picture.
    EXPECT_TRUE(ResizePicture(QImage(), 10, 10).isNull());
    EXPECT_TRUE(ResizePicture(filled(5, 5, Qt::red), 0, 10).isNull());
}

// Each pixel stores its own column in red and its row in green, so a misplaced pixel shows where
// it came from.
TEST(RotatePicture, TurnsAQuarterEachWay)
{
    QImage picture(3, 2, QImage::Format_RGB888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgb(x * 50, y * 50, 7));
    const QImage right = RotatePicture(picture, Turn::Clockwise);
    const QImage left = RotatePicture(picture, Turn::Anticlockwise);
    ASSERT_EQ(right.size(), QSize(2, 3));
    ASSERT_EQ(left.size(), QSize(2, 3));
    EXPECT_EQ(right.format(), QImage::Format_RGB888);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Clockwise, target (x, y) takes source (y, 1 − x): the source's bottom-left corner
            // (0, 1) becomes the top-left. Anticlockwise, it takes (2 − y, x).
            EXPECT_EQ(right.pixel(x, y), picture.pixel(y, 2 - 1 - x)) << x << "," << y;
            EXPECT_EQ(left.pixel(x, y), picture.pixel(3 - 1 - y, x)) << x << "," << y;
        }
    }
    // Turning back the other way must restore the original exactly, pixels and format included.
    EXPECT_EQ(RotatePicture(right, Turn::Anticlockwise), picture);
}

TEST(MakeThumbnail, CentresThePictureOnWhite)
{
    // Smaller than the box: kept at its size, in the middle.
    const QImage small = MakeThumbnail(filled(100, 50, Qt::red), {150, 150});
    ASSERT_EQ(small.size(), QSize(150, 150));
    EXPECT_EQ(small.format(), QImage::Format_RGB888);
    const auto red = QColor(Qt::red).rgb(), white = QColor(Qt::white).rgb();
    EXPECT_EQ(small.pixel(24, 75), white);
    EXPECT_EQ(small.pixel(25, 50), red);
    EXPECT_EQ(small.pixel(124, 99), red);
    EXPECT_EQ(small.pixel(125, 75), white);
    EXPECT_EQ(small.pixel(75, 49), white);
    EXPECT_EQ(small.pixel(75, 100), white);

    // Larger: made smaller to 150 × 100, white bands above and below.
    const QImage large = MakeThumbnail(filled(3000, 2000, Qt::blue), {150, 150});
    ASSERT_EQ(large.size(), QSize(150, 150));
    for (int x : {0, 75, 149}) {
        EXPECT_EQ(large.pixel(x, 24), white);
        EXPECT_EQ(large.pixel(x, 25), QColor(Qt::blue).rgb());
        EXPECT_EQ(large.pixel(x, 124), QColor(Qt::blue).rgb());
        EXPECT_EQ(large.pixel(x, 125), white);
    }

    // Transparent parts show white, not black.
    const QImage clear = MakeThumbnail(filled(40, 40, Qt::transparent, QImage::Format_ARGB32), {65, 65});
    EXPECT_EQ(clear.pixel(32, 32), white);
    // A null picture gives a null thumbnail rather than an empty white square.
    EXPECT_TRUE(MakeThumbnail(QImage(), {65, 65}).isNull());
}

TEST(LimitPictureSize, ShrinksOnlyWhatExceedsTheLargestSide)
{
    // An 8000 × 6000 bitmap is stored at 5000 × 3750.
    const QImage stored = LimitPictureSize(filled(8000, 6000, QColor(40, 90, 160), QImage::Format_Grayscale8), 5000);
    EXPECT_EQ(stored.size(), QSize(5000, 3750));
    EXPECT_EQ(stored.format(), QImage::Format_RGB888);
    // Here height is the larger side: 80 → 50, and 30 × 50 / 80 = 18.75 gives 18.
    EXPECT_EQ(LimitPictureSize(filled(30, 80, Qt::green), 50).size(), QSize(18, 50));

    // A picture already within the limit keeps its size, but it is still converted to RGB888 with
    // its colour unchanged.
    const QImage kept = LimitPictureSize(filled(640, 480, Qt::green, QImage::Format_RGB32), 5000);
    EXPECT_EQ(kept.size(), QSize(640, 480));
    EXPECT_EQ(kept.format(), QImage::Format_RGB888);
    EXPECT_EQ(kept.pixel(0, 0), QColor(Qt::green).rgb());
}
