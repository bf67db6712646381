/*
 * Works out where the installed files and the user's data live, and prepares the data folder.
 * findProgramFolder and userDataRules gather facts about the installation. prepareUserDataFolder
 * turns those facts into a folder path, creating it with warning text files and a fixed set of
 * subfolders. copyMissingFile then fills gaps in that folder from the installed files. writeTest
 * checks that a path can be written and shows an error to the user when it cannot.
 */
#include "appfolders.h"

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStorageInfo>

namespace app {

QString upgradeScriptName(const QString &version)
{
    // Every dot is removed: "1.93" gives BD_193.maj and "2.1.0" gives BD_210.maj.
    QString digits = version;
    digits.remove(u'.');
    return QStringLiteral("BD_") + digits + QStringLiteral(".maj");
}

QString findProgramFolder()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    // The share subfolder next to the executable's folder is tried first; without it, the
    // executable's own folder is used.
    const QString installed = bin.absoluteFilePath(QStringLiteral("../" TONNEL_SHARE_SUBDIR));
    if (QDir(installed).exists())
        return paths::folder(QDir::cleanPath(installed));
    return paths::folder(bin.absolutePath());
}

UserDataRules userDataRules(const QString &programFolder)
{
    UserDataRules r;
    const IniFile directories(programFolder + QStringLiteral("directories.ini"));
    // May be empty, which prepareUserDataFolder treats as "under the documents folder".
    r.appDataDir = directories.value(QStringLiteral("Path"), QStringLiteral("AppDataDir"));
    r.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    r.developerCopy = QFile::exists(programFolder + kExecutableName + QStringLiteral(".dpr"));
    // Removable media are mounted under /media or /run/media; a copy there
    // that is not a system installation keeps its data with it.
    const QString root = QStorageInfo(programFolder).rootPath();
    // Both conditions must hold: a root under /media/ or /run/media/, and a program folder not
    // under /usr/.
    r.removable = (root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/")))
                  && !programFolder.startsWith(QStringLiteral("/usr/"));
    return r;
}

namespace {

bool writeWarning(const QString &folder, const QString &text)
{
    QFile f(folder + QStringLiteral("Avertissement.txt"));
    // Truncate replaces any earlier warning. Only a failure to open reports false; the result of
    // the write is not checked.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(text.toUtf8());
    return true;
}

bool makeFolder(const QString &folder)
{
    return QDir().mkpath(folder);
}

} // namespace

QString plainLetters(const QString &text)
{
    static const std::pair<QString, QChar> table[] = {{QStringLiteral("éèêë"), u'e'}, {QStringLiteral("àâä"), u'a'},
                                                      {QStringLiteral("ùûü"), u'u'},  {QStringLiteral("ôö"), u'o'},
                                                      {QStringLiteral("îï"), u'i'},   {QStringLiteral("ç"), u'c'}};
    QString out = text;
    // Each character is compared with every group, and only lower-case letters are listed, so
    // "Été" becomes "Éte".
    for (QChar &c : out)
        for (const auto &[from, to] : table)
            if (from.contains(c))
                c = to;
    return out;
}

QString prepareUserDataFolder(const QString &programFolder, const UserDataRules &rules)
{
    QString userData;
    // Any of three cases keeps the data beside the program: AppDataDir set to "appexe" in any
    // letter case, a developer copy, or a removable drive.
    if (rules.appDataDir.compare(QStringLiteral("appexe"), Qt::CaseInsensitive) == 0 || rules.developerCopy || rules.removable) {
        userData = programFolder;
    } else {
        // With no AppDataDir the base is the documents folder plus the maker folder; otherwise it
        // is AppDataDir, given its final '/' by paths::folder.
        const QString base =
            rules.appDataDir.isEmpty() ? paths::folder(rules.documents) + kMakerFolder + u'/' : paths::folder(rules.appDataDir);
        // Warnings are written only into folders created just now; a folder that cannot be created
        // makes the whole call return empty, while a failed warning is ignored.
        if (!QDir(base).exists()) {
            if (!makeFolder(base))
                return {};
            writeWarning(base, QStringLiteral("ATTENTION : NE SUPPRIMEZ PAS CE REPERTOIRE \n\n"
                                              "Ce répertoire contient les données des logiciels édités par ")
                                   + kMaker + u'\n' + kMakerContact + u'\n' + kMakerWeb + u'\n');
        }
        // Each program gets its own folder under the base, named with its accents replaced.
        userData = base + plainLetters(kDisplayName) + u'/';
        if (!QDir(userData).exists()) {
            if (!makeFolder(userData))
                return {};
            writeWarning(userData, QStringLiteral("ATTENTION : NE SUPPRIMEZ PAS CE REPERTOIRE \n\n"
                                                  "Ce répertoire contient les données du logiciels ")
                                       + kDisplayName + QStringLiteral(" édités par ") + kMaker + u'\n' + kMakerContact + u'\n'
                                       + kMakerWeb + u'\n');
        }
    }
    // Run on every call, and failures are ignored; mkpath creates missing parents and succeeds on
    // folders that already exist.
    for (const char *sub : {"Export", "Html", "Backup", "Data", "Data/Access", "Data/Images", "Data/Files"})
        makeFolder(userData + QLatin1String(sub));
    return userData;
}

bool copyMissingFile(const QString &name, const Folders &folders)
{
    const QString target = folders.userData + name;
    // An existing file is never overwritten, and false is returned for it too.
    if (QFile::exists(target))
        return false;
    // Searched in this order, and the first source found decides: if its copy fails, false is
    // returned without trying the later folders.
    for (const QString &from : {folders.program, folders.templateFolder(), QString(folders.program + QStringLiteral("Maj/"))}) {
        if (QFile::exists(from + name)) {
            const bool ok = QFile::copy(from + name, target);
            // QFile::copy keeps the source's permissions, so owner write is added to make a copy
            // of a read-only source editable.
            if (ok)
                QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
            return ok;
        }
    }
    return false;
}

bool writeTest(const QString &label, const QString &path)
{
    QFile f(path);
    // Succeeds only if the file opens and all 6 bytes are written; the file must then also be
    // removed, or the test counts as failed.
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("admin\n") == 6;
    f.close();
    if (ok && f.remove())
        return true;
    // Only a to z change case, as the message always had it.
    QString upper = label;
    for (QChar &c : upper)
        if (c >= u'a' && c <= u'z')
            c = c.toUpper();
    // The message names the folder that holds path, not the file itself.
    prompt::error(upper
                  + QStringLiteral(" : EXECUTION IMPOSSIBLE\n\nPour utiliser ce logiciel vous devez :\n\n"
                                   "  - Soit avoir un compte administrateur\n"
                                   "  - Soit avoir des droits en écriture sur le répertoire : ")
                  + QFileInfo(path).absolutePath() + QStringLiteral("\n\n"));
    return false;
}

} // namespace app
