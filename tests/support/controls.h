#pragma once
#include <QObject>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

// A control of a window found by its objectName, as users and tests know
// it. A missing one fails the test at once: the failure names the control,
// and the test stops instead of following a null pointer.
template <class T>
T *child(const QObject &root, const char *name)
{
    if (T *found = root.findChild<T *>(QLatin1String(name)))
        return found;
    const std::string what =
        std::string("no ") + T::staticMetaObject.className() + " named " + name + " in " + root.objectName().toStdString();
    ADD_FAILURE() << what;
    throw std::runtime_error(what);
}
