// The producer editor's picture, through the main window's producer list:
// stored with its thumbnail under the program's picture settings, deleted
// after asking, and a file that is not a readable picture changes nothing.
#include "catalogue/enterproducer.h"
#include "catalogue/listproducer.h"
#include "platform/jpeg.h"
#include "platform/prompt.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAction>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Producer 1 of the template.
constexpr qint64 kProducer = 1;

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

QSize sizeOf(const QString &path)
{
    return QImageReader(path).size();
}

} // namespace

class ProducerPictureTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        prompt::clear();
    }
    // The producer's editor from the main window's list, on producer 1 or
    // on a new one; the editor is cancelled when action leaves it open.
    void runEditor(std::function<void(TEnterProducer &)> action, bool newRow = false)
    {
        if (!m_form)
            show();
        whenShown<TListProducer>([action, newRow](TListProducer *l) {
            whenShown<TEnterProducer>([action](TEnterProducer *e) {
                action(*e);
                if (e->isVisible())
                    QTest::mouseClick(child<QPushButton>(*e, "Btn_Cancel"), Qt::LeftButton);
            });
            if (newRow) {
                QTest::mouseClick(child<QPushButton>(*l, "Btn_Add"), Qt::LeftButton);
            } else {
                QTableView *grid = child<QTableView>(*l, "Grid_Compagny");
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    if (grid->model()->index(r, 0).data().toString() == QStringLiteral("Château Haut-Verdelais"))
                        grid->setCurrentIndex(grid->model()->index(r, 0));
                QTest::keyClick(grid, Qt::Key_Return);
            }
            QTest::mouseClick(child<QPushButton>(*l, "Btn_Close"), Qt::LeftButton);
        });
        command("Popup_Param_Producer")->trigger();
    }
    static void choose(TEnterProducer &e, const QString &file)
    {
        prompt::setNextFileName(file);
        QTest::mouseClick(child<QPushButton>(e, "Btn_Picture_Select"), Qt::LeftButton);
    }
    QString picture(qint64 id = kProducer) { return data().dataFolder() + QStringLiteral("Images/Producer%1.jpg").arg(id); }
    QVariant column(const char *name, qint64 id = kProducer)
    {
        return scalar(QStringLiteral("SELECT %1 FROM COMPAGNY WHERE Id=%2").arg(QLatin1String(name)).arg(id));
    }
    QString file(const QString &name) const { return m_dir.path() + u'/' + name; }
};

// A bitmap is stored as a JPEG no wider than the settings' "Largeur
// maximale", with its 150 x 150 thumbnail; the store posts the row, so
// Cancel keeps it. Deleting asks, "Non" by default, and then clears the
// thumbnail and Img1 and removes the file.
TEST_F(ProducerPictureTest, ChosenPictureIsStoredThenDeletedAfterAsking)
{
    m_settings.maxWidth = 120;
    const QString source = file(QStringLiteral("domaine.bmp"));
    ASSERT_TRUE(filled(480, 240, Qt::darkGreen).save(source));
    runEditor([&](TEnterProducer &e) {
        auto *del = child<QToolButton>(e, "Btn_Picture_Delete");
        EXPECT_FALSE(del->isEnabled());
        EXPECT_FALSE(child<QAction>(e, "Popup_Picture_Print")->isEnabled());
        choose(e, source);
        ASSERT_EQ(prompt::asked().size(), 1);
        EXPECT_EQ(prompt::asked()[0].fileRequest.title, QStringLiteral("Sélectionnez une image"));
        EXPECT_FALSE(child<QLabel>(e, "Img_Producer")->pixmap().isNull());
        EXPECT_TRUE(del->isEnabled());
        EXPECT_TRUE(child<QAction>(e, "Popup_Picture_Print")->isEnabled());
    });
    EXPECT_EQ(sizeOf(picture()), QSize(120, 60));
    EXPECT_EQ(QImage::fromData(column("ImgMini1").toByteArray()).size(), QSize(150, 150));

    db().exec(QStringLiteral("UPDATE COMPAGNY SET Img1=X'0102' WHERE Id=1"));
    runEditor([&](TEnterProducer &e) {
        EXPECT_FALSE(child<QLabel>(e, "Img_Producer")->pixmap().isNull());
        prompt::clear();
        QTest::mouseClick(child<QToolButton>(e, "Btn_Picture_Delete"), Qt::LeftButton);
        ASSERT_EQ(prompt::asked().size(), 1);
        EXPECT_EQ(prompt::asked()[0].message.text, QStringLiteral("Désirez-vous supprimer cette image ?"));
        EXPECT_EQ(prompt::asked()[0].message.defaultButton, prompt::No);
        EXPECT_TRUE(QFile::exists(picture()));
        prompt::setNextAnswer(prompt::Yes);
        QTest::mouseClick(child<QToolButton>(e, "Btn_Picture_Delete"), Qt::LeftButton);
        EXPECT_FALSE(child<QToolButton>(e, "Btn_Picture_Delete")->isEnabled());
        EXPECT_TRUE(child<QLabel>(e, "Img_Producer")->pixmap().isNull());
    });
    EXPECT_FALSE(QFile::exists(picture()));
    EXPECT_TRUE(column("ImgMini1").toByteArray().isEmpty());
    EXPECT_TRUE(column("Img1").toByteArray().isEmpty());
}

// The settings reach the editor by each way it is opened: the menu, and
// the producer box of the wine editor.
TEST_F(ProducerPictureTest, PictureSettingsReachEveryWayToTheEditor)
{
    const QString source = file(QStringLiteral("large.bmp"));
    ASSERT_TRUE(filled(400, 300, Qt::darkBlue).save(source));
    show();

    m_settings.maxWidth = 200;
    runEditor([&](TEnterProducer &e) { choose(e, source); });
    EXPECT_EQ(sizeOf(picture()), QSize(200, 150));

    // Changed while the program runs (as the properties window does).
    m_settings.maxWidth = 80;
    m_form->SelectWineAndBottle(1, -1);
    whenShown<QDialog>([&](QDialog *wine) {
        ASSERT_EQ(wine->objectName(), QStringLiteral("TEnterWine"));
        whenShown<TListProducer>([&](TListProducer *l) {
            whenShown<TEnterProducer>([&](TEnterProducer *e) {
                choose(*e, source);
                QTest::mouseClick(child<QPushButton>(*e, "Btn_Ok"), Qt::LeftButton);
            });
            QTest::keyClick(child<QTableView>(*l, "Grid_Compagny"), Qt::Key_Return);
            QTest::mouseClick(child<QPushButton>(*l, "Btn_Close"), Qt::LeftButton);
        });
        QTest::mouseDClick(child<QLineEdit>(*wine, "Ed_Producer"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*wine, "Btn_Cancel"), Qt::LeftButton);
    });
    command("Act_Edit_Wine")->trigger();
    EXPECT_EQ(sizeOf(picture()), QSize(80, 60));
}

// A file that cannot be read as a picture is said, naming it, and leaves
// the stored picture and its thumbnail as they were.
TEST_F(ProducerPictureTest, ABadFileChangesNothing)
{
    const QString good = file(QStringLiteral("good.jpg"));
    WriteJpeg(filled(300, 200, Qt::red), good, 90);
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"empty.jpg", {}},
        {"truncated.jpg", readFile(good).left(300)},
        {"text.jpg", "not a picture at all"},
        {"text.bmp", "BM but not a bitmap"},
    };
    runEditor([&](TEnterProducer &e) { choose(e, good); });
    const QByteArray thumbnail = column("ImgMini1").toByteArray();
    ASSERT_FALSE(thumbnail.isEmpty());
    runEditor([&](TEnterProducer &e) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            writeFile(file(QLatin1String(c.name)), c.content);
            prompt::clear();
            choose(e, file(QLatin1String(c.name)));
            EXPECT_EQ(prompt::asked().last().message.icon, prompt::Icon::Error);
            EXPECT_TRUE(prompt::lastText().contains(QLatin1String(c.name))) << prompt::lastText().toStdString();
            EXPECT_TRUE(child<QToolButton>(e, "Btn_Picture_Delete")->isEnabled());
            EXPECT_TRUE(e.isVisible());
        }
    });
    EXPECT_EQ(readFile(picture()), readFile(good));
    EXPECT_EQ(column("ImgMini1").toByteArray(), thumbnail);
}

// A new producer given a picture and then cancelled leaves neither its row
// nor its picture file (whose name a later producer could be given).
TEST_F(ProducerPictureTest, ANewProducerCancelledTakesItsPictureAlong)
{
    const QString source = file(QStringLiteral("new.jpg"));
    WriteJpeg(filled(200, 200, Qt::yellow), source, 90);
    const qint64 before = count(QStringLiteral("COMPAGNY"));
    qint64 id = -1;
    runEditor(
        [&](TEnterProducer &e) {
            typeText(child<QLineEdit>(e, "Ed_Title"), QStringLiteral("Domaine éphémère"));
            choose(e, source);
            id = data().CompagnyList.integer(QStringLiteral("Id"), -1);
            EXPECT_TRUE(QFile::exists(picture(id)));
            QTest::keyClick(child<QLineEdit>(e, "Ed_Title"), Qt::Key_Escape);
        },
        true);
    ASSERT_GE(id, 0);
    EXPECT_EQ(count(QStringLiteral("COMPAGNY")), before);
    EXPECT_FALSE(QFile::exists(picture(id)));
}
