/*
 * Opens addresses through QDesktopServices, or in test mode records them and returns the
 * configured answer. The record is a function-local static, so it exists on first use.
 */
#include "desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace desktop {
namespace {
bool testMode = false;
bool testAccepts = true;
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
        return testAccepts;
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

void setTestAccepts(bool accepts)
{
    testAccepts = accepts;
}

void clear()
{
    testAccepts = true;
    record().clear();
}

} // namespace desktop
