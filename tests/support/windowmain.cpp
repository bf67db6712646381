// The main of the window tests: a real application on the offscreen platform.
#include "environment.h"
#include "shell/style.h"

#include <QApplication>

// Qt's own texts in French, as in the program.
class FrenchApplication : public QApplication
{
public:
    FrenchApplication(int &argc, char **argv)
        : QApplication(argc, argv)
    {
        shell::installQtFrench(*this);
    }
};

int main(int argc, char **argv)
{
    return runTests<FrenchApplication>(argc, argv);
}
