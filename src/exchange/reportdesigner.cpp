/*
 * Edits a report template file as plain text in a dialog, shows the cursor's line, and writes the
 * file only after report::parseTemplate reads the text without throwing. The editor document's
 * modified flag links the steps. setText and a successful save clear it, and reject, reached by
 * the Close button, asks before dropping changes while it is set. A successful save accepts the
 * dialog.
 */
#include "reportdesigner.h"

#include "platform/prompt.h"
#include "platform/reporttemplate.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextBlock>
#include <QVBoxLayout>

TReportDesigner::TReportDesigner(const QString &templateFile, QWidget *parent)
    : QDialog(parent)
    , m_file(templateFile)
{
    setObjectName(QStringLiteral("TReportDesigner"));
    setWindowTitle(QStringLiteral(" Modèle du rapport : ") + QFileInfo(templateFile).fileName());
    setSizeGripEnabled(true);

    Memo_Template = new QPlainTextEdit(this);
    Memo_Template->setObjectName(QStringLiteral("Memo_Template"));
    Memo_Template->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo_Template->setLineWrapMode(QPlainTextEdit::NoWrap);
    Lab_Line = new QLabel(this);
    Lab_Line->setObjectName(QStringLiteral("Lab_Line"));
    Btn_Save = dialogButton(this, "Btn_Save", QStringLiteral("&Enregistrer"));
    Btn_Close = dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer"));
    // Enter belongs to the text.
    for (QPushButton *b : {Btn_Save, Btn_Close})
        b->setAutoDefault(false);

    auto *help =
        new QLabel(QStringLiteral("Le format des modèles est décrit dans le fichier FORMAT.md du dossier des rapports."), this);
    help->setWordWrap(true);
    auto *bottom = buttonRow({Btn_Save, Btn_Close});
    bottom->insertWidget(0, Lab_Line);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(help);
    layout->addWidget(Memo_Template, 1);
    layout->addLayout(bottom);
    resize(900, 640);

    // An unreadable file opens as an empty editor with no message; the text is read as UTF-8, the
    // encoding save writes.
    QFile file(templateFile);
    if (file.open(QIODevice::ReadOnly))
        setText(QString::fromUtf8(file.readAll()));
    connect(Memo_Template, &QPlainTextEdit::cursorPositionChanged, this, &TReportDesigner::showLine);
    connect(Btn_Save, &QPushButton::clicked, this, command::guarded([this] {
                if (save())
                    accept();
            }));
    connect(Btn_Close, &QPushButton::clicked, this, &TReportDesigner::reject);
    showLine();
    Memo_Template->setFocus();
}

QString TReportDesigner::text() const
{
    return Memo_Template->toPlainText();
}

void TReportDesigner::setText(const QString &text)
{
    Memo_Template->setPlainText(text);
    // Loading does not count as an edit, so closing right after opening does not ask.
    Memo_Template->document()->setModified(false);
}

void TReportDesigner::showLine()
{
    // blockNumber counts from zero; the label counts lines from 1.
    Lab_Line->setText(QStringLiteral("Ligne %1").arg(Memo_Template->textCursor().blockNumber() + 1));
}

bool TReportDesigner::save()
{
    try {
        // The parse result is discarded: only whether it throws matters. The template's own folder
        // is passed with it.
        report::parseTemplate(text(), QFileInfo(m_file).absolutePath());
    } catch (const report::Error &e) {
        if (e.line() > 0) {
            // Error lines count from 1 and text blocks from 0; a line of 0 or less leaves the
            // cursor where it is.
            QTextCursor at(Memo_Template->document()->findBlockByNumber(e.line() - 1));
            Memo_Template->setTextCursor(at);
        }
        prompt::error(e.message() + QStringLiteral("\nLe modèle n'a pas été enregistré."));
        return false;
    }
    QSaveFile file(m_file);
    // QSaveFile replaces the file only on commit, so a failed open, write or commit leaves the old
    // template as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text().toUtf8()) < 0 || !file.commit()) {
        prompt::error(QStringLiteral("Le modèle « %1 » n'a pas pu être enregistré : %2").arg(m_file, file.errorString()));
        return false;
    }
    // Cleared so that closing after a save does not ask.
    Memo_Template->document()->setModified(false);
    return true;
}

// Changes are not dropped without asking.
void TReportDesigner::reject()
{
    // When prompt::question returns false the dialog stays open with its text.
    if (Memo_Template->document()->isModified()
        && !prompt::question(QStringLiteral("Abandonner les modifications du modèle « %1 » ?").arg(QFileInfo(m_file).fileName()),
                             {}, false))
        return;
    QDialog::reject();
}
