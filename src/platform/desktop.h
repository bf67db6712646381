#pragma once
#include <QString>
#include <QStringList>

// The desktop's own programs: an address ("mailto:...", "http://...") or a
// file opened with what the user has chosen for it. Tests put a recorder in
// place so that nothing is opened.
namespace desktop {

// True when the desktop took the address.
bool open(const QString &address);

// Test seam: from now on addresses are recorded, not opened.
void setTestMode(bool on);
// In test mode, whether the desktop takes what is opened (as when no
// program can be launched); true until set, and again after clear().
void setTestAccepts(bool accepts);
// What was recorded in test mode since the last clear().
const QStringList &opened();
void clear();

} // namespace desktop
