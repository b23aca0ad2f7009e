/*
 * Helpers shared by length-limited text inputs: the over-limit message box and its deferral, the
 * check that decides whether an edit breaks the limit, entity and blank handling, word-wrapped
 * tooltips, the Cut/Copy/Paste menu and the sorting of undo keys.
 */
#include "ui/core/utilities/component/LimitedText.h"

#include "core/business/BConfiguration.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QAction>
#include <QMenu>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QMimeData>
#include <QTimer>

namespace brelvo::LimitedText {

void showLimitBox(int limit) {
    QString message = BConfiguration::getLocaleString(QStringLiteral("generic.text.error"));
    message.replace(QStringLiteral("<charlimit>"), QString::number(limit));
    CustomOptionPane::showMessageDialog(nullptr, message, BConfiguration::getLocaleString(QStringLiteral("generic.text.error.title")),
                                        CustomOptionPane::ERROR_MESSAGE);
}

// The pending flag collapses several rejected edits in one pass into one box. The box opens from
// the event loop rather than inside the input's handler, and is dropped if input is destroyed
// first.
void scheduleLimitBox(const QObject* input, bool& pending, const int& limit) {
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, input, [&pending, &limit] {
        pending = false;
        showLimitBox(limit);
    });
}

bool growsPastLimit(int current, int selected, int count, int limit) {
    // Example: 10 chars, 2 selected and 5 typed with limit 12 gives 13, which is over 12 and over
    // 10, so the edit is rejected. Text already at 20, over the limit, may still take an edit that
    // leaves 16, because it does not grow.
    const int proposed = current - selected + count;
    return proposed > limit && proposed > current;
}

QString fromProgramText(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return text;
}

bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c > QLatin1Char(' ')) return false;
    return true;
}

QString formatToolTip(const QString& text, const QFontMetrics& fm, int width) {
    QStringList words = text.toHtmlEscaped().split(QLatin1Char(' '));
    while (!words.isEmpty() && words.last().isEmpty()) words.removeLast();
    QString lines, line;
    for (const QString& word : words) {
        // A word that would push the current line past width pixels starts a new line after a line
        // break. Otherwise each word, the first one included, is appended after a space.
        if (width < fm.horizontalAdvance(line) + fm.horizontalAdvance(word)) {
            lines += line + QStringLiteral("<br>");
            line = word;
        } else {
            line += QLatin1Char(' ') + word;
        }
    }
    return QStringLiteral("<html>") + lines + line;
}

bool clipboardHasText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasText();
}

QMenu* createEditMenu(QWidget* owner, const QString& objectName, bool hasSelection, bool editable, bool enabled,
                      const std::function<void()>& cut, const std::function<void()>& copy,
                      const std::function<void()>& paste) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(objectName);
    const auto add = [menu](const char* key, const char* command, const std::function<void()>& action) {
        QAction* item = menu->addAction(BConfiguration::getLocaleString(QString::fromLatin1(key)));
        item->setData(QString::fromLatin1(command));
        QObject::connect(item, &QAction::triggered, menu, action);
        return item;
    };
    QAction* cutAction = add("generic.cut", "CUT", cut);
    QAction* copyAction = add("generic.copy", "COPY", copy);
    QAction* pasteAction = add("generic.paste", "PASTE", paste);
    // Paste needs an editable, enabled input and text on the clipboard. Copy needs a selection and
    // also works on a read-only input, even a disabled one.
    pasteAction->setEnabled(editable && enabled && clipboardHasText());
    cutAction->setEnabled(hasSelection && editable && enabled);
    copyAction->setEnabled(hasSelection && (!editable || enabled));
    return menu;
}

void showToolTip(QWidget* widget, QEvent* event, const QString& tip) {
    if (tip.isEmpty()) {
        QToolTip::hideText();
        // With no tip, any shown tooltip is hidden and the event is left unaccepted.
        event->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, widget);
    }
}

UndoKey undoKeyOf(QKeyEvent* e) {
    // Only Shift, Control, Alt and Meta count, so a keypad flag does not stop a match.
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_Z) return UndoKey::Undo;
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_R) return UndoKey::Redo;
    // Ctrl+Y and Ctrl+Shift+Z are accepted and reported as Swallowed rather than Redo; only Ctrl+R
    // maps to Redo.
    if ((mods == Qt::ControlModifier && e->key() == Qt::Key_Y) || (mods == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_Z)) {
        e->accept();
        return UndoKey::Swallowed;
    }
    return UndoKey::None;
}

} // namespace brelvo::LimitedText
