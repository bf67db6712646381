#pragma once
#include "pielayout.h"

#include <QWidget>

// A pie chart on a white ground, its labels outside on short arms.
class PieChart : public QWidget
{
    Q_OBJECT
public:
    explicit PieChart(QWidget *parent = nullptr);

    void setSlices(const QList<pie::Slice> &slices);
    const QList<pie::Slice> &slices() const { return m_slices; }
    void setStartAngle(double degrees);
    double startAngle() const { return m_options.startAngle; }
    // Draws the chart into area, as the widget shows it or on a printed page.
    void draw(QPainter &painter, const QRectF &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<pie::Slice> m_slices;
    pie::Options m_options;
};
