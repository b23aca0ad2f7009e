#pragma once

#include <QString>

#include <functional>

class QAction;
class QEvent;
class QFontMetrics;
class QKeyEvent;
class QMenu;
class QWidget;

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
// The input's edit menu (Cut, Copy, Paste, owned by `owner`), each item enabled as the
// input's state allows and running the given action.
QMenu* createEditMenu(QWidget* owner, const QString& objectName, bool hasSelection, bool editable, bool enabled,
                      const std::function<void()>& cut, const std::function<void()>& copy,
                      const std::function<void()>& paste);
// Shows `tip` for a tool-tip event on `widget`, or hides any tip when it is empty.
void showToolTip(QWidget* widget, QEvent* event, const QString& tip);

// The program's undo keys: Ctrl+Z undoes, Ctrl+R redoes; the platform's other undo and
// redo keys (Ctrl+Y, Ctrl+Shift+Z) are swallowed.
enum class UndoKey { None, Undo, Redo, Swallowed };
UndoKey undoKeyOf(QKeyEvent* event);
// Runs the undo key of `event` on `input` (anything with undo() and redo()); true when handled.
template <class Input>
bool handleUndoKey(Input* input, QKeyEvent* event) {
    switch (undoKeyOf(event)) {
    case UndoKey::Undo: input->undo(); return true;
    case UndoKey::Redo: input->redo(); return true;
    case UndoKey::Swallowed: return true;
    case UndoKey::None: return false;
    }
    return false;
}

} // namespace LimitedText
} // namespace brelvo
