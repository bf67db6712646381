#pragma once
#include <QString>
#include <mutex>
#include <stdexcept>

// A shared library opened on first use rather than at start-up: what only
// some commands need (archives, ODBC) costs nothing to a start that does not
// use it. A library or function that cannot be found throws
// LazyLibrary::Missing with a French message.
class LazyLibrary
{
public:
    class Missing : public std::runtime_error
    {
    public:
        explicit Missing(const QString &message)
            : std::runtime_error(message.toStdString())
            , m_message(message)
        {
        }
        QString message() const { return m_message; }

    private:
        QString m_message;
    };

    // soname: the file name the loader looks for ("libfoo.so.1"); purpose:
    // what it is for, said to the user when it is missing.
    LazyLibrary(const char *soname, const QString &purpose);
    ~LazyLibrary();
    LazyLibrary(const LazyLibrary &) = delete;
    LazyLibrary &operator=(const LazyLibrary &) = delete;

    // The function of that name, with the type of its declaration:
    // lib.get<decltype(&name)>("name").
    template <typename Function>
    Function get(const char *name)
    {
        return reinterpret_cast<Function>(address(name));
    }

private:
    void *address(const char *name);

    const char *m_soname;
    QString m_purpose;
    std::once_flag m_opened;
    void *m_handle = nullptr;
};

// A table of a library's functions, each typed from its declaration:
//   #define FOO_FUNCTIONS(X) X(foo_open) X(foo_close)
//   struct Foo {
//       FOO_FUNCTIONS(TONNEL_LAZY_MEMBER)
//       explicit Foo(LazyLibrary &library) { FOO_FUNCTIONS(TONNEL_LAZY_RESOLVE) }
//   };
// The constructor throws LazyLibrary::Missing as get() does.
#define TONNEL_LAZY_MEMBER(name) decltype(&::name) name = nullptr;
#define TONNEL_LAZY_RESOLVE(name) name = library.get<decltype(&::name)>(#name);
