/*
 * Implements the one-line input. A validator set in the constructor checks every user edit against
 * the character limit and refuses an edit only when it grows the text past both the limit and the
 * last accepted length. When it refuses, it asks for the limit box. The constructor's textChanged
 * hook keeps acceptedLength_ current, and setText raises programmatic_ around its own
 * QLineEdit::setText so refuses() lets program text of any length through. Menu, undo keys and
 * tool tip are delegated to LimitedText helpers.
 */
#include "ui/core/utilities/component/RvTextField.h"

#include "core/util/Platform.h"
#include "ui/core/utilities/RvFont.h"
#include "core/business/BConfiguration.h"
#include "ui/core/utilities/component/LimitedText.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("RvTextField");
} // namespace

// Every edit of the line passes here before it lands; an edit that would grow the
// text past the limit is refused whole and the old text stays.
class RvTextFieldLimit : public QValidator {
public:
    explicit RvTextFieldLimit(RvTextField* field) : QValidator(field), field_(field) {}
    // Refused edits are Invalid, so QLineEdit keeps the old text. An allowed text that is still
    // over the limit, such as a shortened over-long program text, is Intermediate rather than
    // Acceptable.
    State validate(QString& input, int&) const override {
        if (field_->refuses(input)) {
            field_->scheduleLimitBox();
            return Invalid;
        }
        return input.size() > field_->charLimit_ ? Intermediate : Acceptable;
    }

private:
    RvTextField* field_;
};

RvTextField::RvTextField(int columns, QWidget* parent)
    : QLineEdit(parent), columns_(columns), charLimit_(LimitedText::NO_LIMIT) {
    setFont(RvFont(RvFont::Point11).font());
    setMaxLength(LimitedText::NO_LIMIT);
    setValidator(new RvTextFieldLimit(this));
    // Every change that lands moves the baseline refuses() compares against, so a text already
    // over the limit may be shortened or kept at equal length but never grown.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { acceptedLength_ = t.size(); });
    if (Platform::isMac()) setTextMargins(0, 0, 0, 0);
    else setTextMargins(2, 0, 2, 0);
}

RvTextField::~RvTextField() = default;

bool RvTextField::refuses(const QString& proposed) const {
    if (programmatic_) return false;
    // Example with limit 10 and acceptedLength_ 14: a proposed 13 characters is allowed (13 ≤ 14)
    // and a proposed 15 is refused; with acceptedLength_ 8, a proposed 11 is refused.
    return proposed.size() > charLimit_ && proposed.size() > acceptedLength_;
}

void RvTextField::scheduleLimitBox() const {
    // Shown once the refused edit has been rolled back, never from inside the edit.
    LimitedText::scheduleLimitBox(this, limitBoxPending_, charLimit_);
}

void RvTextField::setText(const QString& text) {
    const QString value = LimitedText::fromProgramText(text);
    if (value.size() > charLimit_) {
        LOG4CXX_WARN(logger, "A text of " << value.size() << " characters was set into a field limited to "
                                          << charLimit_ << "; it is kept whole");
    }
    // The flag is raised only for this call, so user edits that follow are checked again.
    programmatic_ = true;
    QLineEdit::setText(value);
    programmatic_ = false;
    // Set after the call so the baseline is exactly the program text, whatever the textChanged
    // hook saw.
    acceptedLength_ = value.size();
}

QString RvTextField::getFormattedString() {
    if (LimitedText::isBlank(text())) return QString();
    return LimitedText::formatToolTip(text(), QFontMetrics(font()), width());
}

QSize RvTextField::sizeHint() const {
    QSize size = QLineEdit::sizeHint();
    if (columns_ > 0) {
        const QMargins m = textMargins();
        // Width is columns times the width of 'm', plus both text margins and 8. Example: 20
        // columns with a 9-pixel 'm' and margins 2+2 give 180+4+8 = 192.
        size.setWidth(columns_ * fontMetrics().horizontalAdvance(QLatin1Char('m')) + m.left() + m.right() + 8);
    }
    // On Mac the height is fixed at 22 whatever the base hint says.
    if (Platform::isMac()) size.setHeight(22);
    return size;
}

bool RvTextField::event(QEvent* e) {
    // With auto tool tips on, the event is consumed here and never reaches QLineEdit, even when
    // the text is blank and the string is empty.
    if (e->type() == QEvent::ToolTip && !disableAutoToolTip_) {
        LimitedText::showToolTip(this, e, getFormattedString());
        return true;
    }
    return QLineEdit::event(e);
}

void RvTextField::keyPressEvent(QKeyEvent* e) {
    // A key the helper handles, such as the undo and redo keys, stops here and is not passed on.
    if (LimitedText::handleUndoKey(this, e)) return;
    QLineEdit::keyPressEvent(e);
}

void RvTextField::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base class runs first so its word selection is then widened to the whole line.
    QLineEdit::mouseDoubleClickEvent(e);
    selectAll();
}

QMenu* RvTextField::createPopupMenu() {
    return LimitedText::createEditMenu(this, QStringLiteral("RvTextField.popup"), hasSelectedText(),
                                       [this] { emit editedThroughMenu(); });
}

void RvTextField::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createPopupMenu();
    bool any = false;
    // The menu opens only if at least one action is enabled. It is deleted either way, and the
    // event is accepted so no default menu follows.
    for (QAction* a : menu->actions()) any = any || a->isEnabled();
    if (any) menu->exec(e->globalPos());
    delete menu;
    e->accept();
}

} // namespace brelvo
