/*
 * Checks the scanner layer against SANE's test backend, which acts as the device. Each test writes
 * dll.conf and test.conf into one temporary folder, then calls scanner::sources, pickSource or
 * acquire. Acquired images are compared pixel for pixel with what scanimage returns for the same
 * settings, after readPnm brings its PNM output to the 8-bit formats acquire yields. Other tests
 * check the default area and resolution, progress reports, cancelling followed by a new scan, and
 * the French messages carried by scanner::Error.
 */
#include "platform/scanner.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// SANE's own test backend stands in for a scanner; its settings file
// (test.conf) says what it sends. SANE reads the folder of its settings once
// per process, so the folder is made once and the files rewritten per test.

namespace {

QString configFolder()
{
    // Static, so every call returns the same folder for the whole process, as SANE needs; the
    // folder is removed when the static is destroyed at exit.
    static QTemporaryDir folder;
    return folder.path();
}

void writeConfig(const QString &name, const QByteArray &content)
{
    QFile f(configFolder() + u'/' + name);
    // ASSERT_TRUE in a void helper only leaves this helper, so the failure is recorded and the
    // calling test keeps going.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A PNM file as scanimage writes it, brought to 8 bits per sample like ours.
QImage readPnm(const QByteArray &file)
{
    // Cursor shared with the token lambda, which skips blanks and whole '#' comment lines and then
    // returns the next run of non-blank bytes.
    qsizetype at = 0;
    const auto token = [&] {
        for (;;) {
            while (at < file.size() && std::isspace(static_cast<uchar>(file[at])))
                ++at;
            if (at < file.size() && file[at] == '#') {
                while (at < file.size() && file[at] != '\n')
                    ++at;
                continue;
            }
            break;
        }
        const qsizetype start = at;
        while (at < file.size() && !std::isspace(static_cast<uchar>(file[at])))
            ++at;
        return file.mid(start, at - start);
    };
    const QByteArray magic = token();
    const int width = token().toInt(), height = token().toInt();
    // A P4 bitmap header has no maximum value, so 1 is assumed and no token is read.
    const int maxval = magic == "P4" ? 1 : token().toInt();
    // Exactly one byte is skipped, because a sample byte can itself have the value of a blank and
    // must not be eaten.
    ++at; // the one blank before the samples
    const auto *data = reinterpret_cast<const uchar *>(file.constData()) + at;
    // Only that high byte is kept, so a 16-bit sample 0x1234 becomes 0x12.
    const int bytes = maxval > 255 ? 2 : 1; // big-endian: the first byte is the high one
    if (magic == "P4") {
        QImage image(width, height, QImage::Format_Grayscale8);
        // Bitmap rows are padded to whole bytes: a width of 10 gives 2 bytes per row.
        const int stride = (width + 7) / 8;
        // Pixel x is bit 7 - x % 8 of byte x / 8, most significant first; in PNM bitmaps a set bit
        // is black, so it becomes 0 and a clear bit becomes 255.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.scanLine(y)[x] = (data[y * stride + x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
        return image;
    }
    const int channels = magic == "P6" ? 3 : 1;
    QImage image(width, height, channels == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    // Sample i of row y starts at (y * width * channels + i) * bytes; for 16-bit colour 4 pixels
    // wide, row 1 sample 0 is at 12 * 2 = 24, the high byte.
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < width * channels; ++i)
            image.scanLine(y)[i] = data[(qsizetype(y) * width * channels + i) * bytes];
    return image;
}

// What SANE's own command-line front end gets from the same scanner.
QImage scanimage(const QString &mode, int resolution)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("scan.pnm"));
    QProcess p;
    // Same device test:0, mode and resolution as the acquire call being compared, over 200 mm by
    // 200 mm from the top-left corner.
    p.start(QStringLiteral("scanimage"),
            {QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--mode"), mode, QStringLiteral("--resolution"),
             QString::number(resolution), QStringLiteral("-l"), QStringLiteral("0"), QStringLiteral("-t"), QStringLiteral("0"),
             QStringLiteral("-x"), QStringLiteral("200"), QStringLiteral("-y"), QStringLiteral("200"),
             QStringLiteral("--format=pnm"), QStringLiteral("-o"), out});
    // After 60 s or a non-zero exit the failure is logged with scanimage's own error text and a
    // null image comes back, which the caller's isNull check turns into a failed test.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "scanimage: " << p.readAllStandardError().toStdString();
        return {};
    }
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? readPnm(f.readAll()) : QImage();
}

QString acquireError(const QString &source)
{
    try {
        // The image is thrown away; an empty result means nothing was thrown, including when
        // acquire returns no image.
        scanner::acquire(source, {scanner::Mode::Colour, 50});
    } catch (const scanner::Error &e) {
        return e.message();
    }
    return {};
}

// The test backend cancels its reader thread when a scan stops early; a
// thread stopped inside the C library can leave one of its locks held and
// hang the process. A reader that pauses between writes is stopped in its
// pause instead.
const QByteArray kSlowReader = "read-delay true\nread-delay-duration 2000\n";

class ScannerTest : public ::testing::Test
{
protected:
    // Set before any test of the suite touches SANE, since SANE reads its folder only once per
    // process.
    static void SetUpTestSuite() { qputenv("SANE_CONFIG_DIR", configFolder().toUtf8()); }
    // Every test starts with two devices, test:0 and test:1, unless it rewrites the settings
    // itself.
    void SetUp() override { backend("number_of_devices 2\n"); }
    // The test backend's settings, for every one of its devices.
    static void backend(const QByteArray &settings)
    {
        // Listing only the test backend in dll.conf keeps SANE from loading any other driver.
        writeConfig(QStringLiteral("dll.conf"), "test\n");
        writeConfig(QStringLiteral("test.conf"), settings);
    }
};

} // namespace

TEST_F(ScannerTest, ListsTheSources)
{
    const QList<scanner::Source> list = scanner::sources();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("test:0"));
    EXPECT_EQ(list[1].name, QStringLiteral("test:1"));
    EXPECT_EQ(list[0].label(), QStringLiteral("Noname frontend-tester"));

    // No driver at all: no source, and a scan says why.
    writeConfig(QStringLiteral("dll.conf"), "");
    EXPECT_TRUE(scanner::sources().isEmpty());
    // An empty source name with no driver left must fail with a message saying there is no
    // scanner.
    EXPECT_TRUE(acquireError({}).contains(QStringLiteral("Aucun scanner")));
}

TEST(PickSource, FollowsTheSettingsOrTakesTheFirst)
{
    const QList<scanner::Source> list = {
        {QStringLiteral("test:0"), QStringLiteral("Noname"), QStringLiteral("frontend-tester"), {}},
        {QStringLiteral("genesys:libusb:001:005"), QStringLiteral("Canon"), QStringLiteral("LiDE 220"), {}},
    };
    const struct {
        const char *configured;
        qsizetype expected;
    } cases[] = {
        {"", 0}, {"GENESYS:libusb:001:005", 1}, {"canon lide 220", 1}, {"genesys:libusb:001:009", 0}, // plugged elsewhere since
    };
    // An empty setting takes entry 0; the device name matches without regard to case; vendor and
    // model together match the same way; a name not in the list falls back to entry 0; an empty
    // list gives -1.
    for (const auto &c : cases)
        EXPECT_EQ(scanner::pickSource(list, QString::fromUtf8(c.configured)), c.expected) << c.configured;
    EXPECT_EQ(scanner::pickSource({}, QStringLiteral("test:0")), -1);
}

TEST_F(ScannerTest, AcquiresWhatTheScannerSends)
{
    struct Case {
        const char *name;
        QByteArray settings;
        scanner::Mode mode;
        const char *sameAs; // scanimage's mode
    };
    // Each case takes one path through acquire: colour or grey, 8 or 16 bits reduced to their high
    // byte, a 1-bit grid read as grey, the three passes of a three-pass scanner, a hand scanner,
    // and reads limited to 997 bytes so lines arrive in uneven pieces.
    const Case cases[] = {
        {"colour", "test-picture \"Color pattern\"\n", scanner::Mode::Colour, "Color"},
        {"grey", "test-picture \"Color pattern\"\n", scanner::Mode::Grey, "Gray"},
        {"grey 16 bits", "depth 16\ntest-picture \"Color pattern\"\n", scanner::Mode::Grey, "Gray"},
        {"colour 16 bits", "depth 16\ntest-picture \"Color pattern\"\n", scanner::Mode::Colour, "Color"},
        {"line art", "mode Gray\ndepth 1\ntest-picture \"Grid\"\n", scanner::Mode::LineArt, "Gray"},
        {"three passes", "three-pass true\nthree-pass-order GBR\ntest-picture \"Color pattern\"\n", scanner::Mode::Colour,
         "Color"},
        {"hand scanner", "hand-scanner true\ntest-picture \"Color pattern\"\n", scanner::Mode::Colour, "Color"},
        {"small reads", "read-limit true\nread-limit-size 997\ntest-picture \"Grid\"\n", scanner::Mode::Colour, "Color"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces SetUp's two devices with one, so test:0 carries these settings for both acquire
        // and scanimage.
        backend("number_of_devices 1\n" + c.settings);
        const std::optional<QImage> scanned = scanner::acquire(QStringLiteral("test:0"), {c.mode, 50});
        ASSERT_TRUE(scanned.has_value());
        const QImage expected = scanimage(QString::fromLatin1(c.sameAs), 50);
        ASSERT_FALSE(expected.isNull());
        // Only Colour yields RGB888; Grey and LineArt both yield Grayscale8.
        EXPECT_EQ(scanned->format(), c.mode == scanner::Mode::Colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
        EXPECT_EQ(scanned->size(), expected.size());
        EXPECT_EQ(*scanned, expected);
    }
}

TEST_F(ScannerTest, ColourLineArtLightsItsChannels)
{
    for (const auto &[picture, colour] :
         {std::pair{"Solid black", qRgb(0, 0, 0)}, std::pair{"Solid white", qRgb(255, 255, 255)}}) {
        // A 1-bit picture scanned in Colour must still give a full black or full white pixel in
        // each of its three channels, so both corners are checked for each picture.
        backend("number_of_devices 1\ndepth 1\ntest-picture \"" + QByteArray(picture) + "\"\n");
        // An empty source name takes the first device.
        const std::optional<QImage> scanned = scanner::acquire({}, {scanner::Mode::Colour, 30});
        ASSERT_TRUE(scanned.has_value());
        EXPECT_EQ(scanned->pixel(0, 0), colour) << picture;
        EXPECT_EQ(scanned->pixel(scanned->width() - 1, scanned->height() - 1), colour) << picture;
    }
}

TEST_F(ScannerTest, DefaultsScanTheWholeAreaInColourAt150Dpi)
{
    backend("number_of_devices 1\ntest-picture \"Color pattern\"\n");
    QList<QPair<qint64, qint64>> reports;
    // Default options; returning true lets the scan go on.
    const std::optional<QImage> scanned = scanner::acquire(QStringLiteral("test:0"), {}, [&](qint64 done, qint64 total) {
        reports.append({done, total});
        return true;
    });
    ASSERT_TRUE(scanned.has_value());
    EXPECT_EQ(scanned->format(), QImage::Format_RGB888);
    // 200 mm, the test scanner's whole width and height, at 150 dpi.
    EXPECT_NEAR(scanned->width(), 1181, 1);
    EXPECT_NEAR(scanned->height(), 1181, 1);
    ASSERT_FALSE(reports.isEmpty());
    // Each report must add bytes; the last must reach its total, which cannot be below 3 bytes per
    // pixel in colour.
    for (qsizetype i = 1; i < reports.size(); ++i)
        EXPECT_GT(reports[i].first, reports[i - 1].first);
    EXPECT_EQ(reports.last().first, reports.last().second);
    EXPECT_GE(reports.last().second, qint64(3) * scanned->width() * scanned->height());
}

TEST_F(ScannerTest, ScanningCanBeCancelledAndStartedAgain)
{
    // Reads of at most 4096 bytes give many progress calls before the end; the slow reader lets
    // the early stop land in a pause.
    backend("number_of_devices 1\nread-limit true\nread-limit-size 4096\n" + kSlowReader);
    int calls = 0;
    const std::optional<QImage> cancelled =
        scanner::acquire({}, {scanner::Mode::Colour, 100}, [&](qint64, qint64) { return ++calls < 3; });
    EXPECT_FALSE(cancelled.has_value());
    EXPECT_EQ(calls, 3);
    // A scan right after the cancel must work, so cancelling left the device usable.
    const std::optional<QImage> again = scanner::acquire({}, {scanner::Mode::Colour, 50});
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->isNull());
}

TEST_F(ScannerTest, ScannerTroublesAreToldInFrench)
{
    const struct {
        const char *status;
        const char *says;
    } cases[] = {
        {"SANE_STATUS_JAMMED", "le papier est coincé"},
        {"SANE_STATUS_COVER_OPEN", "le capot du scanner est ouvert"},
        {"SANE_STATUS_IO_ERROR", "vérifiez qu'il est branché"},
    };
    for (const auto &c : cases) {
        // read-status-code makes the backend report that status while reading; the message must
        // name the device and say in French what went wrong.
        backend("number_of_devices 1\nread-status-code \"" + QByteArray(c.status) + "\"\n" + kSlowReader);
        const QString error = acquireError(QStringLiteral("test:0"));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.status << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("test:0"))) << error.toStdString();
    }
}
