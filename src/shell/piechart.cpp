/*
 * Keeps the slices and the pie options and repaints after each change. Painting fills white, draws
 * a one-pixel frame, then hands an area inset by eight pixels to pie::draw, which a printed page
 * reaches through draw.
 */
#include "piechart.h"

#include <QPainter>

PieChart::PieChart(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(200, 150);
}

void PieChart::setSlices(const QList<pie::Slice> &slices)
{
    m_slices = slices;
    update();
}

void PieChart::setStartAngle(double degrees)
{
    m_options.startAngle = degrees;
    update();
}

void PieChart::draw(QPainter &painter, const QRectF &area) const
{
    pie::draw(painter, m_slices, m_options, area);
}

void PieChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    draw(painter, QRectF(rect()).adjusted(8, 8, -8, -8));
}
