// The windows fit the screens they are made for: the main window at its
// minimum size on 1024 × 768, every editor on 1366 × 768 with room left
// for a title bar. With TONNEL_SCREENSHOTS naming a folder, each window is
// also saved there as a PNG to be looked at.
#include "catalogue/locationbrowser.h"
#include "mainwindow/aboutwindow.h"
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Room a window manager takes for a title bar and a panel.
constexpr int kTitleBar = 40;

void save(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("TONNEL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Acts on the modal dialog opened over outer as soon as it is up.
void whenInner(QDialog *outer, std::function<void(QDialog *)> action, int tries = 2000)
{
    QTimer::singleShot(0, [outer, action, tries] {
        auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (w && w != outer)
            action(w);
        else if (tries > 0)
            whenInner(outer, action, tries - 1);
    });
}

} // namespace

class ScreensTest : public MainWindowTest
{
};

TEST_F(ScreensTest, TheMainWindowFitsA1024By768Screen)
{
    show();
    const QSize least = m_form->minimumSizeHint().expandedTo(m_form->minimumSize());
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 768 - kTitleBar);
    m_form->resize(least);
    QTest::qWait(50);
    save(m_form.get(), QStringLiteral("main-minimum"));
    m_form->resize(1024, 768 - kTitleBar);
    QTest::qWait(50);
    save(m_form.get(), QStringLiteral("main-1024x768"));
}

TEST_F(ScreensTest, EveryEditorFitsA1366By768Screen)
{
    show();
    m_form->SelectWineAndBottle(2, -1);
    const struct {
        const char *command, *shot;
    } editors[] = {
        {"Act_Edit_Wine", "wine"},
        {"Act_Edit_Bottle", "bottle"},
        {"Act_Exit", "exit"},
        {"Popup_Param_Color", "colours"},
        {"Popup_Param_Misc", "characteristics"},
        {"Popup_Param_Producer", "producers"},
        {"Popup_Param_Compagny", "suppliers"},
        {"Popup_Param_Appellations", "appellations"},
        {"Popup_Param_Location", "locations"},
        {"Localisationencave1", "location-browser"},
        {"Popup_File_Edit", "dossier"},
        {"Popup_Tools_DataBase_History", "backups"},
        {"Popup_File_Properties", "properties"},
        {"Apropos1", "about"},
    };
    for (const auto &e : editors) {
        SCOPED_TRACE(e.command);
        bool shown = false;
        whenShown<QDialog>([&e, &shown](QDialog *w) {
            shown = true;
            const QSize size = w->size().expandedTo(w->minimumSizeHint());
            EXPECT_LE(size.width(), 1366);
            EXPECT_LE(size.height(), 768 - kTitleBar);
            // An invalid box is marked: shown on the bottle editor.
            if (auto *price = w->findChild<QLineEdit *>(QStringLiteral("Ed_PurchasePrice"))) {
                price->selectAll();
                typeText(price, QStringLiteral("12,5 €€"));
            }
            QTest::qWait(20);
            save(w, QLatin1String(e.shot));
            w->reject();
        });
        command(e.command)->trigger();
        EXPECT_TRUE(shown);
    }
}

// The windows opened from others: a producer's and a supplier's editor
// from their lists, the place editor from the organiser, the chooser from
// the bottle editor.
TEST_F(ScreensTest, EveryReferenceEditorFitsA1366By768Screen)
{
    show();
    m_form->SelectWineAndBottle(1, 1);
    const struct {
        const char *command, *opener, *shot;
    } editors[] = {
        {"Popup_Param_Producer", "Btn_Modify", "producer"},
        {"Popup_Param_Compagny", "Btn_Modify", "supplier"},
        {"Popup_Param_Location", "Btn_Add", "location-node"},
        {"Act_Edit_Bottle", "Btn_Location_Select", "location-chooser"},
    };
    for (const auto &e : editors) {
        SCOPED_TRACE(e.shot);
        bool shown = false;
        whenShown<QDialog>([&e, &shown](QDialog *outer) {
            whenInner(outer, [&e, &shown, outer](QDialog *w) {
                shown = true;
                const QSize size = w->size().expandedTo(w->minimumSizeHint());
                EXPECT_LE(size.width(), 1366);
                EXPECT_LE(size.height(), 768 - kTitleBar);
                QTest::qWait(20);
                save(w, QLatin1String(e.shot));
                // The producer's page "Personnalisé" too.
                if (auto *pages = w->findChild<QTabWidget *>(QStringLiteral("PageControl")); pages && pages->count() > 1) {
                    pages->setCurrentIndex(1);
                    QTest::qWait(20);
                    save(w, QLatin1String(e.shot) + QStringLiteral("-custom"));
                }
                w->reject();
                outer->reject();
            });
            QMetaObject::invokeMethod(outer->findChild<QAbstractButton *>(QLatin1String(e.opener)), "click",
                                      Qt::QueuedConnection);
        });
        command(e.command)->trigger();
        EXPECT_TRUE(shown);
    }
}

// The browser opened on a place, its lines under it with their glasses.
TEST_F(ScreensTest, TheLocationBrowserShowsAPlacesLines)
{
    TTree w(data(), 1, QStringLiteral("Cave/Casier B/Rangée 2"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QSize size = w.size().expandedTo(w.minimumSizeHint());
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768 - kTitleBar);
    QTest::qWait(20);
    save(&w, QStringLiteral("location-browser-place"));
}

// "A propos" on a user's real folders: long paths wrap instead of widening
// the window past the screen.
TEST_F(ScreensTest, TheAboutWindowFitsWithLongPaths)
{
    programinfo::Facts facts;
    facts.dataFolder = QStringLiteral("/home/marie-christine.de-la-tour/Documents/Plexido Software Development/"
                                      "Korvane Tonnel a vin/");
    facts.databaseFile = facts.dataFolder + QStringLiteral("Data/Access/TONNEL.MDB");
    facts.databaseSize = 12'400'000;
    facts.qtVersion = QStringLiteral("6.4.2");
    facts.sqliteVersion = QStringLiteral("3.40.1");
    TAbout w(facts);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QSize size = w.size().expandedTo(w.minimumSizeHint());
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768 - kTitleBar);
    QTest::qWait(20);
    save(&w, QStringLiteral("about-long-paths"));
}
