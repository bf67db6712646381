/*
 * Provides two small input windows: a modal one-line text prompt and a calendar popup that fills a
 * date box. EnterString runs TEnterStr and copies its text back only on result 1 (OK). PickDate
 * keeps a single calendar open through g_calendar: it closes any open one, places the new one
 * under the box and registers it. The popup clears that record when it hides. The calendar never
 * blocks; writing stores the date into the dataset field, then closes the popup and fills the box.
 */
#include "pickdialogs.h"

#include "picklogic.h"
#include "platform/dataset.h"
#include "platform/dates.h"
#include "shell/dialogbutton.h"
#include "texts/languagehook.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The calendar PickDate last opened; the QPointer reads null once that popup is deleted.
QPointer<TSelectDate> g_calendar;

// A flat arrow button, raised only under the mouse, with its tooltip.
QToolButton *arrow(QWidget *owner, const char *name, Qt::ArrowType type, const QString &hint)
{
    auto *b = new QToolButton(owner);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(type);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    return b;
}
} // namespace

// --- TEnterStr -------------------------------------------------------------

TEnterStr::TEnterStr(const QString &label, const QString &start, QWidget *parent)
    : QDialog(parent)
    , Lab_Title(new QLabel(label, this))
    , Ed_Str(new QLineEdit(start, this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
{
    setObjectName(QStringLiteral("TEnterStr"));
    setWindowTitle(QStringLiteral("Saisie d'une chaine de caractère"));
    setModal(true);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    Ed_Str->setObjectName(QStringLiteral("Ed_Str"));
    Ed_Str->setMinimumWidth(320);
    Btn_Ok->setDefault(true);
    // OK stays disabled while the box is empty; the call below sets that state for the start text.
    const auto update = [this] { Btn_Ok->setEnabled(!Ed_Str->text().isEmpty()); };
    connect(Ed_Str, &QLineEdit::textChanged, this, update);
    update();
    // The result codes 1 and 2 are what EnterString tests; closing the window by Escape gives 0
    // instead.
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(Lab_Title);
    layout->addWidget(Ed_Str);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Btn_Ok);
    row->addWidget(Btn_Cancel);
    layout->addLayout(row);
    texts::translateWindow(this, QStringLiteral("EnterStr"));
}

QString TEnterStr::text() const
{
    // A longer entry keeps only its first 255 characters.
    return Ed_Str->text().left(255);
}

bool EnterString(QWidget *parent, const QString &label, QString &value)
{
    TEnterStr d(label, value, parent);
    // Cancel (2) and Escape (0) both leave value unchanged.
    if (d.exec() != 1)
        return false;
    value = d.text();
    return true;
}

// --- TSelectDate -----------------------------------------------------------

TSelectDate::TSelectDate(QLineEdit *box, Dataset *dataset, const QString &field)
    : QFrame(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , Lab_Month(new QLabel(this))
    , Lab_Year(new QLabel(this))
    , Btn_PrevYear(arrow(this, "Btn_PrevYear", Qt::LeftArrow, QStringLiteral("Année précédente")))
    , Btn_NextYear(arrow(this, "Btn_NextYear", Qt::RightArrow, QStringLiteral("Année suivante")))
    , Btn_PrevMonth(arrow(this, "Btn_PrevMonth", Qt::LeftArrow, QStringLiteral("Mois précédent")))
    , Btn_NextMonth(arrow(this, "Btn_NextMonth", Qt::RightArrow, QStringLiteral("Mois suivant")))
    , Calendar(new QCalendarWidget(this))
    , Btn_Clear(new QToolButton(this))
    , Btn_Ok(dialogButton(this, "Btn_Ok", QStringLiteral(" &Ok")))
    , Btn_Cancel(dialogButton(this, "Btn_Cancel", QStringLiteral(" &Annuler")))
    , m_box(box)
    , m_dataset(dataset)
    , m_field(field)
{
    setObjectName(QStringLiteral("TSelectDate"));
    // Closing deletes the popup, so each PickDate builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    const QString bg = picklist::colour();
    setStyleSheet(QStringLiteral("TSelectDate { background: %1; border: 1px solid %2; }"
                                 "QLabel { font-weight: bold; color: #7a1f35; }")
                      .arg(bg, QColor(bg).darker(125).name()));
    Lab_Month->setObjectName(QStringLiteral("Lab_Month"));
    Lab_Year->setObjectName(QStringLiteral("Lab_Year"));
    Lab_Month->setAlignment(Qt::AlignCenter);
    Lab_Year->setAlignment(Qt::AlignCenter);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    // The keyboard works the calendar as soon as the window opens.
    setFocusProxy(Calendar);
    Calendar->setNavigationBarVisible(false);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Month names come from this French locale, and weeks start on Monday.
    Calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Btn_Clear->setObjectName(QStringLiteral("Btn_Clear"));
    Btn_Clear->setToolTip(QStringLiteral("Effacer la date"));
    Btn_Clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    Btn_Clear->setAutoRaise(true);
    Btn_Ok->setDefault(true);

    connect(Btn_PrevYear, &QToolButton::clicked, this, [this] { setDate(m_date.addYears(-1)); });
    connect(Btn_NextYear, &QToolButton::clicked, this, [this] { setDate(m_date.addYears(1)); });
    // Month steps clip the day: 31 March 2024 back one month gives 29 February 2024.
    connect(Btn_PrevMonth, &QToolButton::clicked, this, [this] { setDate(m_date.addMonths(-1)); });
    connect(Btn_NextMonth, &QToolButton::clicked, this, [this] { setDate(m_date.addMonths(1)); });
    // A single click only moves the selection; activation (double click or Enter) also writes and
    // closes.
    connect(Calendar, &QCalendarWidget::clicked, this, [this](QDate d) { setDate(d); });
    connect(Calendar, &QCalendarWidget::activated, this, [this](QDate d) {
        setDate(d);
        write(dates::text(m_date));
    });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { write(dates::text(m_date)); });
    // Clearing writes an empty text, which empties the box and sets the field to NULL.
    connect(Btn_Clear, &QToolButton::clicked, this, [this] { write({}); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    // Arrows hug their label so that year and month read as one control each.
    auto *head = new QGridLayout;
    head->setHorizontalSpacing(2);
    head->setVerticalSpacing(0);
    head->setColumnStretch(0, 1);
    head->setColumnStretch(4, 1);
    for (QLabel *l : {Lab_Year, Lab_Month})
        l->setMinimumWidth(110);
    head->addWidget(Btn_PrevYear, 0, 1);
    head->addWidget(Lab_Year, 0, 2);
    head->addWidget(Btn_NextYear, 0, 3);
    head->addWidget(Btn_PrevMonth, 1, 1);
    head->addWidget(Lab_Month, 1, 2);
    head->addWidget(Btn_NextMonth, 1, 3);
    layout->addLayout(head);
    layout->addWidget(Calendar);
    auto *row = new QHBoxLayout;
    row->addWidget(Btn_Clear);
    row->addStretch();
    row->addWidget(Btn_Ok);
    row->addWidget(Btn_Cancel);
    layout->addLayout(row);
    texts::translateWindow(this, QStringLiteral("SelectDate"));

    // The popup starts on the box's date, or on today when its text does not parse.
    setDate(dates::parse(box->text()).value_or(QDate::currentDate()));
}

TSelectDate *TSelectDate::current()
{
    return g_calendar;
}

void TSelectDate::setDate(const QDate &date)
{
    // Invalid dates are ignored, and the shown date and labels stay as they were.
    if (!date.isValid())
        return;
    m_date = date; // addMonths/addYears already clip the day to the month
    Calendar->setCurrentPage(date.year(), date.month());
    Calendar->setSelectedDate(date);
    Lab_Year->setText(QString::number(date.year()));
    Lab_Month->setText(Calendar->locale().standaloneMonthName(date.month()).toUpper());
}

void TSelectDate::write(const QString &text)
{
    // Only a data-aware box (with a dataset and a field given) updates the field, storing the
    // QDate itself rather than the text.
    if (m_dataset && !m_field.isEmpty()) {
        m_dataset->ensureEditing();
        m_dataset->setValue(m_field, text.isEmpty() ? QVariant() : QVariant(m_date));
    }
    // The box is taken before close(), which with WA_DeleteOnClose schedules this popup's
    // deletion; a box deleted meanwhile reads null and is skipped.
    QLineEdit *box = m_box;
    close();
    if (box) {
        box->setText(text);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

void TSelectDate::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the popup without writing.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TSelectDate::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Only the registered calendar clears g_calendar, so a popup built outside PickDate leaves it
    // alone.
    if (g_calendar == this)
        g_calendar = nullptr;
}

TSelectDate *PickDate(QLineEdit *box, Dataset *dataset, const QString &field)
{
    // The open calendar's hideEvent clears g_calendar before the new one is registered.
    if (g_calendar)
        g_calendar->close();
    if (dataset)
        dataset->ensureEditing();
    auto *w = new TSelectDate(box, dataset, field);
    w->adjustSize();
    const QPoint origin = box->mapToGlobal(QPoint(0, 0));
    QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen->geometry().height();
    int top = origin.y() + 15;
    // The popup opens 15 pixels below the box's top, but is raised if it would reach within 30
    // pixels of the screen's bottom. With a 1080-pixel screen, a 300-pixel popup and the box at
    // 800, 800+300+15 is 1115, so top becomes 1080-30-300 = 750.
    if (origin.y() + w->height() + 15 >= screenHeight - 30)
        top = screenHeight - 30 - w->height();
    w->move(origin.x(), top);
    g_calendar = w;
    w->show();
    // Activation and focus let the keyboard reach the calendar through its focus proxy at once.
    w->activateWindow();
    w->setFocus(Qt::PopupFocusReason);
    return w;
}
