/*
 * Sets the application's look and loads Qt's French translations. applyStyle installs PanelStyle
 * and overrides some palette roles on a copy of the current palette. installQtFrench can be called
 * more than once: it finds an earlier translator by its object name.
 */
#include "style.h"

#include "panelstyle.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

namespace shell {

void applyStyle(QApplication &application)
{
    application.setStyle(new PanelStyle);
    // Starting from the current palette leaves the roles not set here at their defaults.
    QPalette p = application.palette();
    p.setColor(QPalette::Window, QColor(0xf6, 0xf2, 0xee));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xfb, 0xf8, 0xf5));
    // Highlight and Link share the colour the pick list uses for its selected entry.
    p.setColor(QPalette::Highlight, QColor(0x7a, 0x1f, 0x35));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Button, QColor(0xef, 0xe8, 0xe2));
    p.setColor(QPalette::Link, QColor(0x7a, 0x1f, 0x35));
    application.setPalette(p);
}

bool installQtFrench(QApplication &application)
{
    const QString name = QStringLiteral("QtFrench");
    // Already installed: reports success without loading a second copy.
    if (application.findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto *translator = new QTranslator(&application);
    translator->setObjectName(name);
    // Qt's loader tries names built from the prefix, the separator and the French locale, such as
    // qtbase_fr_FR then qtbase_fr, in Qt's translations folder. On failure the translator is
    // deleted and false is returned.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installed only after a successful load; being a child of the application, it lives as long
    // as the application.
    QApplication::installTranslator(translator);
    return true;
}

} // namespace shell
