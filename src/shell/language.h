#pragma once
#include <QString>

class QApplication;

namespace shell {

inline const QString kEnglish = QStringLiteral("English");

// Sets the interface's language for this run, from the settings' value:
// French (the default: Qt's own texts in French, no language file read) or
// English (the shipped "English" language file of the installation files,
// its phrases put over every window and message, Qt's texts left in
// English). False when English was asked but its file is missing: the
// program then stays in French.
bool applyLanguage(QApplication &application, const QString &programFolder, const QString &language);

} // namespace shell
