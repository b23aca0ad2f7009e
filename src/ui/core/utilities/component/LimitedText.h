#pragma once

#include <QString>

class QAction;
class QFontMetrics;

namespace brelvo {

// What the limited text field and text area share: the limit box, the full-text tool
// tip, the edit-menu rules and the program's text conventions.
namespace LimitedText {

constexpr int NO_LIMIT = 2147483647;

// The error box of a refused insertion: "generic.text.error" with the limit, no owner.
void showLimitBox(int limit);
// The text of a program's setText: "&lt;" and "&gt;" become "<" and ">".
QString fromProgramText(QString text);
// The tool tip of a text: the whole text, escaped, wrapped to `width` pixels with "<br>".
QString formatToolTip(const QString& text, const QFontMetrics& fm, int width);
// True when the text holds something besides blanks and control characters.
bool isBlank(const QString& text);
bool clipboardHasText();
// Enables Cut, Copy and Paste as the input's state allows.
void updateMenu(QAction* cut, QAction* copy, QAction* paste, bool hasSelection, bool editable, bool enabled);

} // namespace LimitedText
} // namespace brelvo
