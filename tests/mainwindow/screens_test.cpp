// The windows fit the screens they are made for: the main window at its
// minimum size on 1024 × 768, every editor on 1366 × 768 with room left
// for a title bar. With TONNEL_SCREENSHOTS naming a folder, each window is
// also saved there as a PNG to be looked at.
#include "support/controls.h"
#include "support/mainwindowtest.h"
#include "support/typing.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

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
        {"Popup_File_Edit", "dossier"},
        {"Popup_Tools_DataBase_History", "backups"},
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
