#pragma once
#include "platform/desktop.h"
#include "platform/prompt.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// What every test program runs in: the offscreen platform, an empty home of
// its own (settings, documents and ODBC data sources stay in it). Set up
// before the application object is made; undone when it goes.
class TestEnvironment
{
public:
    TestEnvironment();

private:
    QTemporaryDir m_home;
};

// Runs the program's tests in that environment, under an application of
// the given class, with the prompt service answering instead of showing
// anything and the desktop's programs never started.
template <class Application>
int runTests(int argc, char **argv)
{
    const TestEnvironment environment;
    ::testing::InitGoogleTest(&argc, argv);
    Application application(argc, argv);
    prompt::setTestMode(true);
    desktop::setTestMode(true);
    return RUN_ALL_TESTS();
}
