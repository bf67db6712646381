/*
 * Tests for storing a wine's picture. StorePicture writes the picture file at the wine's image
 * path and a boxed BMP thumbnail into one column, and StoreThumbnail writes a smaller one into
 * another. The fixture opens wine 2 of the sample dossier in edit mode before each test, so stores
 * run on a row with pending edits. The cases check that JPEG files are copied byte for byte, other
 * formats are re-encoded and size-limited, and bad files raise pictures::Error with a French
 * message while leaving the file, both columns and the pending row untouched. They also cover
 * deletion and "save as", with the file dialog scripted through prompt::setNextFileName and
 * recorded in prompt::asked.
 */
#include "cellar/picturestore.h"
#include "platform/jpeg.h"
#include "platform/prompt.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace {

// Wine 2 of the sample dossier.
constexpr qint64 kWine = 2;

// One flat colour, so the expected colour of any pixel in a thumbnail or stored file is known in
// advance.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}


} // namespace

class PictureStoreTest : public CellarTest
{
protected:
    void SetUp() override
    {
        CellarTest::SetUp();
        // The filter leaves wine 2 as the only row, so it is the current row that StorePicture and
        // StoreThumbnail act on.
        data().Wine.setFilterLine(QStringLiteral("WHERE Id=%1").arg(kWine));
        data().Wine.open();
        // Edit mode lets a test set a value before storing and then check whether that pending
        // value was posted with the picture.
        data().Wine.edit();
    }
    QString file(const QString &name) const { return m_dir.path() + u'/' + name; }
    QString target() const { return data().wineImagePath(kWine); }
    QByteArray column(const char *name)
    {
        // Read back with SQL rather than from the dataset, so the check sees what actually reached
        // the database.
        return scalar(QStringLiteral("SELECT %1 FROM WINE WHERE Id=%2").arg(QLatin1String(name)).arg(kWine)).toByteArray();
    }
    // The wine's picture as the editor stores it.
    void store(const QString &source, const pictures::StoreSettings &settings = {})
    {
        // The large thumbnail is stored together with the file in a 150 × 150 box; the small one
        // is stored separately from the same source in a 65 × 65 box.
        pictures::StorePicture(data().Wine, {150, 150}, QStringLiteral("ImgMini1"), target(), source, settings);
        pictures::StoreThumbnail(data().Wine, QStringLiteral("ImgMini2"), source, {65, 65});
    }
    TDataModule1 &data() const { return *m_data; }
};

TEST(FileNameSafe, ReplacesWhatNoFileNameMayHold)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Château Margaux 1990", "Château Margaux 1990"},
        {"1/2 bouteille: rouge", "1_2 bouteille_ rouge"},
        {R"(a\b*c?d"e<f>g|h)", "a_b_c_d_e_f_g_h"},
        {"", ""},
    };
    for (auto [text, safe] : cases)
        EXPECT_EQ(pictures::fileNameSafe(QString::fromUtf8(text)), QString::fromUtf8(safe)) << text;
}

TEST_F(PictureStoreTest, AJpegIsCopiedAsItIsWithBothThumbnailsPosted)
{
    const QString source = file(QStringLiteral("Étiquette.JPEG"));
    WriteJpeg(filled(600, 400, Qt::darkRed), source, 80);
    data().Wine.setValue(QStringLiteral("Title"), QStringLiteral("Typed before the picture"));

    store(source);

    // A JPEG source is copied unchanged, including its uppercase .JPEG extension, which still
    // counts as JPEG.
    EXPECT_EQ(readFile(target()), readFile(source));
    struct Expected {
        const char *column;
        QSize box;
    };
    // Both thumbnails must be BMP data ("BM" magic), exactly the size of their box, and 24 bits
    // per pixel.
    for (const Expected &e : {Expected{"ImgMini1", {150, 150}}, Expected{"ImgMini2", {65, 65}}}) {
        const QByteArray stored = column(e.column);
        EXPECT_TRUE(stored.startsWith("BM")) << e.column;
        const QImage thumbnail = QImage::fromData(stored, "BMP");
        EXPECT_EQ(thumbnail.size(), e.box) << e.column;
        // Offset 28 is the bit-count field: the 14-byte file header plus 14 bytes into the info
        // header.
        EXPECT_EQ(qFromLittleEndian<quint16>(stored.constData() + 28), 24) << e.column; // bits per pixel
        // Wider than tall: white bands above and below, the picture in the middle.
        EXPECT_EQ(thumbnail.pixelColor(e.box.width() / 2, 1), QColor(Qt::white)) << e.column;
        // The 600 × 400 source is wider than its square box, so row 1 lies in the white band and
        // the centre is dark red, with green under 40.
        EXPECT_LT(thumbnail.pixelColor(e.box.width() / 2, e.box.height() / 2).green(), 40) << e.column;
    }
    // Pending edits went with the picture; the row is still the current one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Title FROM WINE WHERE Id=2")).toString(), QStringLiteral("Typed before the picture"));
    // Storing must not move the dataset off wine 2.
    EXPECT_EQ(data().Wine.integer(QStringLiteral("Id")), kWine);
}

TEST_F(PictureStoreTest, APictureSmallerThanItsBoxIsCentredOnWhite)
{
    const QString source = file(QStringLiteral("small.png"));
    ASSERT_TRUE(filled(100, 50, Qt::blue).save(source));
    store(source);
    // QImage::fromData detects the format itself here, since only the size and pixels matter.
    const QImage thumbnail = QImage::fromData(column("ImgMini1"));
    ASSERT_EQ(thumbnail.size(), QSize(150, 150));
    // Not enlarged: 100 × 50 from (25, 50).
    EXPECT_EQ(thumbnail.pixelColor(20, 75), QColor(Qt::white));
    EXPECT_EQ(thumbnail.pixelColor(130, 75), QColor(Qt::white));
    EXPECT_EQ(thumbnail.pixelColor(75, 45), QColor(Qt::white));
    EXPECT_EQ(thumbnail.pixelColor(75, 105), QColor(Qt::white));
    EXPECT_GT(thumbnail.pixelColor(75, 75).blue(), 200);
    EXPECT_LT(thumbnail.pixelColor(75, 75).red(), 40);
    // Any picture that is not a JPEG is written as one.
    QImageReader written(target());
    EXPECT_EQ(written.format(), QByteArray("jpeg"));
    EXPECT_EQ(written.size(), QSize(100, 50));
}

TEST_F(PictureStoreTest, LargePicturesAreLimitedUnlessTheyAreJpegFiles)
{
    // 8000 × 6000 that is not a JPEG: stored at 5000 × 3750.
    const QString bitmap = file(QStringLiteral("big.png"));
    // The longer side is cut to the 5000 given first in the settings and the other side keeps the
    // ratio: 6000 × 5000 / 8000 = 3750.
    ASSERT_TRUE(filled(8000, 6000, Qt::darkGreen).save(bitmap));
    store(bitmap, {5000, 90});
    EXPECT_EQ(QImageReader(target()).size(), QSize(5000, 3750));

    // The same size as a JPEG file: copied unchanged.
    const QString camera = file(QStringLiteral("big.jpg"));
    WriteJpeg(filled(8000, 6000, Qt::darkGreen), camera, 60);
    // A JPEG over the limit is still copied as it is, but its thumbnail is made normally.
    store(camera, {5000, 90});
    EXPECT_EQ(readFile(target()), readFile(camera));
    EXPECT_EQ(QImage::fromData(column("ImgMini2")).size(), QSize(65, 65));
}

TEST_F(PictureStoreTest, ABadPictureIsSaidInFrenchAndChangesNothing)
{
    const QString good = file(QStringLiteral("good.jpg"));
    WriteJpeg(filled(300, 200, Qt::red), good, 90);
    // A good picture is stored first; every bad case must leave exactly these bytes, both columns
    // and the title as they are.
    store(good);
    const QByteArray picture = readFile(target());
    const QByteArray mini1 = column("ImgMini1"), mini2 = column("ImgMini2");
    const QString title = scalar(QStringLiteral("SELECT Title FROM WINE WHERE Id=2")).toString();

    QByteArray huge = picture; // the header claims 30000 × 20000
    // sofHeightOffset locates the frame header's height field. Height and then width follow as
    // big-endian 16-bit values, giving 20000 tall and 30000 wide.
    const qsizetype at = sofHeightOffset(huge);
    ASSERT_GT(at, 0);
    qToBigEndian(quint16(20000), huge.data() + at);
    qToBigEndian(quint16(30000), huge.data() + at + 2);
    // A genuine 10 × 10 PNG, used both under a .jpg name and cut in half.
    QByteArray png;
    {
        const QString path = file(QStringLiteral("real.png"));
        filled(10, 10, Qt::blue).save(path);
        png = readFile(path);
    }
    struct Case {
        const char *name;
        QByteArray content;
        const char *says;
    };
    // Each case is a file name, its content, and a word the error message must contain.
    const Case cases[] = {
        {"empty.jpg", QByteArray(""), "vide"},
        {"half.jpg", picture.left(picture.size() / 2), "tronquée"},
        {"huge.jpg", huge, "trop grande"},
        {"png-named.jpg", png, "JPEG"},
        {"empty.bmp", QByteArray(""), "lisible"},
        {"notes.bmp", QByteArray("pas une image"), "lisible"},
        {"half.png", png.left(png.size() / 2), "image"},
    };
    // The row is edited again with a new title, to prove a refused picture does not post pending
    // edits.
    data().Wine.edit();
    data().Wine.setValue(QStringLiteral("Title"), QStringLiteral("Not posted"));
    for (const Case &c : cases) {
        const QString path = file(QString::fromLatin1(c.name));
        writeFile(path, c.content);
        // Caught per case rather than with EXPECT_THROW, so the message can be checked and every
        // case still runs.
        try {
            store(path);
            ADD_FAILURE() << c.name << " was stored";
        } catch (const pictures::Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.name << ": " << e.message().toStdString();
        }
        EXPECT_EQ(readFile(target()), picture) << c.name;
        EXPECT_EQ(column("ImgMini1"), mini1) << c.name;
        EXPECT_EQ(column("ImgMini2"), mini2) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT Title FROM WINE WHERE Id=2")).toString(), title) << c.name;
    }
    // A huge picture that is not a JPEG is refused on its header.
    const QString wide = file(QStringLiteral("wide.bmp"));
    QImage(16, 16, QImage::Format_RGB888).save(wide);
    QByteArray bmp = readFile(wide);
    // BMP width is a little-endian int32 at offset 18 and height at 22; rewriting them to 40000 ×
    // 30000 leaves the pixel data of a 16 × 16 image, so only the header can cause the refusal.
    qToLittleEndian(qint32(40000), bmp.data() + 18);
    qToLittleEndian(qint32(30000), bmp.data() + 22);
    writeFile(wide, bmp);
    EXPECT_THROW(store(wide), pictures::Error);
    EXPECT_EQ(readFile(target()), picture);
}

// A row the database refuses keeps its picture file with its thumbnail.
TEST_F(PictureStoreTest, ARefusedRowKeepsTheOldPicture)
{
    const QString first = file(QStringLiteral("first.jpg")), second = file(QStringLiteral("second.jpg"));
    WriteJpeg(filled(300, 200, Qt::red), first, 90);
    WriteJpeg(filled(200, 300, Qt::green), second, 90);
    store(first);
    const QByteArray picture = readFile(target());
    const QByteArray mini1 = column("ImgMini1");

    // query_only makes SQLite refuse writes, so posting the row fails after the new picture has
    // been read.
    db().exec(QStringLiteral("PRAGMA query_only=ON"));
    EXPECT_ANY_THROW(pictures::StorePicture(data().Wine, {150, 150}, QStringLiteral("ImgMini1"), target(), second, {}));
    db().exec(QStringLiteral("PRAGMA query_only=OFF"));

    EXPECT_EQ(readFile(target()), picture);
    EXPECT_EQ(column("ImgMini1"), mini1);
    // No file named target + ".new" may be left next to the stored picture.
    EXPECT_FALSE(QFile::exists(target() + QStringLiteral(".new")));
}

TEST_F(PictureStoreTest, DeletingClearsBothThumbnailsThenRemovesTheFile)
{
    const QString source = file(QStringLiteral("label.jpg"));
    WriteJpeg(filled(300, 200, Qt::red), source, 90);
    store(source);
    ASSERT_TRUE(QFile::exists(target()));

    // Both thumbnail columns are cleared and the file is removed. DeletePictureFile on a file that
    // no longer exists must not throw.
    pictures::DeletePicture(data().Wine, QStringLiteral("ImgMini1"), QStringLiteral("ImgMini2"), target());
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_TRUE(column("ImgMini1").isEmpty());
    EXPECT_TRUE(column("ImgMini2").isEmpty());
    // Deleting what is already gone is no error.
    EXPECT_NO_THROW(pictures::DeletePictureFile(target()));
}

TEST_F(PictureStoreTest, SavedUnderAnotherNameWhereTheUserChose)
{
    const QString source = file(QStringLiteral("label.jpg"));
    WriteJpeg(filled(300, 200, Qt::red), source, 90);
    store(source);

    // Into another folder, under the name chosen; the proposal is file-name safe.
    const QString chosen = file(QStringLiteral("elsewhere/Ma bouteille.jpg"));
    // The chosen path already holds other bytes, so the check proves it is overwritten with the
    // stored picture.
    writeFile(chosen, "older");
    prompt::clear();
    prompt::setNextFileName(chosen);
    // The returned path is the one the dialog gave, and "Vin: 1/2.jpg" is proposed as "Vin_
    // 1_2.jpg" through fileNameSafe.
    EXPECT_EQ(pictures::SavePictureAs(target(), QStringLiteral("Vin: 1/2.jpg")), chosen);
    EXPECT_EQ(readFile(chosen), readFile(target()));
    ASSERT_EQ(prompt::asked().size(), 1);
    EXPECT_EQ(prompt::asked()[0].fileRequest.title, QStringLiteral("Enregistrer l'image sous ..."));
    EXPECT_EQ(prompt::asked()[0].fileRequest.directory, QStringLiteral("Vin_ 1_2.jpg"));

    // Cancelled: nothing written.
    prompt::setNextFileName({});
    // An empty name from the dialog counts as cancelling, and an empty path is returned.
    EXPECT_TRUE(pictures::SavePictureAs(target(), QStringLiteral("x.jpg")).isEmpty());

    // The stored picture gone: said, and no dialog.
    QFile::remove(target());
    prompt::clear();
    // With the stored file missing, one message is shown and no file dialog, so exactly one
    // non-file prompt is recorded.
    EXPECT_TRUE(pictures::SavePictureAs(target(), QStringLiteral("x.jpg")).isEmpty());
    ASSERT_EQ(prompt::asked().size(), 1);
    EXPECT_FALSE(prompt::asked()[0].isFile);
    EXPECT_TRUE(prompt::lastText().startsWith(QStringLiteral("IMPOSSIBLE DE TROUVER L'IMAGE !\nLe fichier \"")));
    EXPECT_TRUE(prompt::lastText().endsWith(
        QStringLiteral("Wine2.jpg\" a sans doute été supprimé manuellement et n'est plus accessible.")));
}
