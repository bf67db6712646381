/*
 * Builds the main window's fixed-width left column: command buttons taken from the command set, an
 * alarm button, a clock, and a calendar when asked for. The owner is expected to call tick once a
 * second. Each call flips m_blink, which drives both the clock's colon and the alarm button's
 * colours.
 */
#include "leftbar.h"

#include "shell/commandset.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

LeftBar::LeftBar(const CommandSet &commands, bool showCalendar, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Pan_Left"));
    setFixedWidth(128);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Each button comes from the command set by object name and action name, shows text only,
    // fills the width, and takes the given minimum height.
    const auto add = [&](const char *name, const char *action, int height) {
        QToolButton *b = commands.button(name, QLatin1String(action), this);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(height);
        layout->addWidget(b);
        return b;
    };

    // Entry and exit get taller buttons (58) than the other commands (44).
    add("Btn_Enter", "Act_Enter", 58);
    add("Btn_Exit", "Act_Exit", 58);
    layout->addSpacing(10);
    add("Btn_Lists", "Act_Lists", 44);
    add("Btn_Search", "Act_Search", 44);
    add("Btn_Print", "Act_Print", 44);
    add("Btn_Html", "Act_Html", 44);
    add("Btn_Stat", "Act_Stat", 44);
    // The stretch pushes the alarm button, the clock and the calendar to the bottom of the bar.
    layout->addStretch(1);

    // Kept in a member so tick can recolour it.
    m_alarm = commands.button("Btn_WineAlarm", QStringLiteral("Act_WineAlarm"), this);
    m_alarm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont alarmFont = m_alarm->font();
    alarmFont.setBold(true);
    m_alarm->setFont(alarmFont);
    m_alarm->setAutoRaise(false);
    layout->addWidget(m_alarm);

    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("DigitalTime"));
    m_clock->setAlignment(Qt::AlignCenter);
    QFont clock = m_clock->font();
    clock.setPointSizeF(clock.pointSizeF() * 1.6);
    clock.setBold(true);
    m_clock->setFont(clock);
    layout->addWidget(m_clock);
    // The clock is made even when hidden, so tick can always set its text.
    m_clock->setVisible(showCalendar);
    // A calendar is costly to make: only when it is to be seen.
    if (showCalendar) {
        auto *calendar = new QCalendarWidget(this);
        calendar->setObjectName(QStringLiteral("MiniCalendar"));
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setNavigationBarVisible(false);
        calendar->setFixedHeight(120);
        layout->addWidget(calendar);
    }
}

void LeftBar::tick()
{
    m_blink = !m_blink;
    // "hh:mm:ss" cut to five characters gives "hh:mm". On a blinking tick the colon becomes a
    // space, so "14:05" shows as "14 05".
    QString now = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).left(5);
    if (m_blink)
        now[2] = u' ';
    m_clock->setText(now);
    // A palette change, not a style sheet: this runs every second.
    QPalette blink = m_alarm->palette();
    // Alternates a strong red with white text and a pale pink with dark red text.
    blink.setColor(QPalette::Button, m_blink ? QColor(0xc0, 0x39, 0x2b) : QColor(0xf6, 0xd5, 0xd0));
    blink.setColor(QPalette::ButtonText, m_blink ? QColor(Qt::white) : QColor(0x7a, 0x1f, 0x35));
    m_alarm->setPalette(blink);
}
