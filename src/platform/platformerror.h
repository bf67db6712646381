#pragma once
#include <QString>
#include <stdexcept>

// A failure of one of the platform layers (pictures, e-mail, scanner),
// carrying a French message meant for the user as it is.
class PlatformError : public std::runtime_error
{
public:
    explicit PlatformError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
