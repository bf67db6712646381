/*
 * Dialog that composes a mail with given attachments and sends it by SMTP to the server from the
 * application settings. setAttachments keeps the encoded entries and lists each file's name, type
 * and size; send builds a Letter from the fields, adds each entry's path, composes and sends it
 * while a progress gauge follows the sent bytes. Ok runs send inside a guard and closes with 1
 * only on success; Cancel closes with 2.
 */
#include "sendemail.h"

#include "cellar/mail.h"
#include "platform/prompt.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/progresswindows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TSendEmail::TSendEmail(const AppSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TSendEmail"));
    setWindowTitle(QStringLiteral("  Envoyer un email"));

    const auto line = [this](const char *name) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Ed_To = line("Ed_To");
    Ed_Copy = line("Ed_Copy");
    Ed_Subject = line("Ed_Subject");
    List_Attachments = new QListWidget(this);
    List_Attachments->setObjectName(QStringLiteral("List_Attachments"));
    List_Attachments->setIconSize({32, 32});
    List_Attachments->setMaximumHeight(120);
    Ed_Body = new QPlainTextEdit(this);
    Ed_Body->setObjectName(QStringLiteral("Ed_Body"));
    Ed_Body->setTabChangesFocus(true);
    Chk_Priority = new QCheckBox(QStringLiteral("Priotité haute"), this);
    Chk_Priority->setObjectName(QStringLiteral("Chk_Priority"));
    Chk_Receipt = new QCheckBox(QStringLiteral("Confirmation de lecture"), this);
    Chk_Receipt->setObjectName(QStringLiteral("Chk_Receipt"));
    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler"));
    Btn_Cancel->setAutoDefault(false);
    Btn_Ok->setDefault(true);

    // Ok follows edits of the recipient and subject; showEvent sets its state at first display.
    connect(Ed_To, &QLineEdit::textChanged, this, &TSendEmail::refreshCommands);
    connect(Ed_Subject, &QLineEdit::textChanged, this, &TSendEmail::refreshCommands);
    // The dialog closes only when send returns true; otherwise it stays open with its fields.
    connect(Btn_Ok, &QPushButton::clicked, this, command::guarded([this] {
                if (send())
                    done(1);
            }));
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Destinataire"), Ed_To);
    form->addRow(QStringLiteral("Copie"), Ed_Copy);
    form->addRow(QStringLiteral("Sujet"), Ed_Subject);
    form->addRow(QStringLiteral("Pièce(s) jointe(s)"), List_Attachments);
    form->addRow(QStringLiteral("Message"), Ed_Body);
    auto *checks = new QHBoxLayout;
    checks->addWidget(Chk_Priority);
    checks->addWidget(Chk_Receipt);
    checks->addStretch(1);
    form->addRow(QString(), checks);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(620, 520);
    Ed_To->setFocus();
}

void TSendEmail::setAttachments(const QStringList &entries, const QList<QImage> &icons)
{
    // The entries are kept as given, to be parsed again in send.
    m_entries = entries;
    List_Attachments->clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const mail::Attachment a = mail::parseAttachment(entries[i]);
        auto *item =
            new QListWidgetItem(QFileInfo(a.path).fileName() + u'\n' + a.type + QStringLiteral(" - ") + a.size, List_Attachments);
        // Icons match entries by index; a shorter icon list leaves the later items without one.
        if (i < icons.size())
            item->setIcon(QIcon(QPixmap::fromImage(icons[i])));
    }
    // Selects the first attachment when there is one.
    if (List_Attachments->count() > 0)
        List_Attachments->setCurrentRow(0);
}

void TSendEmail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refreshCommands();
}

void TSendEmail::refreshCommands()
{
    // A recipient or a subject is enough; copy and body do not count.
    Btn_Ok->setEnabled(!Ed_Subject->text().isEmpty() || !Ed_To->text().isEmpty());
}

bool TSendEmail::send()
{
    mail::Letter letter{Ed_To->text(),
                        Ed_Copy->text(),
                        Ed_Subject->text(),
                        Ed_Body->toPlainText(),
                        Chk_Priority->isChecked(),
                        Chk_Receipt->isChecked(),
                        {}};
    for (const QString &entry : m_entries)
        letter.files << mail::parseAttachment(entry).path;
    // The total is taken from the entries; the gauge only appears when it is above zero.
    const qint64 expected = mail::expectedBytes(m_entries);
    TNewGauge gauge(this);
    gauge.setMessage(QStringLiteral("Envoie du message ..."));
    bool shown = false;
    const bool sent = smtp::send(mail::server(m_settings), mail::compose(m_settings, letter), [&](qint64 sentBytes, qint64) {
        if (!shown && expected > 0) {
            // The gauge takes an int, so its maximum is the total plus 1, capped at INT_MAX, and
            // it starts at 1.
            gauge.setMaximum(int(std::min<qint64>(expected + 1, INT_MAX)));
            gauge.setPosition(1);
            gauge.open();
            shown = true;
        }
        if (shown)
            gauge.setPosition(int(std::min<qint64>(sentBytes, INT_MAX)));
        // Lets the gauge repaint while sending; the callback always returns true.
        QCoreApplication::processEvents();
        return true;
    });
    // The gauge is finished whether or not the message went out.
    gauge.finish();
    if (sent)
        prompt::information(QStringLiteral("Le message a bien été expédié."));
    return sent;
}
