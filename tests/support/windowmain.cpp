// The main of the window tests: a real application on the offscreen platform.
#include "environment.h"

#include <QApplication>

int main(int argc, char **argv)
{
    return runTests<QApplication>(argc, argv);
}
