// The main of the tests of window-free code: no graphical application.
#include "environment.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    return runTests<QCoreApplication>(argc, argv);
}
