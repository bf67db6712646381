#pragma once
#include <QDialog>
#include <QImage>
#include <QStringList>

struct AppSettings;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// TSendEmail: a message around the documents handed over, sent by the
// program itself to the SMTP server of the settings. Result 1 once sent,
// 2 on cancel; on a failure the window stays as it was.
class TSendEmail : public QDialog
{
    Q_OBJECT
public:
    explicit TSendEmail(const AppSettings &settings, QWidget *parent = nullptr);

    // Attachment entries ("Id%&a%path%&b%type%&c%size%&d%") and their icons.
    void setAttachments(const QStringList &entries, const QList<QImage> &icons);
    // Sends; true once the server took the message.
    bool send();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshCommands();

    const AppSettings &m_settings;
    QStringList m_entries;

    QLineEdit *Ed_To, *Ed_Copy, *Ed_Subject;
    QListWidget *List_Attachments;
    QPlainTextEdit *Ed_Body;
    QCheckBox *Chk_Priority, *Chk_Receipt;
    QPushButton *Btn_Ok, *Btn_Cancel;
};
