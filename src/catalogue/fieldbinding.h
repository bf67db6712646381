#pragma once
#include "platform/input.h"

#include <QList>
#include <QObject>
#include <functional>

class Dataset;
class InputCheck;
class QLineEdit;
class QPlainTextEdit;

// Boxes bound to columns of a dataset's current row: what is typed is
// written into the row (put in edit mode when needed) and saved when the
// row is posted. A number, money, year or date box follows its input rule:
// while its text does not read, the box is marked and the row holds the
// value it was loaded with; check() is what OK asks first.
class FieldBinding : public QObject
{
    Q_OBJECT
public:
    FieldBinding(Dataset &dataset, QObject *parent);

    // A text box.
    void bind(QLineEdit *box, const QString &field);
    // A box kept to rule; caption names the field in messages.
    void bind(QLineEdit *box, const QString &field, const input::Rule &rule, const QString &caption);
    void bind(QPlainTextEdit *memo, const QString &field);
    // Fills every box from the current row, writing nothing back.
    void load();
    // True when every box reads; otherwise says which one does not, puts
    // the keyboard on it and returns false.
    bool check() const;

    // Runs action, which may rewrite stored values of this row behind the
    // dataset's back (the characteristics organiser renames values in every
    // wine and line): a text box still showing the value stored before takes
    // the one stored after.
    void followStoredChanges(const std::function<void()> &action);

    // After a typed value was written into the row.
    std::function<void()> changed;

private:
    struct Box {
        QLineEdit *box;
        QString field;
        InputCheck *check; // none for a text box
        QVariant loaded;   // what the row held when the box was filled
    };
    void write(const QString &field, const QVariant &value);

    Dataset &m_ds;
    QList<Box> m_boxes;
    QList<std::pair<QPlainTextEdit *, QString>> m_memos;
    bool m_loading = false;
};
