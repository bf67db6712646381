// The web pages on the installed report files and a copy of the template
// database: what they hold, the pictures beside them, the saved copy.
#include "exchange/htmlpages.h"
#include "platform/jpeg.h"
#include "platform/progress.h"
#include "support/files.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace {

// Tests the HTML pages that the html functions build from the installed report files into the user
// data's Html/Temp folder, and the copy that savePageSet makes of them. HtmlPagesTest's setup()
// passes the reports folder, the database's data folder, the euro sign and the number 1. work()
// prepares the work folder and returns it, and page() and files() read back index.htm and the
// folder's file names. The escape and history tests call plain functions and need no fixture.
class HtmlPagesTest : public CellarTest
{
protected:
    html::Setup setup() const { return {folders().reports(), m_prepared.db.dataFolder, QStringLiteral("€"), 1}; }
    QString work() { return html::prepareWorkFolder(userData()); }
    // Decoded as Latin-1, byte for byte; the expectations look for ASCII markup and character
    // references.
    QString page() const { return QString::fromLatin1(readFile(userData() + QStringLiteral("Html/Temp/index.htm"))); }
    // Sorted by name, so listings compare as ordered lists.
    QStringList files() const { return QDir(userData() + QStringLiteral("Html/Temp/")).entryList(QDir::Files, QDir::Name); }
    qint64 insertWine(const QString &title)
    {
        db().exec(QStringLiteral("INSERT INTO WINE (Id_File, Title) VALUES (1, ?)"), {title});
        // The new wine's Id, which also names its picture files.
        return db().lastInsertId();
    }
    NoProgress progress;
};

// A 40 by 30 BMP of one colour, stored later as a wine's ImgMini1 blob.
QByteArray thumbnailBytes(const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB888);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved as BMP while the pages folder holds the thumbnail as a JPEG, so the test shows the
    // picture being converted.
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

TEST(HtmlEscape, MarkupIsEscapedAndEveryCharacterBeyondAsciiIsAReference)
{
    struct Case {
        const char *text;
        const char *html;
    };
    // Markup characters become named entities, and anything beyond ASCII becomes a decimal
    // reference by code point, so the emoji, outside the 16-bit range, is one reference rather
    // than two; the apostrophe stays as it is.
    const Case cases[] = {
        {"<b>Rouge & \"Blanc\"</b>", "&lt;b&gt;Rouge &amp; &quot;Blanc&quot;&lt;/b&gt;"},
        {"Cépage", "C&#233;page"},
        {"Verre 🍷", "Verre &#127863;"},
        {"l'été", "l'&#233;t&#233;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(html::escape(QString::fromUtf8(c.text)), QLatin1String(c.html)) << c.text;
}

TEST(HtmlHistory, ThePeriodGoesIntoTheStatementAsJetDates)
{
    // The period goes in month/day/year between # signs, without leading zeros: 5 March 2005
    // becomes #3/5/2005#.
    const QString sql = html::historyStatement(3, 2, QDate(2005, 3, 5), QDate(2005, 12, 31));
    EXPECT_TRUE(sql.contains(QStringLiteral("[Producer]FROM ((((HISTORIC")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral("WHERE HISTORIC.Id_File=3 AND HISTORIC.ActionType=2 AND ActionDate>=#3/5/2005# AND "
                                            "ActionDate<=#12/31/2005#")));
    EXPECT_EQ(html::historyBanner(1, QStringLiteral("05/03/2005"), QStringLiteral("31/12/2005")),
              QStringLiteral("HISTORIQUE DES ENTREES EN CAVE (du 05/03/2005 au 31/12/2005)"));
    // withoutWhere drops a leading lowercase "where" and the space after it.
    EXPECT_EQ(html::withoutWhere(QStringLiteral("where WINE.Id_File=1")), QStringLiteral("WINE.Id_File=1"));
}

TEST_F(HtmlPagesTest, AWineOfThreeBottleLinesShowsTheirSumAndATotalRow)
{
    // A title with angle brackets, to check that it is escaped.
    const qint64 wine = insertWine(QStringLiteral("Clos <des> Essais"));
    // Three lines of 2, 3 and 1 bottles, each at price 10 and value 12: the sheet shows 6 bottles,
    // and the totals 6 x 10 = 60.00 and 6 x 12 = 72.00.
    for (const auto &[vintage, quantity] : {std::pair{2012, 2}, std::pair{2015, 3}, std::pair{2018, 1}})
        db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Vintage, Quantity, PurchasePrice, PurchaseValue) "
                                 "VALUES (1, ?, ?, ?, 10, 12)"),
                  {wine, vintage, quantity});
    html::writeWineSheet(db(), setup(), wine, work());
    const QString text = page();
    EXPECT_TRUE(
        text.contains(QStringLiteral("<td bgcolor=\"#F4F4F4\" align=\"center\"><font face=\"Arial\" size=\"2\">6</font></td>")));
    EXPECT_EQ(text.count(QStringLiteral("x&nbsp;&nbsp;")), 6); // price and value of each of the three lines
    EXPECT_TRUE(text.contains(QStringLiteral("<b>TOTAL</b>")));
    EXPECT_TRUE(text.contains(QStringLiteral("60.00 &#8364;")));
    EXPECT_TRUE(text.contains(QStringLiteral("72.00 &#8364;")));
    EXPECT_TRUE(text.contains(QStringLiteral("Clos &lt;des&gt; Essais")));
    EXPECT_FALSE(text.contains(QStringLiteral("Clos <des>")));
    EXPECT_FALSE(text.contains(QStringLiteral("PAS DE BOUTEILLE EN CAVE")));

    // A wine with no bottle line gets the no-bottle notice instead.
    const qint64 empty = insertWine(QStringLiteral("Sans bouteille"));
    html::writeWineSheet(db(), setup(), empty, work());
    EXPECT_TRUE(page().contains(QStringLiteral("PAS DE BOUTEILLE EN CAVE")));
}

TEST_F(HtmlPagesTest, AFullSizePictureAddsItsCopyAndItsPageAndMakesTheThumbnailALink)
{
    // Both wines get a thumbnail, but only the first also gets a full-size JPEG, named
    // Wine<Id>.jpg under the data folder's Images.
    const qint64 both = insertWine(QStringLiteral("Avec photo"));
    const qint64 thumbOnly = insertWine(QStringLiteral("Vignette seule"));
    for (const qint64 wine : {both, thumbOnly})
        db().exec(QStringLiteral("UPDATE WINE SET ImgMini1=? WHERE Id=?"), {thumbnailBytes(Qt::darkRed), wine});
    QImage full(300, 200, QImage::Format_RGB888);
    full.fill(Qt::darkGreen);
    WriteJpeg(full, setup().dataFolder + QStringLiteral("Images/Wine%1.jpg").arg(both), 90);

    html::writeWineSheet(db(), setup(), both, work());
    const QString n = QString::number(both);
    // With a full-size picture the folder holds the index, the picture's own page, the thumbnail
    // and the full-size copy, each named after the wine's Id.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("index.htm"), QStringLiteral("wine_img%1.htm").arg(n),
                                    QStringLiteral("wine_img%1.jpg").arg(n), QStringLiteral("wine_imgfullsize%1.jpg").arg(n)}));
    // The thumbnail opens the picture page through centerwindow, at 600 by 500.
    EXPECT_TRUE(page().contains(QStringLiteral("<a href=\"javascript:centerwindow(&quot;wine_img%1.htm&quot;,600,500,").arg(n)));
    const QString alone = QString::fromLatin1(readFile(userData() + QStringLiteral("Html/Temp/wine_img%1.htm").arg(n)));
    EXPECT_TRUE(alone.contains(QStringLiteral("<title>Photo (Avec photo)</title>")));
    EXPECT_TRUE(alone.contains(QStringLiteral("src=\"wine_imgfullsize%1.jpg\"").arg(n)));
    QImage thumbnail;
    ASSERT_TRUE(ReadJpeg(userData() + QStringLiteral("Html/Temp/wine_img%1.jpg").arg(n), thumbnail));
    EXPECT_EQ(thumbnail.size(), QSize(40, 30));

    // Without a full-size picture only the thumbnail is copied, and no link is made.
    html::writeWineSheet(db(), setup(), thumbOnly, work());
    EXPECT_EQ(files(), (QStringList{QStringLiteral("index.htm"), QStringLiteral("wine_img%1.jpg").arg(thumbOnly)}));
    EXPECT_FALSE(page().contains(QStringLiteral("centerwindow(&quot;")));
}

TEST_F(HtmlPagesTest, ASecondPageSetLeavesNothingOfTheFirst)
{
    // A complete bottle list writes more than index.htm; the companies page written next must
    // leave index.htm alone.
    ASSERT_TRUE(html::writeBottleList(db(), setup(), html::bottleListComplete(1), work(), progress));
    EXPECT_GT(files().size(), 1);
    html::writeCompanies(db(), setup(), 2, work(), progress);
    EXPECT_EQ(files(), QStringList{QStringLiteral("index.htm")});
    EXPECT_TRUE(page().contains(QStringLiteral("LISTE DES FOURNISSEURS")));
}

TEST_F(HtmlPagesTest, TheCompleteBottleListLeavesOutLinesOfWinesThatNoLongerExist)
{
    // A bottle line whose Id_Wine, 9999, names no wine.
    db().exec(QStringLiteral("INSERT INTO BOTTLE (Id_File, Id_Wine, Quantity, Location) VALUES (1, 9999, 7, 'Casier orphelin')"));
    ASSERT_TRUE(html::writeBottleList(db(), setup(), html::bottleListComplete(1), work(), progress));
    EXPECT_FALSE(page().contains(QStringLiteral("Casier orphelin")));
    // The expected total is every bottle of dossier 1 except that line's 7.
    const qint64 bottles =
        scalar(QStringLiteral("SELECT Sum(Quantity) FROM BOTTLE WHERE Id_File=1 AND Id_Wine<>9999")).toLongLong();
    EXPECT_TRUE(page().contains(QStringLiteral("TOTAL : %1 bouteille(s) pour une valeur").arg(bottles)));
}

TEST_F(HtmlPagesTest, AListWithoutRowWritesNothing)
{
    const QString folder = work();
    // A clause that matches no wine: both writers return false and write no file.
    EXPECT_FALSE(html::writeWineList(db(), setup(), QStringLiteral("WINE.Id=-5"), folder, progress));
    EXPECT_FALSE(html::writeBottleList(db(), setup(), QStringLiteral("WINE.Id=-5"), folder, progress));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(HtmlPagesTest, SavingCopiesThePicturesAndTheirPagesButNoSecondIndex)
{
    const qint64 wine = insertWine(QStringLiteral("Avec photo"));
    QImage full(30, 20, QImage::Format_RGB888);
    full.fill(Qt::darkGreen);
    WriteJpeg(full, setup().dataFolder + QStringLiteral("Images/Wine%1.jpg").arg(wine), 90);
    // The sheet has a full-size picture, so its page and copies are in the folder too.
    html::writeWineSheet(db(), setup(), wine, work());
    const QString target = m_dir.filePath(QStringLiteral("copie/fiche.htm"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("copie")));
    // An empty return means success; the index is saved under the target's name, and the picture
    // files keep their own names beside it.
    EXPECT_TRUE(html::savePageSet(userData() + QStringLiteral("Html/Temp/"), target).isEmpty());
    const QString n = QString::number(wine);
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("copie"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("fiche.htm"), QStringLiteral("wine_img%1.htm").arg(n),
                           QStringLiteral("wine_img%1.jpg").arg(n), QStringLiteral("wine_imgfullsize%1.jpg").arg(n)}));
    // fiche.htm holds index.htm's bytes unchanged.
    EXPECT_EQ(readFile(target), readFile(userData() + QStringLiteral("Html/Temp/index.htm")));
    // A folder that cannot be written is said, not passed over.
    EXPECT_FALSE(html::savePageSet(userData() + QStringLiteral("Html/Temp/"), m_dir.filePath(QStringLiteral("absent/fiche.htm")))
                     .isEmpty());
}
