#pragma once
#include "platform/progress.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// A small modal window with a gauge that the caller moves; what TWait and
// TNewGauge have in common.
class GaugeWindow : public QDialog, public Progress
{
    Q_OBJECT
public:
    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    int position() const override;
    void open() override; // shows it centred on the parent or the screen
    void finish() override;

protected:
    GaugeWindow(const QString &name, QWidget *parent);
    void refresh();
    QProgressBar *Gauge;
    QVBoxLayout *m_layout;
};

// TWait: a task caption, a message line and the gauge.
class TWait : public GaugeWindow
{
    Q_OBJECT
public:
    explicit TWait(QWidget *parent = nullptr);
    void setTask(const QString &task) override;
    void setMessage(const QString &message) override;

private:
    QLabel *Lab_Task;
    QLabel *Lab_Message;
};

// TNewGauge: an information line, the gauge and a cancel button that stays
// hidden unless the caller shows it.
class TNewGauge : public GaugeWindow
{
    Q_OBJECT
public:
    explicit TNewGauge(QWidget *parent = nullptr);
    void setMessage(const QString &message) override;
    bool cancelled() const override { return m_cancelled; }
    void showCancel(bool on);

private:
    QLabel *Lab_Info;
    QPushButton *Btn_Cancel;
    bool m_cancelled = false;
};

// Stands for a gauge window that is built only once the work reports
// something: most starts have nothing to report, and building a window
// costs more than all the rest of their checks.
template <class Window>
class GaugeWhenNeeded : public Progress
{
public:
    void setTask(const QString &task) override { window().setTask(task); }
    void setMessage(const QString &message) override { window().setMessage(message); }
    void setMaximum(int maximum) override { window().setMaximum(maximum); }
    void setPosition(int position) override { window().setPosition(position); }
    int position() const override { return m_window ? m_window->position() : 0; }
    void open() override { window().open(); }
    void finish() override
    {
        if (m_window)
            m_window->finish();
    }
    bool cancelled() const override { return m_window && m_window->cancelled(); }

private:
    Window &window()
    {
        if (!m_window)
            m_window = std::make_unique<Window>();
        return *m_window;
    }
    std::unique_ptr<Window> m_window;
};
