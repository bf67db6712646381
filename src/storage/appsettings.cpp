/*
 * Maps AppSettings to an INI file section by section: read fills a fresh struct key by key, and
 * write copies every member into the file it opens, then saves it under the same path. The
 * constants below name the Properties, AutoCalc, Windows, Scan and SMTP sections. The AutoCalc
 * keys carry the dossier id in their names and go through readAutoCalc. read calls readAutoCalc,
 * and it can also be called alone when another dossier is opened. An AutoCalc set is written back
 * only for the dossier recorded in autoCalcDossier.
 */
#include "appsettings.h"

#include "platform/ini.h"

namespace {

const QString P = QStringLiteral("Properties");
const QString A = QStringLiteral("AutoCalc");
const QString W = QStringLiteral("Windows");
const QString S = QStringLiteral("Scan");
const QString M = QStringLiteral("SMTP");

// Builds a per-dossier key name: perDossier("CodePrefix", 12) gives "CodePrefix#12", so each
// dossier keeps its own AutoCalc keys in one section.
QString perDossier(const char *key, qint64 dossier)
{
    return QLatin1String(key) + u'#' + QString::number(dossier);
}

} // namespace

void AppSettings::readAutoCalc(const QString &path, qint64 dossier)
{
    readAutoCalc(IniFile(path), dossier);
}

void AppSettings::readAutoCalc(const IniFile &ini, qint64 dossier)
{
    // A default-constructed AppSettings supplies the member initializers, so each dossier starts
    // from the same AutoCalc values and nothing from a dossier read earlier survives.
    const AppSettings defaults;
    // Any negative id is stored as -1, which write's dossier >= 0 test never matches, so values
    // left at their defaults here are never written.
    autoCalcDossier = dossier < 0 ? -1 : dossier;
    autoCalcCode = defaults.autoCalcCode;
    codePrefix = defaults.codePrefix;
    codeSuffix = defaults.codeSuffix;
    formatCodeCount = defaults.formatCodeCount;
    if (dossier < 0)
        return;
    autoCalcCode = ini.boolValue(A, perDossier("AutoCalcCode", dossier), false);
    codePrefix = ini.value(A, perDossier("CodePrefix", dossier));
    codeSuffix = ini.value(A, perDossier("CodeSufix", dossier));
    formatCodeCount = ini.intValue(A, perDossier("FormatCodeCount", dossier), 1);
}

// The fallback passed for each key equals the member initializer in the header, so a missing key
// gives the same value as a fresh struct.
AppSettings AppSettings::read(const QString &path, qint64 dossier)
{
    const IniFile ini(path);
    AppSettings s;
    s.firstLaunch = ini.boolValue(P, QStringLiteral("FirstLaunch"), true);
    s.testMdac = ini.boolValue(P, QStringLiteral("TestMdac"), false);
    s.splash = ini.boolValue(P, QStringLiteral("Splash"), true);
    s.sortId = ini.intValue(P, QStringLiteral("SortId"), 0);
    s.hideBigFontMsg = ini.boolValue(P, QStringLiteral("HideBigFontMsg"), false);
    s.showCalendar = ini.boolValue(P, QStringLiteral("ShowCalendar"), false);
    s.language = ini.value(P, QStringLiteral("Language"));
    // Reuses the already-loaded file instead of opening path a second time.
    s.readAutoCalc(ini, dossier);
    s.left = ini.intValue(W, QStringLiteral("Left"), -1);
    s.top = ini.intValue(W, QStringLiteral("Top"), -1);
    s.width = ini.intValue(W, QStringLiteral("Width"), -1);
    s.height = ini.intValue(W, QStringLiteral("Height"), -1);
    s.state = ini.value(W, QStringLiteral("State"));
    s.style = ini.boolValue(W, QStringLiteral("Style"), false);
    s.twainSource = ini.value(S, QStringLiteral("TwainSource"));
    s.showTwainUi = ini.boolValue(S, QStringLiteral("ShowTwainUI"), false);
    s.maxWidth = ini.intValue(S, QStringLiteral("MaxWidth"), 5000);
    s.jpegQuality = ini.intValue(S, QStringLiteral("JpegQuality"), 100);
    s.smtpName = ini.value(M, QStringLiteral("Name"));
    s.smtpEmail = ini.value(M, QStringLiteral("Email"));
    s.smtpHost = ini.value(M, QStringLiteral("Host"));
    s.smtpPort = ini.intValue(M, QStringLiteral("Port"), 25);
    s.alarm = ini.boolValue(QStringLiteral("Wine"), QStringLiteral("Alarm"), false);
    s.oldDesign = ini.boolValue(QStringLiteral("Design"), QStringLiteral("old"), false);
    return s;
}

// The file is opened first, so keys this struct does not set, such as other dossiers' AutoCalc
// keys, are saved back unchanged.
bool AppSettings::write(const QString &path, qint64 dossier) const
{
    IniFile ini(path);
    ini.setBool(P, QStringLiteral("FirstLaunch"), firstLaunch);
    ini.setBool(P, QStringLiteral("TestMdac"), testMdac);
    ini.setBool(P, QStringLiteral("Splash"), splash);
    ini.setInt(P, QStringLiteral("SortId"), sortId);
    ini.setBool(P, QStringLiteral("HideBigFontMsg"), hideBigFontMsg);
    ini.setBool(P, QStringLiteral("ShowCalendar"), showCalendar);
    // An empty language is written only over a key that already exists, which clears it; a file
    // without the key does not get an empty one added.
    if (!language.isEmpty() || ini.hasKey(P, QStringLiteral("Language")))
        ini.setValue(P, QStringLiteral("Language"), language);
    // Read for dossier 5, then written with 7: the test fails and dossier 7's keys stay as they
    // are; with -1 nothing is written.
    if (dossier >= 0 && dossier == autoCalcDossier) {
        ini.setBool(A, perDossier("AutoCalcCode", dossier), autoCalcCode);
        ini.setValue(A, perDossier("CodePrefix", dossier), codePrefix);
        ini.setValue(A, perDossier("CodeSufix", dossier), codeSuffix);
        ini.setInt(A, perDossier("FormatCodeCount", dossier), formatCodeCount);
    }
    ini.setInt(W, QStringLiteral("Left"), left);
    ini.setInt(W, QStringLiteral("Top"), top);
    ini.setInt(W, QStringLiteral("Width"), width);
    ini.setInt(W, QStringLiteral("Height"), height);
    ini.setValue(W, QStringLiteral("State"), state);
    ini.setBool(W, QStringLiteral("Style"), style);
    ini.setValue(S, QStringLiteral("TwainSource"), twainSource);
    ini.setBool(S, QStringLiteral("ShowTwainUI"), showTwainUi);
    ini.setInt(S, QStringLiteral("MaxWidth"), maxWidth);
    ini.setInt(S, QStringLiteral("JpegQuality"), jpegQuality);
    ini.setValue(M, QStringLiteral("Name"), smtpName);
    ini.setValue(M, QStringLiteral("Email"), smtpEmail);
    ini.setValue(M, QStringLiteral("Host"), smtpHost);
    ini.setInt(M, QStringLiteral("Port"), smtpPort);
    ini.setBool(QStringLiteral("Wine"), QStringLiteral("Alarm"), alarm);
    ini.setBool(QStringLiteral("Design"), QStringLiteral("old"), oldDesign);
    // Nothing reaches the disk until this call, and its result is returned as is.
    return ini.saveAs(path);
}
