/*
 * Shows the main form over the fixture's cellar and waits until it is exposed; TearDown destroys
 * the form before the data module it uses.
 */
#include "mainwindowtest.h"

#include <QAction>
#include <QTest>

void MainWindowTest::show()
{
    m_form = std::make_unique<TMainForm>(data(), m_settings, folders());
    m_form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
}

void MainWindowTest::TearDown()
{
    m_form.reset();
    CellarTest::TearDown();
}

QAction *MainWindowTest::command(const char *name) const
{
    return m_form->findChild<QAction *>(QLatin1String(name));
}
