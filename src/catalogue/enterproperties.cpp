/*
 * Builds the settings dialog's two tab pages, fills its boxes from an AppSettings, checks them on
 * OK and hands them back. The caller calls setValues before exec and values after a result of 1.
 * Each number box has an InputCheck with a whole-number rule, and values reads each number from
 * its check's reading rather than from the box's text. accept keeps the dialog open while any
 * check fails, then raises a width under 500 or a quality under 10 before closing with 1. The
 * TWAIN box offers the scanner's sources, from its drop button or from Enter.
 */
#include "enterproperties.h"

#include "platform/scanner.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"
#include "shell/formboxes.h"
#include "shell/inputbox.h"
#include "shell/strlist.h"
#include "storage/appsettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Whole-number rule whose range runs from 0 to max; the width, quality and port boxes share it,
// each with its own maximum.
input::Rule whole(int max)
{
    return {input::Kind::Whole, 0, double(max), 0, 0, {}, true};
}

// The check's current reading as an integer; toLongLong gives 0 for a value that does not convert,
// so an unreadable box reads as 0, which accept then raises for width and quality.
qint64 valueOf(const InputCheck *check)
{
    return check->reading().value.toLongLong();
}

} // namespace

TEnterProperties::TEnterProperties(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TEnterProperties"));
    setWindowTitle(QStringLiteral("  Propriétés"));

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setTabPosition(QTabWidget::South);

    // Page "Général"
    auto *general = new QWidget(PageControl);
    Ed_TwainSource = lineBox(general, "Ed_TwainSource", 0, true);
    // Filtered so that Enter in this box opens the source list (see eventFilter) instead of
    // reaching the default OK button.
    Ed_TwainSource->installEventFilter(this);
    Btn_TwainSource = dropButton(general, "Btn_TwainSource");
    Chk_ShowTwainUI = new QCheckBox(QStringLiteral("Afficher la fenêtre du pilote"), general);
    Chk_ShowTwainUI->setObjectName(QStringLiteral("Chk_ShowTwainUI"));
    Ed_MaxWidth = lineBox(general, "Ed_MaxWidth", 70);
    // Four characters hold every value up to the rule's 5000; the quality box below has the same
    // rule and limit.
    Ed_MaxWidth->setMaxLength(4);
    Ed_JpegQuality = lineBox(general, "Ed_JpegQuality", 70);
    Ed_JpegQuality->setMaxLength(4);
    m_maxWidth = new InputCheck(Ed_MaxWidth, whole(5000), QStringLiteral("Largeur maximale (pixel)"));
    m_quality = new InputCheck(Ed_JpegQuality, whole(5000), QStringLiteral("Taux de compression Jpeg"));
    Chk_Alarm = new QCheckBox(QStringLiteral("Afficher les alcools en alertes au démarrage du logiciel"), general);
    Chk_Alarm->setObjectName(QStringLiteral("Chk_Alarm"));
    connect(Btn_TwainSource, &QToolButton::clicked, this, command::guarded([this] { chooseSource(); }));

    auto *scan = new QGroupBox(QStringLiteral(" Paramètrage du scanner "), general);
    auto *scanForm = new QFormLayout(scan);
    scanForm->addRow(QStringLiteral("Source TWAIN"), boxRow({Ed_TwainSource, Btn_TwainSource}, false));
    scanForm->addRow(QString(), Chk_ShowTwainUI);
    scanForm->addRow(QStringLiteral("Largeur maximale (pixel)"), Ed_MaxWidth);
    scanForm->addRow(QStringLiteral("Taux de compression Jpeg"), Ed_JpegQuality);
    auto *opening = new QGroupBox(QStringLiteral(" Action à l'ouverture "), general);
    auto *openingLayout = new QVBoxLayout(opening);
    openingLayout->addWidget(Chk_Alarm);
    auto *generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(scan);
    generalLayout->addWidget(opening);
    generalLayout->addStretch(1);
    PageControl->addTab(general, QStringLiteral("Général"));

    // Page "Serveur SMTP"
    auto *smtpPage = new QWidget(PageControl);
    Ed_SmtpName = lineBox(smtpPage, "Ed_SmtpName");
    Ed_SmtpEmail = lineBox(smtpPage, "Ed_SmtpEmail");
    Ed_SmtpHost = lineBox(smtpPage, "Ed_SmtpHost");
    Ed_SmtpPort = lineBox(smtpPage, "Ed_SmtpPort", 70);
    // Six characters leave room for the five digits of 65535.
    Ed_SmtpPort->setMaxLength(6);
    // Every TCP port: 5000 would refuse the submission ports' neighbours and many others.
    m_port = new InputCheck(Ed_SmtpPort, whole(65535), QStringLiteral("Port SMTP"));
    auto *smtp =
        new QGroupBox(QStringLiteral(" Paramètres pour l'envoi de documents (images ou fichiers) par emails "), smtpPage);
    auto *smtpForm = new QFormLayout(smtp);
    smtpForm->addRow(QStringLiteral("Nom"), Ed_SmtpName);
    smtpForm->addRow(QStringLiteral("Email"), Ed_SmtpEmail);
    smtpForm->addRow(QStringLiteral("Serveur SMTP"), Ed_SmtpHost);
    smtpForm->addRow(QStringLiteral("Port SMTP"), Ed_SmtpPort);
    auto *smtpLayout = new QVBoxLayout(smtpPage);
    smtpLayout->addWidget(smtp);
    smtpLayout->addStretch(1);
    PageControl->addTab(smtpPage, QStringLiteral("Serveur SMTP"));

    Btn_Ok = dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok"));
    Btn_Cancel = dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler"));
    // OK alone is the default button, so Enter in a box other than the TWAIN one presses OK.
    Btn_Cancel->setAutoDefault(false);
    Btn_Ok->setDefault(true);
    connect(Btn_Ok, &QPushButton::clicked, this, &TEnterProperties::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TEnterProperties::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(560, 380);
    // Opens on the general page with the keyboard in the TWAIN box.
    PageControl->setCurrentIndex(0);
    Ed_TwainSource->setFocus();
}

void TEnterProperties::setValues(const AppSettings &s)
{
    Ed_TwainSource->setText(s.twainSource);
    Chk_ShowTwainUI->setChecked(s.showTwainUi);
    // Clamped into the rules' ranges, so a stored width of 8000 shows as 5000 and a negative port
    // as 0, instead of as numbers the checks would refuse.
    m_maxWidth->show(qint64(std::clamp(s.maxWidth, 0, 5000)));
    m_quality->show(qint64(std::clamp(s.jpegQuality, 0, 5000)));
    Chk_Alarm->setChecked(s.alarm);
    Ed_SmtpName->setText(s.smtpName);
    Ed_SmtpEmail->setText(s.smtpEmail);
    Ed_SmtpHost->setText(s.smtpHost);
    m_port->show(qint64(std::clamp(s.smtpPort, 0, 65535)));
}

void TEnterProperties::values(AppSettings &s) const
{
    s.twainSource = Ed_TwainSource->text();
    s.showTwainUi = Chk_ShowTwainUI->isChecked();
    // Read through the checks, so these are the numbers accept has validated and, where needed,
    // raised.
    s.maxWidth = int(valueOf(m_maxWidth));
    s.jpegQuality = int(valueOf(m_quality));
    s.alarm = Chk_Alarm->isChecked();
    s.smtpName = Ed_SmtpName->text();
    s.smtpEmail = Ed_SmtpEmail->text();
    s.smtpHost = Ed_SmtpHost->text();
    s.smtpPort = int(valueOf(m_port));
}

void TEnterProperties::accept()
{
    // Any box failing its rule keeps the dialog open, and nothing is raised.
    if (!acceptInputs({m_maxWidth, m_quality, m_port}))
        return;
    // Too small to be of use: raised rather than refused.
    if (valueOf(m_maxWidth) < 500)
        m_maxWidth->show(qint64(500));
    // Example: a quality of 3 is shown as 10, so values later stores 10.
    if (valueOf(m_quality) < 10)
        m_quality->show(qint64(10));
    // Result 1, which the caller takes as OK; Cancel goes through QDialog::reject.
    done(1);
}

void TEnterProperties::chooseSource()
{
    // Each source the scanner layer lists, by name, in the order it gives them.
    QStringList names;
    try {
        for (const scanner::Source &s : scanner::sources())
            names << s.name;
    } catch (const scanner::Error &) {
        // No scanner layer: an empty list, the box as it was.
    }
    // The names go to PickValue as one string, one name per CR LF line, for the source box.
    PickValue(Ed_TwainSource, false, names.join(QStringLiteral("\r\n")));
}

bool TEnterProperties::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the source box does what its drop button does and is consumed, so it never reaches
    // the default OK button.
    if (watched == Ed_TwainSource && isEnterKey(event)) {
        Btn_TwainSource->click();
        return true;
    }
    // Every other event, and every event of other watched objects, goes on to QDialog.
    return QDialog::eventFilter(watched, event);
}
