// tonnel-bench-bare: a bare Qt window, started as the program is and ended
// the moment it has painted; the yardstick of cold_start.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

namespace {

class Bare : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QTimer::singleShot(0, [] { ::_exit(0); });
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Bare window;
    window.resize(1200, 800);
    window.show();
    return QApplication::exec();
}
