/*
 * A separator picker: a name box with a drop button, and a second box for "Autre caractère" shown
 * only when that name is chosen. A name reaches the name box by typing, or through PickValue from
 * the button, Enter or Alt+Down; its textChanged runs nameChanged, which turns the name into a
 * separator with exchange::separatorOf. Edits in the second box go straight to take while the
 * other name is shown. take keeps the current value in m_separator and emits separatorChanged only
 * when that value really changes.
 */
#include "separatorbox.h"

#include "separators.h"
#include "shell/commandguard.h"
#include "shell/formboxes.h"
#include "shell/strlist.h"

#include <QKeyEvent>
#include <QTimer>

SeparatorBox::SeparatorBox(const QString &section, QWidget *parent)
    : QWidget(parent)
    , m_section(section)
    , Ed_Separator(lineBox(this, "Ed_Separator", 150, true))
    , SeparateurBtn(dropButton(this, "SeparateurBtn"))
    , Edit1(lineBox(this, "Edit1", 60))
{
    setObjectName(QStringLiteral("SeparatorBox"));
    Ed_Separator->setToolTip(QStringLiteral("Entrée ou Alt+Bas : choisir le séparateur"));
    Edit1->setMaxLength(exchange::kMaxSeparatorChars);
    Edit1->setToolTip(QStringLiteral("Le ou les caractères qui séparent les valeurs (10 au plus)"));
    Edit1->hide();
    auto *row = boxRow({Ed_Separator, SeparateurBtn, Edit1});
    row->setContentsMargins(0, 0, 0, 0);
    setLayout(row);

    // The first name of the table stands for a tab, which matches the default m_separator. The
    // connections are made after this line, so no signal is sent here.
    Ed_Separator->setText(exchange::separatorNames(m_section).first());
    Ed_Separator->installEventFilter(this);
    connect(SeparateurBtn, &QToolButton::clicked, this, command::guarded([this] { pick(); }));
    connect(Ed_Separator, &QLineEdit::textChanged, this, command::guarded([this] { nameChanged(); }));
    connect(Edit1, &QLineEdit::textChanged, this, command::guarded([this] { otherChanged(); }));
}

bool SeparatorBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Ed_Separator && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter, or Down with Alt held, opens the pick list. Returning true consumes the key, so
        // the line edit never handles it.
        if (isEnterKey(event) || (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier)) {
            command::guard([this] { pick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SeparatorBox::pick()
{
    PickValue(Ed_Separator, false, exchange::separatorNames(m_section).join(u'\n'));
}

// The other name is skipped in the search: with an empty other text, separatorOf would give "" for
// it. For example ";" shows its own name, while "|" matches no name and goes into the second box
// under the other name.
void SeparatorBox::setSeparator(const QString &separator)
{
    const QStringList names = exchange::separatorNames(m_section);
    for (const QString &name : names)
        if (name != exchange::otherSeparatorName(m_section) && exchange::separatorOf(m_section, name, {}) == separator) {
            Ed_Separator->setText(name);
            return;
        }
    // Edit1 is filled before the name changes, so that nameChanged reads the new text. The
    // explicit call makes the box's visibility and the value follow even when setting the name
    // changed nothing.
    Edit1->setText(separator.left(exchange::kMaxSeparatorChars));
    Ed_Separator->setText(exchange::otherSeparatorName(m_section));
    nameChanged();
}

void SeparatorBox::nameChanged()
{
    const QString name = Ed_Separator->text();
    const bool other = name == exchange::otherSeparatorName(m_section);
    Edit1->setVisible(other);
    // Once the pick list has given the keyboard back to the name box.
    if (other)
        QTimer::singleShot(0, Edit1, [this] {
            Edit1->setFocus(Qt::OtherFocusReason);
            Edit1->selectAll();
        });
    // A name the list does not hold leaves the separator as it was.
    if (const auto separator = exchange::separatorOf(m_section, name, Edit1->text()))
        take(*separator);
}

void SeparatorBox::otherChanged()
{
    if (Ed_Separator->text() == exchange::otherSeparatorName(m_section))
        take(Edit1->text());
}

void SeparatorBox::take(const QString &separator)
{
    // Typing in either box can send several text changes for the same value; this check keeps
    // listeners from hearing a separator that did not change.
    if (separator == m_separator)
        return;
    m_separator = separator;
    emit separatorChanged(separator);
}
