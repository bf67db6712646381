#pragma once
#include <QTemporaryDir>

// What every test program runs in: the offscreen platform, an empty home of
// its own (settings, documents and ODBC data sources stay in it). Set up
// before the application object is made; undone when it goes.
class TestEnvironment
{
public:
    TestEnvironment();

private:
    QTemporaryDir m_home;
};
