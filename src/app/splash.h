#pragma once
#include <QWidget>

// The window shown while the program starts: its name, version, an
// information line and a gauge. It paints itself whole, without child
// widgets or style sheet: it is the first window of every start.
class TSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TSplash(QWidget *parent = nullptr);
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

    QFont m_maker, m_title, m_tagline, m_small;
    QString m_info;
    int m_gauge = 0;
    int m_maximum = 8;
};
