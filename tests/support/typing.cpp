/*
 * Drives widgets with synthetic events: typeText sends a press and a release carrying each
 * character as text, leave sends a focus-out, and pickEntry and pickEntries act on whatever list
 * TStrList::current returns.
 */
#include "typing.h"

#include "shell/strlist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // ASCII letters get their upper-case key code as Qt expects; any other character, accented
        // ones included, gets Key_unknown and is carried by the event text alone.
        const int key = c.isLetter() && c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

void leave(QWidget *widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

bool pickEntry(const QString &text)
{
    TStrList *list = TStrList::current();
    if (!list)
        return false;
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list->setCurrentItem(found.first());
    // Return makes the list take the chosen entry as a user's keyboard choice would.
    QTest::keyClick(list, Qt::Key_Return);
    return true;
}

QStringList pickEntries()
{
    QStringList out;
    if (TStrList *list = TStrList::current())
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
    return out;
}
