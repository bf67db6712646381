#include "desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace desktop {
namespace {
bool testMode = false;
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
        return true;
    }
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void setTestMode(bool on)
{
    testMode = on;
}

const QStringList &opened()
{
    return record();
}

void clear()
{
    record().clear();
}

} // namespace desktop
