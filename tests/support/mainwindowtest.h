#pragma once
#include "mainwindow/mainform.h"
#include "storage/appsettings.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QTimer>
#include <functional>

class QAction;

// The main window shown on such a cellar: the sample dossier "Ma cave"
// (11 wines, 16 bottle lines, 51 bottles) opens by itself.
class MainWindowTest : public CellarTest
{
protected:
    void show();
    void TearDown() override;
    QAction *command(const char *name) const;

    // Acts on the modal window of class T as soon as it is up.
    template <class T>
    static void whenShown(std::function<void(T *)> action, int tries = 2000)
    {
        QTimer::singleShot(0, [action, tries] {
            if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget()))
                action(w);
            else if (tries > 0)
                whenShown<T>(action, tries - 1);
        });
    }

    AppSettings m_settings;
    std::unique_ptr<TMainForm> m_form;
};
