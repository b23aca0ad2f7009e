#pragma once

#include <QString>

#include <functional>

class QAction;
class QEvent;
class QFontMetrics;
class QKeyEvent;
class QMenu;
class QObject;
class QWidget;

namespace brelvo {

// What the limited text field and text area share: the limit box, the full-text tool
// tip, the edit-menu rules and the program's text conventions.
namespace LimitedText {

constexpr int NO_LIMIT = 2147483647;

// The error box of a refused insertion: "generic.text.error" with the limit, no owner.
void showLimitBox(int limit);
// Shows the limit box (with the limit as it is then) once the refused edit is over, and
// only once however many edits are refused before it shows. `pending` and `limit` are the
// input's own, and `input` the context that keeps them alive.
void scheduleLimitBox(const QObject* input, bool& pending, const int& limit);
// True when inserting `count` characters over a selection of `selected` in a text of
// `current` would grow the text past `limit`; an insertion that does not grow it passes.
bool growsPastLimit(int current, int selected, int count, int limit);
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
// The edit menu of an input whose own cut(), copy() and paste() do the work;
// `edited` runs after a cut or a paste.
template <class Input>
QMenu* createEditMenu(Input* input, const QString& objectName, bool hasSelection, const std::function<void()>& edited) {
    return createEditMenu(
        input, objectName, hasSelection, !input->isReadOnly(), input->isEnabled(),
        [input, edited] {
            input->cut();
            edited();
        },
        [input] { input->copy(); },
        [input, edited] {
            input->paste();
            edited();
        });
}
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
