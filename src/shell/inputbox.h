#pragma once
#include "platform/input.h"

#include <QList>
#include <QObject>

class QLineEdit;

// A line box kept to an input rule (platform/input.h). While its text does
// not read, the box is marked (a red frame, the reason as its tooltip) and
// reports no value, so nothing is stored from it; once left, a text that
// reads is shown back in the rule's form ("12.5" becomes "12,50").
class InputCheck : public QObject
{
    Q_OBJECT
public:
    // caption: the field's name as the window shows it, for messages.
    InputCheck(QLineEdit *box, const input::Rule &rule, const QString &caption);

    QLineEdit *box() const { return m_box; }
    const QString &caption() const { return m_caption; }
    const input::Rule &rule() const { return m_rule; }
    // What the box's text reads as now.
    input::Reading reading() const;
    bool valid() const { return reading().ok; }
    // Puts a stored value into the box, in the rule's form; no valueChanged.
    void show(const QVariant &value);

signals:
    // The user's text reads: its value (null for an empty box).
    void valueChanged(const QVariant &value);
    // The user's text has stopped reading.
    void refused();

private:
    void textChanged();
    void mark(const input::Reading &reading);
    void reformat();

    QLineEdit *m_box;
    input::Rule m_rule;
    QString m_caption;
    QString m_hint; // the box's own tooltip, put back once it reads again
    bool m_showing = false;
};

// Marks a box as holding a text that cannot be used (a red frame), or
// clears the mark; the look every checked box shares.
void markBox(QLineEdit *box, bool invalid);

// What OK asks of its boxes: true when every one reads. Otherwise says which
// field is wrong and why, puts the keyboard on it, and returns false.
bool acceptInputs(const QList<const InputCheck *> &checks);
