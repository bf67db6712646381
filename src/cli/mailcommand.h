#pragma once
#include <QString>
#include <QStringList>

// tonnel-cli's e-mail, on the program's own sending code and SMTP settings:
//   mail --to ADDRESS [--subject TEXT] [--body TEXT] FILE...
namespace cli {

// args start with "mail". Returns the process status: 0 once the server
// took the message, 1 when it could not be sent, 2 when the arguments do
// not fit (the caller prints the usage).
int runMailCommand(const QString &userData, const QStringList &args);

} // namespace cli
