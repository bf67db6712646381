#pragma once

class QApplication;

namespace shell {

// One consistent look for every window: Fusion (through PanelStyle) with a
// warm, light palette.
void applyStyle(QApplication &application);

// Qt's own texts (standard buttons, the colour and file dialogs, the
// context menu of text boxes) in French, from Qt's translations. False when
// they are not installed: those texts then stay in English.
bool installQtFrench(QApplication &application);

} // namespace shell
