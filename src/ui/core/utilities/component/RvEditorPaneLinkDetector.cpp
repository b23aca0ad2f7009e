/*
 * Keeps anchor formatting in step with the address pattern. Every document change calls
 * computeLinks for the blocks it touched, and computeLinks resets each block to plain text before
 * linking each match. The computing_ flag stops its own format changes from re-entering, and also
 * keeps setBreakLinesAndUrl and undo or redo from being relinked. Each insertion path (keys, input
 * method, paste) asks refusesInsertion first, for the character limit. Mouse tracking drives the
 * tooltip and pointer, and a left click with no drag or selection opens the link under it.
 */
#include "ui/core/utilities/component/RvEditorPaneLinkDetector.h"

#include "core/util/ApplicationLauncher.h"
#include "ui/core/utilities/SystemClipboard.h"
#include "ui/core/utilities/component/LimitedText.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

namespace brelvo {

// Web addresses as the pane always linked them (now with https as well), and mail addresses.
const QString RvEditorPaneLinkDetector::URL_REGEX = QStringLiteral(
    "(?:https?://?[a-zA-Z_0-9\\-]+(\\.\\w[a-zA-Z_0-9\\-]+)+(/[#&\\n\\-=?\\+\\%/\\.\\w]+)?)"
    "|(?:mailto:[\\w.+\\-]+@[a-zA-Z_0-9\\-]+(\\.[a-zA-Z_0-9\\-]+)+)");

namespace {

// Compiled on first use and shared by every later call.
const QRegularExpression& urlPattern() {
    static const QRegularExpression pattern(RvEditorPaneLinkDetector::URL_REGEX);
    return pattern;
}

// Punctuation after an address ends a sentence, not the address; "/" stays.
QString withoutTrailingPunctuation(QString address) {
    static const QRegularExpression trailing(QStringLiteral("([^\\w/]+)$"));
    address.remove(trailing);
    return address;
}

// start is the match offset in the searched text; address is already trimmed, so start +
// address.size() ends before any removed punctuation.
struct Found {
    qsizetype start;
    QString address;
};

QList<Found> addressesIn(const QString& text) {
    QList<Found> out;
    auto matches = urlPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto m = matches.next();
        const QString address = withoutTrailingPunctuation(m.captured());
        // Empty results are skipped so no zero-length link is ever produced.
        if (!address.isEmpty()) out.append({m.capturedStart(), address});
    }
    return out;
}

} // namespace

// Starts with no limit until setCharLimit is called.
RvEditorPaneLinkDetector::RvEditorPaneLinkDetector(const QFont& font, QWidget* parent)
    : QTextEdit(parent), charLimit_(LimitedText::NO_LIMIT) {
    setAcceptRichText(false);  // pasted markup arrives as plain text, then gets its links
    // The default style sheet carries the font into HTML loaded by setHtml, so generated content
    // matches typed text.
    document()->setDefaultStyleSheet(QStringLiteral("body {font-family:%1;font-size:%2pt}")
                                         .arg(font.family())
                                         .arg(font.pointSize()));
    setFont(font);
    // Without tracking, move events arrive only while a button is held, and the hover tooltip and
    // hand pointer would not appear.
    viewport()->setMouseTracking(true);
    // Only the added length is passed on; the block holding position covers whatever was removed.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { computeLinks(position, added); });
}

QStringList RvEditorPaneLinkDetector::findLinks(const QString& text) {
    QStringList out;
    for (const Found& f : addressesIn(text)) out << f.address;
    return out;
}

QString RvEditorPaneLinkDetector::insertUrl(const QString& text) {
    QString out;
    qsizetype last = 0;
    for (const Found& f : addressesIn(text)) {
        out += text.mid(last, f.start - last);
        out += QStringLiteral("<a href='%1'>%1</a>").arg(f.address);
        last = f.start + f.address.size();
    }
    out += text.mid(last);
    return out;
}

void RvEditorPaneLinkDetector::setBreakLinesAndUrl(const QString& text) {
    QString html = text.toHtmlEscaped();
    // "\r\n" is reduced first so each break yields a single <br>.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(QLatin1Char('\n'), QStringLiteral(" <br>"));
    // A tab becomes a run of non-breaking spaces, since HTML would collapse plain blanks.
    html.replace(QLatin1Char('\t'), QStringLiteral(" &nbsp; &nbsp; &nbsp; &nbsp; &nbsp; "));
    html = insertUrl(html);
    // The flag keeps clear() and setHtml() from triggering computeLinks; the links come from the
    // anchors insertUrl wrote.
    computing_ = true;
    clear();
    if (!html.isEmpty()) setHtml(html);
    computing_ = false;
    // The loaded text becomes the starting point, so undo cannot step back into the previous
    // content.
    document()->clearUndoRedoStacks();
}

QString RvEditorPaneLinkDetector::getPlainText() const {
    QString text = toPlainText();
    // Only one leading break is removed: "\n\nabc" gives "\nabc".
    if (text.startsWith(QLatin1Char('\n'))) text.remove(0, 1);
    return text;
}

QString RvEditorPaneLinkDetector::linkAt(int position) const {
    QTextCursor cursor(document());
    cursor.setPosition(position);
    // A cursor reports the format of the character before it, so stepping forward one character
    // reads the character at position; at a block end it reads the preceding one instead.
    if (!cursor.atBlockEnd()) cursor.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = cursor.charFormat();
    return format.isAnchor() ? format.anchorHref() : QString();
}

// Covers every block from the one holding position through the one holding position + length,
// since end is the block after that.
void RvEditorPaneLinkDetector::computeLinks(int position, int length) {
    if (computing_) return;
    computing_ = true;
    QTextBlock block = document()->findBlock(position);
    const QTextBlock end = document()->findBlock(position + length).next();
    QTextCursor cursor(document());
    // Joining the previous edit block folds this formatting into the same undo step as the change
    // that caused it.
    cursor.joinPreviousEditBlock();  // one undo step with the typing that caused it
    for (; block.isValid() && block != end; block = block.next()) {
        QTextCursor whole(block);
        whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat plain;
        plain.setAnchor(false);
        plain.setAnchorHref(QString());
        plain.setFontUnderline(false);
        // Non-link text takes the palette's text colour, so resetting a block also removes a blue
        // that no longer belongs to a link.
        plain.setForeground(palette().color(QPalette::Text));
        whole.mergeCharFormat(plain);
        for (const Found& f : addressesIn(block.text())) {
            QTextCursor link(block);
            link.setPosition(block.position() + static_cast<int>(f.start));
            link.setPosition(block.position() + static_cast<int>(f.start + f.address.size()), QTextCursor::KeepAnchor);
            QTextCharFormat look;
            look.setAnchor(true);
            look.setAnchorHref(f.address);
            look.setFontUnderline(true);
            look.setForeground(QColor(0, 0, 255));
            link.mergeCharFormat(look);
        }
    }
    cursor.endEditBlock();
    // Typing right after a link must not continue it.
    QTextCharFormat typing = currentCharFormat();
    if (typing.isAnchor()) {
        typing.setAnchor(false);
        typing.setAnchorHref(QString());
        typing.setFontUnderline(false);
        typing.setForeground(palette().color(QPalette::Text));
        setCurrentCharFormat(typing);
    }
    computing_ = false;
}

// Passes the current length, the selected length and the count to be inserted to
// LimitedText::growsPastLimit. When the limit would be passed, the insertion is refused and the
// limit box is scheduled through the shared pending flag.
bool RvEditorPaneLinkDetector::refusesInsertion(int count) {
    if (!LimitedText::growsPastLimit(static_cast<int>(toPlainText().size()),
                                     static_cast<int>(textCursor().selectedText().size()), count, charLimit_))
        return false;
    LimitedText::scheduleLimitBox(this, limitBoxPending_, charLimit_);
    return true;
}

void RvEditorPaneLinkDetector::keyPressEvent(QKeyEvent* e) {
    // Undo and redo bring back the links each step recorded; nothing is relinked meanwhile.
    computing_ = true;
    const bool undoKey = LimitedText::handleUndoKey(this, e);
    computing_ = false;
    // A key consumed as undo or redo goes no further.
    if (undoKey) return;
    const QString typed = e->text();
    const bool newline = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Only printable text and Return or Enter count against the limit, with a line break counting
    // as one character. Control shortcuts and keys such as arrows or Backspace pass straight
    // through.
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (!(e->modifiers() & Qt::ControlModifier) && (newline || printable) &&
        refusesInsertion(newline ? 1 : static_cast<int>(typed.size()))) {
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void RvEditorPaneLinkDetector::inputMethodEvent(QInputMethodEvent* e) {
    // When the committed text is refused, an empty input-method event still reaches the editor so
    // any composing text is cleared rather than left on screen.
    if (!e->commitString().isEmpty() && refusesInsertion(static_cast<int>(e->commitString().size()))) {
        QInputMethodEvent cleared;
        QTextEdit::inputMethodEvent(&cleared);
        e->accept();
        return;
    }
    QTextEdit::inputMethodEvent(e);
}

void RvEditorPaneLinkDetector::insertFromMimeData(const QMimeData* source) {
    // Only the text form is taken, so rich clipboard content arrives as plain text; a paste that
    // would pass the limit is refused whole, not cut short.
    if (!source || !source->hasText()) return;
    if (refusesInsertion(static_cast<int>(source->text().size()))) return;
    textCursor().insertText(source->text());
}

// Unknown commands do nothing. PASTE goes through insertFromMimeData, so the character limit
// applies to it as well.
void RvEditorPaneLinkDetector::actionPerformed(const QString& command) {
    QTextCursor cursor = textCursor();
    if (command == QLatin1String("CUT")) {
        if (!cursor.hasSelection()) return;
        SystemClipboard::setClipboard(cursor.selection().toPlainText());
        cursor.removeSelectedText();
    } else if (command == QLatin1String("COPY")) {
        if (cursor.hasSelection()) SystemClipboard::setClipboard(cursor.selection().toPlainText());
    } else if (command == QLatin1String("PASTE")) {
        const std::optional<QString> text = SystemClipboard::get();
        if (!text) return;
        QMimeData data;
        data.setText(*text);
        insertFromMimeData(&data);
    }
}

// The item states come from the current selection, editability and enabled state; the caller owns
// the returned menu.
QMenu* RvEditorPaneLinkDetector::createPopupMenu() {
    return LimitedText::createEditMenu(
        this, QStringLiteral("RvEditorPaneLinkDetector.popup"), textCursor().hasSelection(), !isReadOnly(), isEnabled(),
        [this] { actionPerformed(QStringLiteral("CUT")); }, [this] { actionPerformed(QStringLiteral("COPY")); },
        [this] { actionPerformed(QStringLiteral("PASTE")); });
}

void RvEditorPaneLinkDetector::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createPopupMenu();
    menu->exec(e->globalPos());
    // exec blocks until the menu closes, after which the menu is deleted here.
    delete menu;
    e->accept();
}

void RvEditorPaneLinkDetector::mouseMoveEvent(QMouseEvent* e) {
    QTextEdit::mouseMoveEvent(e);
    // Any movement with a button held marks a drag, so the release that ends it does not follow a
    // link.
    if (e->buttons() != Qt::NoButton) dragged_ = true;
    const QString target = anchorAt(e->position().toPoint());
    if (target.isEmpty()) {
        setToolTip(QString());
        viewport()->setCursor(Qt::IBeamCursor);
    } else {
        setToolTip(QStringLiteral("<html><body style='margin: 3'>") + target.toHtmlEscaped() +
                   QStringLiteral("<br><b>Left click to follow link</b></body></html>"));
        viewport()->setCursor(Qt::PointingHandCursor);
    }
}

void RvEditorPaneLinkDetector::mousePressEvent(QMouseEvent* e) {
    // Each press starts with no drag recorded.
    dragged_ = false;
    QTextEdit::mousePressEvent(e);
}

void RvEditorPaneLinkDetector::mouseReleaseEvent(QMouseEvent* e) {
    QTextEdit::mouseReleaseEvent(e);
    // The base handler runs first so the selection reflects this release; only a plain left click
    // with no drag and no selection opens the link.
    if (e->button() != Qt::LeftButton || dragged_ || textCursor().hasSelection()) return;
    const QString target = anchorAt(e->position().toPoint());
    if (!target.isEmpty()) ApplicationLauncher::openURL(target);
}

} // namespace brelvo
