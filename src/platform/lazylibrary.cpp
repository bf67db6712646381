/*
 * Opens a shared library with dlopen on the first function lookup, then resolves each function by
 * name with dlsym, throwing Missing when either step fails.
 */
#include "lazylibrary.h"

#include <dlfcn.h>

LazyLibrary::LazyLibrary(const char *soname, const QString &purpose)
    : m_soname(soname)
    , m_purpose(purpose)
{
}

LazyLibrary::~LazyLibrary()
{
    // Left open: functions of it may still be referenced at exit.
}

void *LazyLibrary::address(const char *name)
{
    // Opened at most once, even with concurrent callers; a failed open is never retried.
    std::call_once(m_opened, [this] { m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL); });
    if (!m_handle)
        throw Missing(QStringLiteral("La bibliothèque %1 (%2) est introuvable.").arg(QLatin1String(m_soname), m_purpose));
    void *f = ::dlsym(m_handle, name);
    if (!f)
        throw Missing(QStringLiteral("La fonction %1 manque à la bibliothèque %2 (%3).")
                          .arg(QLatin1String(name), QLatin1String(m_soname), m_purpose));
    return f;
}
