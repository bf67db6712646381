/*
 * Chooses this run's interface language: English only when it was asked and its ".ssl" file exists
 * in the program folder, otherwise Qt's French texts.
 */
#include "language.h"

#include "platform/prompt.h"
#include "shell/style.h"
#include "texts/language.h"
#include "texts/windowpass.h"

#include <QApplication>
#include <QFile>

namespace shell {

bool applyLanguage(QApplication &application, const QString &programFolder, const QString &language)
{
    const QString base = programFolder + kEnglish;
    if (language == kEnglish && QFile::exists(base + QStringLiteral(".ssl"))) {
        texts::setBaseName(base);
        prompt::setTranslator(texts::translated);
        texts::installWindowPass(application);
        return true;
    }
    installQtFrench(application);
    // False only when English was asked but its file is missing.
    return language != kEnglish;
}

} // namespace shell
