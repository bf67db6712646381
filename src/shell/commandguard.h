#pragma once
#include <QString>
#include <functional>

class Connection;

// The one guard every button and menu handler runs through: whatever goes
// wrong ends the command with a message box, never the program, and leaves
// no transaction of the command open.
namespace command {

// Runs action. On a database error, what the command left open on db is
// rolled back first; then any error is shown through prompt::error, after
// failure (what could not be done) when one is given. True when action ran
// to its end.
bool guard(Connection *db, const std::function<void()> &action, const QString &failure = {});
inline bool guard(Connection &db, const std::function<void()> &action, const QString &failure = {})
{
    return guard(&db, action, failure);
}
// For a window that does no database work of its own.
inline bool guard(const std::function<void()> &action, const QString &failure = {})
{
    return guard(nullptr, action, failure);
}

// The same as a slot for connect(): the signal's arguments are dropped.
template <class F>
auto guarded(Connection &db, F action, const QString &failure = {})
{
    return [&db, action = std::move(action), failure] { guard(&db, action, failure); };
}
template <class F>
auto guarded(F action, const QString &failure = {})
{
    return [action = std::move(action), failure] { guard(nullptr, action, failure); };
}

} // namespace command
