/*
 * Keeps two program-wide pick-list settings in file-scope variables that last only while the
 * program runs, and works out without any window where a pick list opens, how tall it is and which
 * row it starts on, plus a list of numbers separated by carriage returns.
 */
#include "picklogic.h"

namespace picklist {
namespace {
QString g_colour = QStringLiteral("#FFFFF2");
bool g_shrink = true;
} // namespace

QString colour()
{
    return g_colour;
}
void setColour(const QString &c)
{
    g_colour = c;
}
bool shrink()
{
    return g_shrink;
}
void setShrink(bool on)
{
    g_shrink = on;
}

QRect geometry(const Placement &p)
{
    const int frame = 3;
    // With 16-pixel rows: 8 × 16 + 3 = 131; the choice to open above the box is made on this full
    // height, before any shrinking.
    int height = kVisibleRows * p.rowHeight + frame;
    int top = p.box.top() + p.offset;
    if (top + height > p.screen.bottom())
        top -= p.box.height() + height + 1;
    // With no entries the list keeps one empty row (19 pixels); a shrinkable list of 3 gets 3 × 16
    // + 3 = 51.
    if (p.entries == 0)
        height = p.rowHeight + frame;
    else if (p.shrinkable && p.entries < kVisibleRows)
        height = p.entries * p.rowHeight + frame;
    return QRect(p.box.left(), top, p.box.width(), height);
}

int initialRow(const QStringList &entries, const QString &current)
{
    if (entries.size() < 2)
        return -1;
    // lastIndexOf gives -1 when current is absent, which falls back to row 0.
    const int last = int(entries.lastIndexOf(current));
    return last >= 0 ? last : 0;
}

} // namespace picklist

QString NumberList(int first, int last)
{
    QString text;
    for (int n = first; n <= last; ++n)
        text += QString::number(n) + u'\r';
    return text;
}
