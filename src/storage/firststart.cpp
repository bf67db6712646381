/*
 * Prepares the data folder at start-up. A database left under its "~" name is handled first. An
 * existing database then only needs the missing settings files. Otherwise the database, its
 * pictures and its files are copied from the installation's Data folder or from the template
 * folder. handleStranded only renames and tells the user, while firstStartCopy chooses the source
 * and the outcome.
 */
#include "firststart.h"
#include "platform/progress.h"

#include "platform/paths.h"
#include "platform/prompt.h"
#include "storage/dbsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace app {
namespace {

void copyAll(const QString &from, const QString &to, const QString &pattern)
{
    const QDir source(from);
    for (const QString &name : source.entryList({pattern}, QDir::Files)) {
        // QFile::copy does not overwrite, so an existing target is removed first; each copy then
        // gets owner write permission.
        QFile::remove(to + name);
        QFile::copy(source.filePath(name), to + name);
        QFile(to + name).setPermissions(QFile(to + name).permissions() | QFileDevice::WriteOwner);
    }
}

void copyMissingSettings(const Folders &folders)
{
    copyMissingFile(QStringLiteral("SortList.def"), folders);
    copyMissingFile(QFileInfo(folders.settingsFile()).fileName(), folders);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A compaction of an older version that was cut short left the database
// under its "~" name: it is the user's data, never to be hidden by a template.
enum class Stranded { None, PutBack, Kept, Failed };

Stranded handleStranded(const QString &target)
{
    const QString tilde = strandedName(target);
    if (!QFileInfo(tilde).isFile())
        return Stranded::None;
    // With both names present the open database keeps its name and the "~" file is only reported,
    // left for the user.
    if (QFileInfo::exists(target)) {
        prompt::information(QStringLiteral("Le fichier %1, laissé par un compactage interrompu, est conservé pour examen : "
                                           "la base de données ouverte est %2.\n"
                                           "Supprimez ce fichier quand vous n'en aurez plus besoin.")
                                .arg(native(tilde), native(target)));
        return Stranded::Kept;
    }
    // The "~" file is renamed back only when nothing holds the real name; a failed rename ends
    // start-up.
    if (!QFile::rename(tilde, target)) {
        prompt::error(QStringLiteral("EXECUTION IMPOSSIBLE !!\n\nLa base de données se trouve sous le nom %1, laissé par un "
                                     "compactage interrompu, et ne peut pas être remise sous son nom %2.\n"
                                     "Renommez ce fichier vous-même, puis relancez le programme.")
                          .arg(native(tilde), native(target)));
        return Stranded::Failed;
    }
    prompt::warning(QStringLiteral("La base de données se trouvait sous le nom %1, laissé par un compactage interrompu : "
                                   "elle a été remise sous son nom %2.")
                        .arg(native(tilde), native(target)));
    return Stranded::PutBack;
}

} // namespace

QString strandedName(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    QString name = info.fileName();
    const int dot = int(name.indexOf(u'.'));
    // With no dot the "~" goes at the end; for a.b.c it goes before the first dot, giving a~.b.c.
    name.insert(dot < 0 ? name.size() : dot, u'~');
    return info.path() + u'/' + name;
}

FirstStart firstStartCopy(const Folders &folders, const DbSettings &db, Progress &progress)
{
    const QString target = db.databasePath();
    const QString file = paths::fromSetting(db.databaseFile);
    // Runs before the existence test, so a database put back under its name counts as present and
    // is not overwritten by a copy.
    if (handleStranded(target) == Stranded::Failed)
        return FirstStart::Failed;
    if (QFile::exists(target)) {
        copyMissingSettings(folders);
        return FirstStart::NotNeeded;
    }
    // The empty entry creates the data folder itself; the names are appended directly, so
    // dataFolder must end with '/'.
    for (const char *sub : {"", "Access", "Images", "Files"})
        QDir().mkpath(db.dataFolder + QLatin1String(sub));

    const QString programData = folders.program + QStringLiteral("Data/");
    // The installation's own data is used only when its database file exists and the installation
    // also has dsn.ini or db.ini; otherwise the template's Data folder is the source.
    const bool fromProgram = QFile::exists(programData + file)
                             && (QFile::exists(folders.program + QStringLiteral("dsn.ini"))
                                 || QFile::exists(folders.program + QStringLiteral("db.ini")));
    const QString source = fromProgram ? programData : folders.templateFolder() + QStringLiteral("Data/");
    if (!QFile::exists(source + file)) {
        prompt::warning(
            QStringLiteral("EXECUTION IMPOSSIBLE !!\n\n"
                           "Certains composants nécessaires au bon fonctionnement de cette application sont introuvables.\n"
                           "Effectuez une nouvelle installation de l'application afin de résoudre ce problème."));
        return FirstStart::Failed;
    }

    progress.setTask(QStringLiteral("TRANSFERT DES DONNEES"));
    progress.setMessage(QStringLiteral("Quelques instants, SVP ..."));
    progress.setMaximum(3);
    progress.setPosition(0);
    // The progress window opens only for the installation's own data; the template copy runs
    // without it though its values are still set.
    if (fromProgram)
        progress.open();
    const auto announce = [&](const char *what) {
        progress.setMessage(QString::fromUtf8(what));
        // processEvents lets each new message show between the blocking copies.
        QCoreApplication::processEvents();
    };
    announce("Copie de la base de données");
    // The result is checked only after the pictures and files are copied and the progress
    // finished.
    const bool copied = QFile::copy(source + file, target);
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    progress.step();
    announce("Copie des images");
    copyAll(source + QStringLiteral("Images"), db.dataFolder + QStringLiteral("Images/"), QStringLiteral("*.jpg"));
    progress.step();
    announce("Copie des fichiers");
    copyAll(source + QStringLiteral("Files"), db.dataFolder + QStringLiteral("Files/"), QStringLiteral("*.f"));
    progress.step();
    progress.finish();

    if (!copied) {
        prompt::error(
            QStringLiteral("EXECUTION IMPOSSIBLE !!\n\nLa base de données n'a pas pu être copiée dans le répertoire :\n")
            + db.dataFolder);
        return FirstStart::Failed;
    }
    if (fromProgram)
        prompt::warning(QStringLiteral("IMPORTANT !!\n\nLa base de données a été transférée dans le réperoire :\n")
                        + db.dataFolder + QStringLiteral("\n\nNE SUPPRIMEZ PAS CE REPERTOIRE"));
    // Every outcome that is not Failed ends with the missing settings copied.
    copyMissingSettings(folders);
    return fromProgram ? FirstStart::CopiedProgramData : FirstStart::CopiedTemplate;
}

} // namespace app
