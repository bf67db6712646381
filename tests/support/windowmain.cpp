// The main of the window tests: a real application on the offscreen
// platform, with the prompt service answering instead of showing dialogs.
#include "environment.h"
#include "platform/prompt.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    const TestEnvironment environment;
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    prompt::setTestMode(true);
    return RUN_ALL_TESTS();
}
