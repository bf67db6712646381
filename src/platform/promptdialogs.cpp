/*
 * Implements the prompt backend with Qt's modal dialogs, each parented to the active window. show
 * maps the prompt icon and button bits onto a QMessageBox, gives Yes, No and Cancel French
 * captions through the translator, and maps the clicked standard button back to a prompt bit.
 * chooseFile picks the file dialog matching the request kind, and chooseColor runs a colour dialog
 * and returns its final colour.
 */
#include "promptdialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Information, and any value not listed, falls through to the Information icon.
QMessageBox::Icon iconOf(prompt::Icon icon)
{
    switch (icon) {
    case prompt::Icon::Warning:
        return QMessageBox::Warning;
    case prompt::Icon::Error:
        return QMessageBox::Critical;
    case prompt::Icon::Question:
        return QMessageBox::Question;
    case prompt::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

// The order of this table sets the order in which buttons are added and the first match when
// mapping back; each prompt bit maps to exactly one standard button.
constexpr std::pair<int, QMessageBox::StandardButton> kButtons[] = {{prompt::Ok, QMessageBox::Ok},
                                                                    {prompt::Yes, QMessageBox::Yes},
                                                                    {prompt::No, QMessageBox::No},
                                                                    {prompt::Cancel, QMessageBox::Cancel}};

} // namespace

int PromptDialogs::show(const prompt::Message &message)
{
    QMessageBox box(iconOf(message.icon), message.title, message.text, QMessageBox::NoButton, QApplication::activeWindow());
    // An address or a path in a message can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (const auto &[ours, theirs] : kButtons) {
        if (!(message.buttons & ours))
            continue;
        // Ok keeps Qt's own caption; only Yes, No and Cancel get French captions, passed through
        // the translator.
        QAbstractButton *b = box.addButton(theirs);
        if (theirs == QMessageBox::Yes)
            b->setText(prompt::translated(QStringLiteral("&Oui")));
        else if (theirs == QMessageBox::No)
            b->setText(prompt::translated(QStringLiteral("&Non")));
        else if (theirs == QMessageBox::Cancel)
            b->setText(prompt::translated(QStringLiteral("&Annuler")));
        // A defaultButton that is not among message.buttons sets no default, since only added
        // buttons are tested here.
        if (ours == message.defaultButton)
            box.setDefaultButton(theirs);
    }
    box.exec();
    // When the box closes without a listed button being clicked, no entry matches and the fallback
    // below applies.
    const auto pressed = box.standardButton(box.clickedButton());
    for (const auto &[ours, theirs] : kButtons)
        if (pressed == theirs)
            return ours;
    // Fallback answer: Cancel when offered, else No, else Ok; for example, a Yes|No box closed
    // with no button counts as No.
    return message.buttons & prompt::Cancel ? prompt::Cancel : message.buttons & prompt::No ? prompt::No : prompt::Ok;
}

QString PromptDialogs::chooseFile(const prompt::FileRequest &r)
{
    QWidget *parent = QApplication::activeWindow();
    switch (r.kind) {
    case prompt::FileKind::Open:
        return QFileDialog::getOpenFileName(parent, r.title, r.directory, r.filter);
    case prompt::FileKind::Save:
        return QFileDialog::getSaveFileName(parent, r.title, r.directory, r.filter);
    case prompt::FileKind::Directory:
        // Directory requests ignore the filter.
        return QFileDialog::getExistingDirectory(parent, r.title, r.directory);
    }
    return {};
}

QColor PromptDialogs::chooseColor(const QString &title, const QColor &initial)
{
    QColorDialog dialog(initial, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.exec();
    // Cancelling still leaves the colour last picked, as the swatches expect.
    return dialog.currentColor();
}
