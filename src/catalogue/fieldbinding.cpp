/*
 * Keeps line edits and plain-text memos in step with columns of the dataset's current row. Each
 * bind call records the widget in m_boxes or m_memos and connects its change signal to write(),
 * which puts the row in edit mode, stores the value and calls changed. load() fills the widgets
 * with m_loading raised and records each box's loaded value, which the refused handler puts back.
 * check() hands the rule boxes' InputCheck objects to acceptInputs, and followStoredChanges
 * compares stored values of the plain text boxes before and after an action.
 */
#include "fieldbinding.h"

#include "platform/dataset.h"
#include "shell/inputbox.h"

#include <QLineEdit>
#include <QPlainTextEdit>

FieldBinding::FieldBinding(Dataset &dataset, QObject *parent)
    : QObject(parent)
    , m_ds(dataset)
{
}

void FieldBinding::bind(QLineEdit *box, const QString &field)
{
    m_boxes.append({box, field, nullptr, {}});
    connect(box, &QLineEdit::textChanged, this, [this, field](const QString &text) { write(field, text); });
}

void FieldBinding::bind(QLineEdit *box, const QString &field, const input::Rule &rule, const QString &caption)
{
    auto *check = new InputCheck(box, rule, caption);
    m_boxes.append({box, field, check, {}});
    // The lambda captures an index rather than a reference to the new Box, because appending to
    // m_boxes may move its elements; in this code boxes are only appended, so the index stays
    // valid.
    const qsizetype i = m_boxes.size() - 1;
    connect(check, &InputCheck::valueChanged, this, [this, field](const QVariant &value) { write(field, value); });
    // A text that stops reading leaves the row as it was, not as it read
    // half-way ("12" on the way to "12 € 50").
    connect(check, &InputCheck::refused, this, [this, i] {
        const Box &b = m_boxes.at(i);
        // Writing only when the row differs keeps a refusal that changes nothing from putting the
        // row in edit mode.
        if (m_ds.value(b.field) != b.loaded)
            write(b.field, b.loaded);
    });
}

void FieldBinding::bind(QPlainTextEdit *memo, const QString &field)
{
    m_memos.append({memo, field});
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field] { write(field, memo->toPlainText()); });
}

void FieldBinding::write(const QString &field, const QVariant &value)
{
    // Raised during load(): setText and setPlainText emit textChanged, which would otherwise write
    // the loaded values back and put the row in edit mode.
    if (m_loading)
        return;
    m_ds.ensureEditing();
    m_ds.setValue(field, value);
    if (changed)
        changed();
}

void FieldBinding::load()
{
    m_loading = true;
    for (Box &b : m_boxes) {
        // Recorded before the box is filled so the refused handler always has a value to restore.
        b.loaded = m_ds.value(b.field);
        if (b.check)
            b.check->show(b.loaded);
        else
            b.box->setText(m_ds.text(b.field));
    }
    for (const auto &[memo, field] : m_memos)
        memo->setPlainText(m_ds.text(field));
    m_loading = false;
}

bool FieldBinding::check() const
{
    QList<const InputCheck *> checks;
    for (const Box &b : m_boxes)
        if (b.check)
            checks << b.check;
    return acceptInputs(checks);
}

void FieldBinding::followStoredChanges(const std::function<void()> &action)
{
    QList<const Box *> texts;
    QStringList fields;
    for (const Box &b : m_boxes)
        if (!b.check) {
            texts << &b;
            fields << b.field;
        }
    const QVariantList before = m_ds.storedValues(fields);
    action();
    const QVariantList after = m_ds.storedValues(fields);
    // fields[c] belongs to texts[c]; a result of another length would pair values with the wrong
    // boxes, so nothing is touched.
    if (before.size() != texts.size() || after.size() != texts.size())
        return;
    for (int c = 0; c < texts.size(); ++c) {
        const QString was = before.at(c).toString(), now = after.at(c).toString();
        // A box the user has retyped keeps its text: if stored "Rouge" becomes "Rubis", a box
        // showing "Rouge" takes "Rubis" but one showing "Rou" is left alone. setText emits
        // textChanged, so the new value is also written into the row.
        if (was != now && texts[c]->box->text() == was)
            texts[c]->box->setText(now);
    }
}
