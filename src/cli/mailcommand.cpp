/*
 * Builds a letter from the mail command's options and file arguments, reads the SMTP settings from
 * the program's ini file in the user data folder, and sends the letter, reporting success on
 * stdout and problems on stderr.
 */
#include "mailcommand.h"

#include "cellar/mail.h"
#include "storage/appfolders.h"
#include "storage/appsettings.h"

#include <QFileInfo>
#include <cstdio>

namespace cli {

namespace {

void say(FILE *to, const QString &line)
{
    std::fputs(line.toUtf8().constData(), to);
    std::fputc('\n', to);
}

} // namespace

int runMailCommand(const QString &userData, const QStringList &args)
{
    mail::Letter letter;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool valued = a == u"--to" || a == u"--subject" || a == u"--body";
        // A valued option in last place has nothing to take, so the arguments do not fit: "--to"
        // alone returns 2.
        if (valued && i + 1 >= args.size())
            return 2;
        // Any other word starting with -- is unknown; every remaining word is an attachment, made
        // absolute against the current directory.
        if (a == u"--to")
            letter.to = args[++i];
        else if (a == u"--subject")
            letter.subject = args[++i];
        else if (a == u"--body")
            letter.body = args[++i];
        else if (a.startsWith(QStringLiteral("--")))
            return 2;
        else
            letter.files << QFileInfo(a).absoluteFilePath();
    }
    if (letter.to.isEmpty() || letter.files.isEmpty())
        return 2;

    // userData ends with a slash, as main builds it, so the ini name is simply appended.
    const QString settingsFile = userData + app::kExecutableName.toLower() + QStringLiteral(".ini");
    const AppSettings settings = AppSettings::read(settingsFile, -1);
    if (!mail::SmtpSettingsComplete(settings)) {
        say(stderr, QStringLiteral("Les paramètres d'envoi (nom, adresse et serveur SMTP) sont incomplets dans %1 : "
                                   "renseignez-les dans les propriétés du programme.")
                        .arg(settingsFile));
        return 1;
    }
    try {
        smtp::send(mail::server(settings), mail::compose(settings, letter));
    } catch (const smtp::Error &e) {
        say(stderr, e.message());
        return 1;
    }
    say(stdout, QStringLiteral("Message envoyé à %1 avec %2 pièce(s) jointe(s).").arg(letter.to).arg(letter.files.size()));
    return 0;
}

} // namespace cli
