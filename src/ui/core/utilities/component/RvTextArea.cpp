/*
 * A plain-text editor whose size hint comes from row and column counts and whose input is held to
 * a character limit. Typed keys, committed input-method text and pasted or dropped text each go
 * through refusesInsertion before reaching QPlainTextEdit. When the limit would be passed, the
 * input is dropped and LimitedText schedules a notice box. Text set by the program skips the
 * check. Tooltips show the whole text, formatted to the widget's width.
 */
#include "ui/core/utilities/component/RvTextArea.h"

#include "ui/core/utilities/RvFont.h"
#include "core/business/BConfiguration.h"
#include "ui/core/utilities/component/LimitedText.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("RvTextArea");
} // namespace

RvTextArea::RvTextArea(int rows, int columns, QWidget* parent)
    : QPlainTextEdit(parent), rows_(rows), columns_(columns), charLimit_(LimitedText::NO_LIMIT) {
    setFont(RvFont(RvFont::Point11).font());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setViewportMargins(2, 0, 2, 0);
}

RvTextArea::~RvTextArea() = default;

bool RvTextArea::refusesInsertion(int count) {
    // LimitedText decides from the current length, the selected length and the count to insert.
    // limitBoxPending_ is shared with it so the notice box is scheduled only once.
    if (!LimitedText::growsPastLimit(toPlainText().size(), textCursor().selectedText().size(), count, charLimit_)) return false;
    LimitedText::scheduleLimitBox(this, limitBoxPending_, charLimit_);
    return true;
}

void RvTextArea::setText(const QString& text) {
    const QString value = LimitedText::fromProgramText(text);
    // Over-long program text is logged and kept, not cut.
    if (value.size() > charLimit_) {
        LOG4CXX_WARN(logger, "A text of " << value.size() << " characters was set into an area limited to "
                                          << charLimit_ << "; it is kept whole");
    }
    setPlainText(value);
    moveCursor(QTextCursor::End);
}

void RvTextArea::setLineWrap(bool wrap) {
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Reapplies the word-wrap choice saved by setWrapStyleWord, so the two setters can be called
    // in either order.
    setWordWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
}

void RvTextArea::setWrapStyleWord(bool atWords) {
    wordWrap_ = atWords;
    setWordWrapMode(atWords ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
}

QSize RvTextArea::sizeHint() const {
    QSize size = QPlainTextEdit::sizeHint();
    const QFontMetrics fm(font());
    // The width uses the advance of 'm' per column, plus the frames and the 2 + 2 viewport
    // margins. For example, 20 columns at 9 pixels with a one-pixel frame give 180 + 2 + 4 = 186.
    if (columns_ > 0) size.setWidth(columns_ * fm.horizontalAdvance(QLatin1Char('m')) + 2 * frameWidth() + 4);
    if (rows_ > 0) size.setHeight(rows_ * fm.lineSpacing() + 2 * frameWidth() + 8);
    return size;
}

QString RvTextArea::getFormattedString() {
    const QString text = toPlainText();
    // A blank text gives an empty tooltip string.
    if (LimitedText::isBlank(text)) return QString();
    return LimitedText::formatToolTip(text, QFontMetrics(font()), width());
}

bool RvTextArea::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        LimitedText::showToolTip(this, e, getFormattedString());
        return true;
    }
    return QPlainTextEdit::event(e);
}

void RvTextArea::keyPressEvent(QKeyEvent* e) {
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (LimitedText::handleUndoKey(this, e)) return;
    // Ctrl and Meta shortcuts, and all keys in read-only mode, skip the limit check.
    if (!isReadOnly() && !(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QString typed = e->text();
        const bool newline = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const bool printable = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == QLatin1Char('\t'));
        // Return and Enter count as one character, and a tab counts as printable.
        if ((newline || printable) && refusesInsertion(newline ? 1 : static_cast<int>(typed.size()))) {
            e->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void RvTextArea::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty() && refusesInsertion(static_cast<int>(e->commitString().size()))) {
        QInputMethodEvent cleared;
        // Sends an empty event so the pending composition is cleared as well as the commit being
        // dropped.
        QPlainTextEdit::inputMethodEvent(&cleared);
        e->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void RvTextArea::insertFromMimeData(const QMimeData* source) {
    // Only the text part of the data is measured, and data without text goes straight through.
    if (source && source->hasText() && refusesInsertion(static_cast<int>(source->text().size()))) return;
    QPlainTextEdit::insertFromMimeData(source);
}

void RvTextArea::mouseDoubleClickEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseDoubleClickEvent(e);
    // Runs after the base handling, so the word it selected widens to the whole text.
    selectAll();
}

QMenu* RvTextArea::createPopupMenu() {
    return LimitedText::createEditMenu(this, QStringLiteral("RvTextArea.popup"), textCursor().hasSelection(),
                                       [this] { emit editedThroughMenu(); });
}

void RvTextArea::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createPopupMenu();
    menu->exec(e->globalPos());
    // A new menu is built for every request, so each one is deleted after it closes.
    delete menu;
    e->accept();
}

} // namespace brelvo
