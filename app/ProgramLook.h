#pragma once

class QApplication;
class QCoreApplication;

namespace tandemo {

// The program's font: chosen so that every caption fits its control at the
// places the windows are laid out at (15 twips a pixel): a condensed sans
// serif at a pixel size, whatever the screen's resolution says.
inline constexpr const char* kProgramFontFamily = "DejaVu Sans Condensed";
inline constexpr int kProgramFontPixelSize = 10;

// Qt's own texts (context menus of the text boxes, standard buttons) in
// French: loads Qt's French translations from Qt's translations folder.
// Returns false when they are not installed; Qt then speaks English.
bool InstallQtFrench(QCoreApplication& app);

// The look of the program, set once at start-up before any window is made:
// the style, the font and the French locale, and Qt's texts in French.
void ApplyProgramLook(QApplication& app);

}  // namespace tandemo
