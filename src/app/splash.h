#pragma once
#include <QElapsedTimer>
#include <QWidget>
#include <chrono>

// The window shown while the program starts: its name, version, an
// information line and a gauge. It paints itself whole, without child
// widgets or style sheet: it is the first window of every start.
class TSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TSplash(QWidget *parent = nullptr);
    // Shown at the first step once `after` has passed since this call: a
    // start that is over sooner shows no splash, whose fonts and painting
    // would only delay the main window.
    void showWhenSlow(std::chrono::milliseconds after);
    void setInfo(const QString &text); // shows it and lets pending events run
    void setGaugeMaximum(int maximum);
    void setGauge(int position);
    int gauge() const { return m_gauge; }
    QString info() const { return m_info; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect infoRect() const;
    QRect gaugeRect() const;
    void showIfDue();

    QFont m_maker, m_title, m_tagline, m_small;
    QString m_info;
    int m_gauge = 0;
    int m_maximum = 8;
    QElapsedTimer m_waiting; // running while the splash waits to be shown
    std::chrono::milliseconds m_after{0};
};
