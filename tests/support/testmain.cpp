// The main of the tests of window-free code: no graphical application, and
// the prompt service answering instead of showing anything.
#include "environment.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const TestEnvironment environment;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    prompt::setTestMode(true);
    return RUN_ALL_TESTS();
}
