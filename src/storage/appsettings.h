#pragma once
#include <QString>

class IniFile;

// The settings file in the user data folder (named after the executable,
// ".ini"): every key with its default, read at start-up and written back at
// shutdown.
struct AppSettings {
    // Properties
    bool firstLaunch = true;
    bool testMdac = false;
    bool splash = true;
    int sortId = 0;
    bool hideBigFontMsg = false;
    bool showCalendar = false;
    // The interface's language, taken at the next start: empty for French,
    // "English" for the shipped English language file.
    QString language;
    // AutoCalc, for the dossier they were read for (-1: none)
    qint64 autoCalcDossier = -1;
    bool autoCalcCode = false;
    QString codePrefix;
    QString codeSuffix;
    int formatCodeCount = 1;
    // Windows: -1 means not stored
    int left = -1, top = -1, width = -1, height = -1;
    QString state; // "wsNormal", "wsMinimized", "wsMaximized"
    bool style = false;
    // Scan
    QString twainSource;
    bool showTwainUi = false;
    int maxWidth = 5000;
    int jpegQuality = 100;
    // SMTP
    QString smtpName, smtpEmail, smtpHost;
    int smtpPort = 25;
    // Wine
    bool alarm = false;
    // Design
    bool oldDesign = false;

    // The AutoCalc keys are read and written only for a dossier id >= 0, and
    // written only for the dossier they were read for: another dossier's
    // values are never overwritten with them.
    static AppSettings read(const QString &path, qint64 dossier);
    bool write(const QString &path, qint64 dossier) const;
    // Takes the AutoCalc values of another dossier (when one is opened).
    void readAutoCalc(const QString &path, qint64 dossier);

private:
    void readAutoCalc(const IniFile &ini, qint64 dossier);
};
