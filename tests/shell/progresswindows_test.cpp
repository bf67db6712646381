/*
 * Checks that GaugeWhenNeeded<TNewGauge> creates no top-level gauge window while it is only
 * queried or finished. After open and step it shows one window carrying the message, hides it on
 * finish, and leaves no gauge window once the wrapper goes out of scope.
 */
#include "shell/progresswindows.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Collects the gauge windows among all top-level widgets, so a count of zero or one tells whether
// the wrapper has created its window.
QList<TNewGauge *> gaugeWindows()
{
    QList<TNewGauge *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *gauge = qobject_cast<TNewGauge *>(w))
            found << gauge;
    return found;
}

} // namespace

TEST(GaugeWhenNeeded, NoWindowUntilTheWorkReportsThenTheWindowItself)
{
    {
        GaugeWhenNeeded<TNewGauge> gauge;
        EXPECT_EQ(gauge.position(), 0);
        EXPECT_FALSE(gauge.cancelled());
        gauge.finish();
        EXPECT_TRUE(gaugeWindows().isEmpty());

        gauge.setMaximum(4);
        gauge.setMessage(QStringLiteral("MISE A JOUR (Base de données)"));
        gauge.open();
        gauge.step();
        ASSERT_EQ(gaugeWindows().size(), 1);
        TNewGauge *window = gaugeWindows().front();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("Lab_Info"))->text(), QStringLiteral("MISE A JOUR (Base de données)"));
        EXPECT_EQ(gauge.position(), 1);
        gauge.finish();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(gaugeWindows().isEmpty());
}
