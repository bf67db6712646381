#pragma once
#include "storage/appsettings.h"
#include "storage/bootstrap.h"

#include <QString>
#include <memory>

class DataFolderLock;
class StartWork;
class TDataModule1;
class TMainForm;
class TSplash;
class SingleInstance;

// The program's start, from the single-instance lock to the main window.
class Startup
{
public:
    struct Options {
        QString programFolder; // default: found from the executable
        QString userData;      // default: resolved as usual
        QString lockFolder;    // default: the temp folder
        StartWork *work = nullptr; // made before QApplication; default: one of its own
    };

    explicit Startup(Options options);
    ~Startup();

    // Runs every step up to the shown main window. False when start-up
    // ended (the user has been told why).
    bool start();
    // start(), then the message loop until the main window closes.
    int run();

    TMainForm *mainWindow() const { return m_main.get(); }
    TDataModule1 *data() const { return m_data.get(); }
    const app::Folders &folders() const { return m_prepared.folders; }
    const AppSettings &settings() const { return m_settings; }

private:
    void cannotOpen(TSplash &splash, const QString &problem);
    bool upgradeDatabase(TSplash &splash);

    Options m_options;
    // Declared before the window, whose read-ahead runs on it, so that it
    // outlives it.
    std::unique_ptr<StartWork> m_ownWork;
    StartWork &m_work;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<DataFolderLock> m_dataLock;
    app::Prepared m_prepared;
    AppSettings m_settings;
    std::unique_ptr<TDataModule1> m_data;
    std::unique_ptr<TMainForm> m_main;
};
