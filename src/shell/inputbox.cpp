/*
 * Ties a QLineEdit to an input::Rule. Each text change is read through input::read, and the result
 * marks the box and emits valueChanged or refused. When editing finishes, a text that reads is
 * rewritten in the rule's form. m_showing silences the signals while the code itself sets the
 * text. acceptInputs checks a list of boxes when OK is pressed.
 */
#include "inputbox.h"

#include "platform/prompt.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {
// This dynamic property records whether the box is marked, so markBox restyles it only when the
// state changes.
const char *const kInvalid = "invalid";
const QString kMarked = QStringLiteral("QLineEdit { background: #fdecea; border: 1px solid #c0392b; border-radius: 2px; }");
} // namespace

InputCheck::InputCheck(QLineEdit *box, const input::Rule &rule, const QString &caption)
    : QObject(box)
    , m_box(box)
    , m_rule(rule)
    , m_caption(caption)
    , m_hint(box->toolTip())
{
    box->setProperty(kInvalid, false);
    // textChanged also fires for setText calls made by this code, which is why m_showing exists.
    connect(box, &QLineEdit::textChanged, this, &InputCheck::textChanged);
    connect(box, &QLineEdit::editingFinished, this, &InputCheck::reformat);
}

input::Reading InputCheck::reading() const
{
    return input::read(m_box->text(), m_rule);
}

void InputCheck::show(const QVariant &value)
{
    // While m_showing is set, textChanged marks but emits nothing. The box is then marked from the
    // full reading, so a shown value that does not read, including an empty required one, is
    // marked at once.
    m_showing = true;
    m_box->setText(input::text(value, m_rule));
    m_showing = false;
    mark(reading());
}

void InputCheck::textChanged()
{
    const input::Reading r = reading();
    // An empty required box is said at OK, not marked while the user starts.
    mark(r.ok || m_box->text().trimmed().isEmpty() ? input::Reading{true, {}, {}} : r);
    if (m_showing)
        return;
    if (r.ok)
        emit valueChanged(r.value);
    else
        emit refused();
}

void InputCheck::mark(const input::Reading &r)
{
    markBox(m_box, !r.ok);
    m_box->setToolTip(r.ok ? m_hint : r.problem);
}

void InputCheck::reformat()
{
    const input::Reading r = reading();
    // A text that does not read, or an empty box with its null value, is left as typed.
    if (!r.ok || r.value.isNull())
        return;
    const QString shown = input::text(r.value, m_rule);
    if (shown == m_box->text())
        return;
    // The rewritten text reads as the same value, so no second valueChanged is emitted for it.
    m_showing = true;
    m_box->setText(shown);
    m_showing = false;
}

void markBox(QLineEdit *box, bool invalid)
{
    if (box->property(kInvalid).toBool() == invalid)
        return;
    box->setProperty(kInvalid, invalid);
    box->setStyleSheet(invalid ? kMarked : QString());
}

bool acceptInputs(const QList<const InputCheck *> &checks)
{
    // The loop stops at the first box that does not read, in list order, and an empty list returns
    // true. Here an empty required box fails, because its reading is used as it is.
    for (const InputCheck *c : checks) {
        const input::Reading r = c->reading();
        if (r.ok)
            continue;
        prompt::warning(QStringLiteral("Le champ « %1 » n'est pas valide.\n%2").arg(c->caption(), r.problem));
        // A box on a page of tabs not shown: that page first.
        for (QWidget *w = c->box()->parentWidget(); w; w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(c->box()))
                        tabs->setCurrentIndex(i);
        c->box()->setFocus(Qt::OtherFocusReason);
        c->box()->selectAll();
        return false;
    }
    return true;
}
