// "A propos" through the main window's menu.
#include "mainwindow/aboutwindow.h"
#include "platform/desktop.h"
#include "platform/prompt.h"
#include "storage/appfolders.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

class AboutTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        prompt::clear();
        desktop::clear();
        show();
    }
    void TearDown() override
    {
        desktop::clear();
        MainWindowTest::TearDown();
    }
    // Runs action on the About window opened from the menu; true when it was shown.
    bool runAbout(std::function<void(TAbout &)> action)
    {
        bool shown = false;
        whenShown<TAbout>([&](TAbout *w) {
            shown = true;
            action(*w);
            if (w->isVisible())
                w->reject();
        });
        command("Apropos1")->trigger();
        return shown;
    }
    QString databaseFile() { return data().settings().databasePath(); }
};

// The window says which program, which database and how large it is, in
// French units; a second request while it is open does nothing.
TEST_F(AboutTest, ShowsTheVersionTheDatabaseAndItsSize)
{
    // Grown past a megabyte, so that the size is in "Mo".
    db().exec(QStringLiteral("CREATE TABLE padding (b BLOB)"));
    db().exec(QStringLiteral("INSERT INTO padding VALUES (zeroblob(1500000))"));
    const qint64 size = QFileInfo(databaseFile()).size();
    ASSERT_GT(size, 1500000);

    EXPECT_TRUE(runAbout([&](TAbout &w) {
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        EXPECT_TRUE(w.isModal());
        EXPECT_TRUE(child<QLabel>(w, "Lab_Name")->text().contains(app::kDisplayName));
        EXPECT_EQ(child<QLabel>(w, "Lab_Version")->text(), QStringLiteral("Version ") + app::kVersion);
        EXPECT_EQ(child<QLabel>(w, "Lab_Database")->text(), QDir::toNativeSeparators(QDir::cleanPath(databaseFile())));
        const QString shown = child<QLabel>(w, "Lab_DatabaseSize")->text();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d,\\d Mo$")).match(shown).hasMatch()) << shown.toStdString();
        EXPECT_EQ(shown, QStringLiteral("%1 Mo").arg(QString::number(size / 1e6, 'f', 1).replace(u'.', u',')));
        EXPECT_EQ(child<QLabel>(w, "Lab_DataFolder")->text(), QDir::toNativeSeparators(userData()));
        const QString libraries = child<QLabel>(w, "Lab_Libraries")->text();
        EXPECT_TRUE(libraries.contains(QStringLiteral("Qt ") + QLatin1String(qVersion())));
        EXPECT_TRUE(libraries.contains(QStringLiteral("SQLite ") + scalar(QStringLiteral("SELECT sqlite_version()")).toString()))
            << libraries.toStdString();
        const QString licence = child<QLabel>(w, "Lab_Licence")->text();
        EXPECT_TRUE(licence.startsWith(QStringLiteral("GPL-3.0-or-later\n")));
        EXPECT_TRUE(licence.contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));
        EXPECT_FALSE(child<QLabel>(w, "Img_Icon")->pixmap().isNull());

        // Asked again while open: no second window.
        bool second = false;
        QTimer::singleShot(0, [&] {
            if (QApplication::activeModalWidget() != &w) {
                second = true;
                QApplication::activeModalWidget()->close();
            }
        });
        command("Apropos1")->trigger();
        QTest::qWait(20);
        EXPECT_FALSE(second);
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
    }));
    // Closed, it opens again.
    EXPECT_TRUE(runAbout([](TAbout &) {}));
}

// "Fermer" is the default button: Enter closes, and so does Escape.
TEST_F(AboutTest, EnterAndEscapeClose)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(runAbout([key](TAbout &w) {
            auto *close = child<QPushButton>(w, "Btn_Close");
            EXPECT_TRUE(close->isDefault());
            EXPECT_EQ(close->text(), QStringLiteral("Fermer"));
            QTest::keyClick(&w, key);
            EXPECT_FALSE(w.isVisible());
        }));
    }
}

// The folder button and the web address go to the desktop; when it cannot
// launch anything, the user is given the path or the address instead.
TEST_F(AboutTest, FolderAndWebSiteOpenOnTheDesktopOrAreGiven)
{
    const QString folderUrl = QUrl::fromLocalFile(userData()).toString();
    const struct {
        const char *what;
        bool desktopAccepts;
        QString opened;
        QString said; // in the message, when the desktop refuses
    } cases[] = {
        {"folder", true, folderUrl, {}},
        {"folder", false, folderUrl, QDir::toNativeSeparators(userData())},
        {"web", true, app::kWebAddress, {}},
        {"web", false, app::kWebAddress, app::kWebAddress},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.desktopAccepts ? " accepted" : " refused"));
        desktop::clear();
        prompt::clear();
        desktop::setTestRefusal(!c.desktopAccepts);
        EXPECT_TRUE(runAbout([&](TAbout &w) {
            if (QLatin1String(c.what) == QLatin1String("folder"))
                QTest::mouseClick(child<QPushButton>(w, "Btn_DataFolder"), Qt::LeftButton);
            else
                emit child<QLabel>(w, "Lab_WebSite")->linkActivated(app::kWebAddress);
            EXPECT_TRUE(w.isVisible());
        }));
        EXPECT_EQ(desktop::opened(), QStringList{c.opened});
        if (c.said.isEmpty()) {
            EXPECT_TRUE(prompt::asked().isEmpty()) << prompt::lastText().toStdString();
        } else {
            EXPECT_TRUE(prompt::lastText().contains(c.said)) << prompt::lastText().toStdString();
        }
    }
}
