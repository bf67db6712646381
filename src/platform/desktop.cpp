#include "desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace desktop {
namespace {
bool testMode = false;
bool refusing = false;
QStringList &record()
{
    static QStringList addresses;
    return addresses;
}
} // namespace

bool open(const QString &address)
{
    if (testMode) {
        record() << address;
        return !refusing;
    }
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void setTestMode(bool on)
{
    testMode = on;
}

void setTestRefusal(bool on)
{
    refusing = on;
}

const QStringList &opened()
{
    return record();
}

void clear()
{
    record().clear();
    refusing = false;
}

} // namespace desktop
