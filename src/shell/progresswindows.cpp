/*
 * Gives the Progress interface a modal dialog. GaugeWindow owns the progress bar and the vertical
 * layout; each subclass adds its labels ahead of the gauge and calls refresh after every text
 * change, so the window repaints while the caller's work holds the event loop. Callers set a
 * maximum, open the window, move its position and hide it with finish. TNewGauge records a click
 * on its cancel button in a flag that cancelled() reports.
 */
#include "progresswindows.h"
#include "storage/appfolders.h"

#include "texts/languagehook.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

GaugeWindow::GaugeWindow(const QString &name, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , Gauge(new QProgressBar(this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(name);
    setWindowTitle(app::kDisplayName);
    setModal(true);
    setMinimumWidth(380);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setTextVisible(false);
    Gauge->setFixedHeight(14);
    // A range of 0 to 1 rather than 0 to 0, which QProgressBar would show as a busy indicator
    // instead of an empty bar.
    Gauge->setRange(0, 1);
    Gauge->setValue(0);
    m_layout->setContentsMargins(20, 16, 20, 16);
    m_layout->setSpacing(8);
}

void GaugeWindow::refresh()
{
    // Repaints at once only while shown, then processes pending events so the window draws and a
    // click on the cancel button is seen during the caller's work.
    if (isVisible())
        repaint();
    QCoreApplication::processEvents();
}

void GaugeWindow::setMaximum(int maximum)
{
    // Kept at least 1 for the same reason as the constructor's range: a maximum of 0 would turn
    // the bar into a busy indicator.
    Gauge->setMaximum(std::max(1, maximum));
}

void GaugeWindow::setPosition(int position)
{
    // Positions past the maximum are cut to it: with a maximum of 10, a position of 12 shows 10.
    Gauge->setValue(std::min(position, Gauge->maximum()));
    refresh();
}

int GaugeWindow::position() const
{
    return Gauge->value();
}

void GaugeWindow::open()
{
    // Sizes the window first, so that rect() below has its final size when it is centred.
    adjustSize();
    const QWidget *owner = parentWidget();
    // Centres on the parent's frame only when the parent is visible, else on the primary screen's
    // available area.
    const QRect area = owner && owner->isVisible() ? owner->frameGeometry() : QApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
    show();
    refresh();
}

void GaugeWindow::finish()
{
    hide();
}

TWait::TWait(QWidget *parent)
    : GaugeWindow(QStringLiteral("Wait"), parent)
    , Lab_Task(new QLabel(this))
    , Lab_Message(new QLabel(this))
{
    Lab_Task->setObjectName(QStringLiteral("Lab_Task"));
    Lab_Message->setObjectName(QStringLiteral("Lab_Message"));
    QFont bold = Lab_Task->font();
    bold.setBold(true);
    Lab_Task->setFont(bold);
    m_layout->addWidget(Lab_Task);
    m_layout->addWidget(Lab_Message);
    m_layout->addWidget(Gauge);
    texts::translateWindow(this, QStringLiteral("Wait"));
}

void TWait::setTask(const QString &task)
{
    Lab_Task->setText(task);
    refresh();
}

void TWait::setMessage(const QString &message)
{
    Lab_Message->setText(message);
    refresh();
}

TNewGauge::TNewGauge(QWidget *parent)
    : GaugeWindow(QStringLiteral("NewGauge"), parent)
    , Lab_Info(new QLabel(this))
    , Btn_Cancel(new QPushButton(QStringLiteral("Annuler"), this))
{
    Lab_Info->setObjectName(QStringLiteral("Lab_Info"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Hidden until showCancel(true); m_cancelled is only ever set, by a click.
    Btn_Cancel->hide();
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    m_layout->addWidget(Lab_Info);
    m_layout->addWidget(Gauge);
    m_layout->addWidget(Btn_Cancel, 0, Qt::AlignRight);
    texts::translateWindow(this, QStringLiteral("NewGauge"));
}

void TNewGauge::setMessage(const QString &message)
{
    Lab_Info->setText(message);
    refresh();
}

void TNewGauge::showCancel(bool on)
{
    Btn_Cancel->setVisible(on);
}
