/*
 * Holds the three modal dossier dialogs: a list to choose a dossier, an editor bound to one row of
 * the dossier dataset, and a password prompt. setUp gives each its object name, trimmed title and
 * modality. TFileList keeps the entries it was given, so the chosen row maps back to an entry by
 * index. TEnterFile fills its fields from the row when built and writes them back, hashing a new
 * password, only when OK is accepted; the dialog closes only when the post succeeds, and reject
 * cancels the row's edit. TEnterPassWord only collects the text; checking it is left to the
 * caller.
 */
#include "dossierwindows.h"

#include "platform/dataset.h"
#include "shell/commandguard.h"
#include "shell/dialogbutton.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void setUp(QDialog *d, const char *name, const QString &title)
{
    d->setObjectName(QLatin1String(name));
    // Titles come with leading spaces; trimmed drops them from the window title.
    d->setWindowTitle(title.trimmed());
    d->setModal(true);
}

} // namespace

// --- TFileList -------------------------------------------------------------

TFileList::TFileList(const QList<dossiers::Entry> &entries, QWidget *parent)
    : QDialog(parent)
    , List_Files(new QListWidget(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
    , Btn_Close(dialogButton(this, "Btn_Close", QStringLiteral(" &Fermer")))
    , m_entries(entries)
{
    setUp(this, "TFileList", QStringLiteral("  Liste des dossiers"));
    List_Files->setObjectName(QStringLiteral("List_Files"));
    List_Files->setUniformItemSizes(true);
    List_Files->setStyleSheet(QStringLiteral("QListWidget::item { padding: 4px 6px; }"));
    // Rows follow the order of the entries, which chosen relies on.
    for (const auto &e : entries)
        List_Files->addItem(e.name);
    // An empty list leaves no current row, and OK stays disabled.
    if (List_Files->count() > 0)
        List_Files->setCurrentRow(0);

    Btn_Ok->setDefault(true);
    Btn_Ok->setEnabled(List_Files->currentItem() != nullptr);
    // currentRowChanged gives -1 when no row is current.
    connect(List_Files, &QListWidget::currentRowChanged, this, [this](int row) { Btn_Ok->setEnabled(row >= 0); });
    connect(List_Files, &QListWidget::itemDoubleClicked, this, [this] {
        // A double-click accepts only when OK is enabled, the same rule as the button.
        if (Btn_Ok->isEnabled())
            accept();
    });
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel and Close both reject, so the caller sees no difference between them.
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(List_Files);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel, Btn_Close}));
    resize(400, 300);
}

dossiers::Entry TFileList::chosen() const
{
    const int row = List_Files->currentRow();
    // No row, or a row beyond the entries, gives a default Entry; the caller checks its id.
    return row >= 0 && row < m_entries.size() ? m_entries[row] : dossiers::Entry{};
}

// --- TEnterFile ------------------------------------------------------------

TEnterFile::TEnterFile(Dataset &row, QWidget *parent)
    : QDialog(parent)
    , Ed_Name(new QLineEdit(this))
    , Ed_Password(new QLineEdit(this))
    , Ed_Owner(new QLineEdit(this))
    , Ed_Comment(new QPlainTextEdit(this))
    , Chk_NoPassword(new QCheckBox(QStringLiteral("Supprimer le mot de passe"), this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
    , m_row(row)
{
    setUp(this, "TEnterFile", QStringLiteral("  Dossier"));
    Ed_Name->setObjectName(QStringLiteral("Ed_Name"));
    Ed_Password->setObjectName(QStringLiteral("Ed_Password"));
    Ed_Owner->setObjectName(QStringLiteral("Ed_Owner"));
    Ed_Comment->setObjectName(QStringLiteral("Ed_Comment"));
    Ed_Comment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Ed_Comment->setTabChangesFocus(true);
    Ed_Comment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Chk_NoPassword->setObjectName(QStringLiteral("Chk_NoPassword"));
    for (QLineEdit *e : {Ed_Name, Ed_Owner, Ed_Password})
        e->setMaxLength(128);

    Ed_Name->setText(row.text(QStringLiteral("LoginName")));
    Ed_Owner->setText(row.text(QStringLiteral("FullName")));
    // The observations are kept in the Color field.
    Ed_Comment->setPlainText(row.text(QStringLiteral("Color")));
    const bool hasPassword = !row.text(QStringLiteral("LoginPassword")).isEmpty();
    // The stored value is a hash: never shown, only replaced or removed.
    Ed_Password->setPlaceholderText(hasPassword ? QStringLiteral("inchangé") : QStringLiteral("aucun"));
    // The removal box shows only when there is a password to remove.
    Chk_NoPassword->setVisible(hasPassword);
    connect(Chk_NoPassword, &QCheckBox::toggled, this, [this](bool on) {
        Ed_Password->setEnabled(!on);
        // Checking the box empties and locks the password field, so no new password can be typed
        // alongside the removal.
        if (on)
            Ed_Password->clear();
    });

    Btn_Ok->setDefault(true);
    // OK needs a name that is not only blanks; accept checks the same rule.
    const auto update = [this] { Btn_Ok->setEnabled(!Ed_Name->text().trimmed().isEmpty()); };
    connect(Ed_Name, &QLineEdit::textChanged, this, update);
    // Run once so that a new row with an empty name starts with OK disabled.
    update();
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->addRow(QStringLiteral("Dossier :"), Ed_Name);
    form->addRow(QStringLiteral("Mot de passe :"), Ed_Password);
    // Added to the form only with a password, in step with its visibility.
    if (hasPassword)
        form->addRow(QString(), Chk_NoPassword);
    form->addRow(QStringLiteral("Propriétaire :"), Ed_Owner);
    form->addRow(QStringLiteral("Observations :"), Ed_Comment);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(12);
    layout->addLayout(form, 1);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    resize(460, 320);
    Ed_Name->setFocus();
}

void TEnterFile::accept()
{
    // The name rule is checked again, since accept can be called without the button.
    if (!Btn_Ok->isEnabled())
        return;
    const bool posted = command::guard(m_row.connection(), [this] {
        m_row.ensureEditing();
        m_row.setValue(QStringLiteral("LoginName"), Ed_Name->text());
        m_row.setValue(QStringLiteral("FullName"), Ed_Owner->text());
        m_row.setValue(QStringLiteral("Color"), Ed_Comment->toPlainText());
        // Box checked stores an empty value; typed text stores its hash; an empty field writes
        // nothing, so the stored hash stays.
        if (Chk_NoPassword->isChecked())
            m_row.setValue(QStringLiteral("LoginPassword"), QString());
        else if (!Ed_Password->text().isEmpty())
            m_row.setValue(QStringLiteral("LoginPassword"), dossiers::hashPassword(Ed_Password->text()));
        // A failure in the post makes the guard return false.
        m_row.post();
    });
    // The database refused: the window stays open for another try.
    if (posted)
        QDialog::accept();
}

void TEnterFile::reject()
{
    // The row's pending edit is cancelled, and the dialog closes even if cancelling fails.
    command::guard(m_row.connection(), [this] { m_row.cancel(); });
    QDialog::reject();
}

// --- TEnterPassWord --------------------------------------------------------

TEnterPassWord::TEnterPassWord(QWidget *parent)
    : QDialog(parent)
    , Ed_Password(new QLineEdit(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
{
    setUp(this, "TEnterPassWord", QStringLiteral("  Identification"));
    Ed_Password->setObjectName(QStringLiteral("Ed_Password"));
    Ed_Password->setEchoMode(QLineEdit::Password);
    Ed_Password->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    Ed_Password->setMinimumWidth(240);

    Btn_Ok->setDefault(true);
    // OK starts disabled because the field starts empty.
    Btn_Ok->setEnabled(false);
    connect(Ed_Password, &QLineEdit::textChanged, this, [this](const QString &t) { Btn_Ok->setEnabled(!t.isEmpty()); });
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *label = new QLabel(QStringLiteral("Saisssez le mot de passe :"), this);
    label->setBuddy(Ed_Password);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(label);
    layout->addWidget(Ed_Password);
    layout->addSpacing(6);
    layout->addLayout(buttonRow({Btn_Ok, Btn_Cancel}));
    // Fixed at the size hint, widened to at least 340 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

QString TEnterPassWord::password() const
{
    // The text as typed; the caller checks it against the stored value.
    return Ed_Password->text();
}
