#pragma once

class QApplication;

namespace texts {

// Puts every window's own captions through the phrase table as it is shown:
// titles, labels, buttons, check and radio boxes, group boxes, tabs, tool
// tips, placeholders, menus and actions, and the header titles of the
// standard item models; a text set later is caught when it is painted.
// Never the items of lists, combo boxes or edit boxes: they hold data.
// Installed only when a language file is set; does nothing otherwise.
void installWindowPass(QApplication &application);
bool windowPassInstalled();

} // namespace texts
