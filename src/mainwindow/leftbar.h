#pragma once
#include <QWidget>

class CommandSet;
class QLabel;
class QToolButton;

// The main window's left bar: the cellar entry and exit, the menus of the
// lists, searches, printouts and pages, the statistics, the blinking alarm
// button, and the clock and calendar when the settings ask for them.
class LeftBar : public QWidget
{
    Q_OBJECT
public:
    LeftBar(const CommandSet &commands, bool showCalendar, QWidget *parent);

    // One second of the clock: the time, its colon and the alarm button blink.
    void tick();

private:
    QToolButton *m_alarm;
    QLabel *m_clock;
    bool m_blink = false;
};
