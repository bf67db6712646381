// The main of the tests of window-free code that paints or measures text:
// fonts need a graphical application, here on the offscreen platform.
#include "environment.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    return runTests<QGuiApplication>(argc, argv);
}
