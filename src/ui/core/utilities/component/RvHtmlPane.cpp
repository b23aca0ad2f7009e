/*
 * Shows links by painting rather than by text formats. A syntax highlighter runs findLinks on each
 * line and colours the matches, while linkAt rescans the whole plain text on every lookup. The
 * hover pointer, click opening and double-click selection all rest on the same pattern. A match
 * needs a blank after it, so an address ending the text with nothing after it is not a link.
 */
#include "ui/core/utilities/component/RvHtmlPane.h"

#include "core/util/ApplicationLauncher.h"
#include "core/util/StringUtils.h"
#include "ui/core/utilities/RvFont.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace brelvo {

namespace {

const QRegularExpression& linkPattern() {
    static const QRegularExpression pattern(QStringLiteral("((http://)|(https://)|(www))\\S*\\.\\S+\\s"));
    return pattern;
}

// Paints the links of each line; a line break counts as the blank after an address.
class LinkHighlighter : public QSyntaxHighlighter {
public:
    explicit LinkHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

protected:
    void highlightBlock(const QString& text) override {
        // A newline is appended only when another block follows, matching the breaks toPlainText
        // puts between lines.
        const bool more = currentBlock().next().isValid();
        QTextCharFormat look;
        look.setForeground(RvHtmlPane::linkColor());
        look.setFontUnderline(true);
        for (const RvHtmlPane::Link& link : RvHtmlPane::findLinks(more ? text + QLatin1Char('\n') : text))
            setFormat(link.start, link.length, look);
    }
};

} // namespace

RvHtmlPane::RvHtmlPane(QWidget* parent) : RvTextArea(parent) {
    setFont(RvFont(RvFont::Point11).font());
    // The highlighter is parented to the document, which owns it.
    new LinkHighlighter(document());
    viewport()->setMouseTracking(true);
}

QString RvHtmlPane::getText() const { return StringUtils::trim(toPlainText()); }

QList<RvHtmlPane::Link> RvHtmlPane::findLinks(const QString& text) {
    QList<Link> out;
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const int length = int(match.capturedLength()) - 1; // without the blank after it
        out.append({int(match.capturedStart()), length, match.captured().left(length)});
    }
    return out;
}

std::optional<RvHtmlPane::Link> RvHtmlPane::linkAt(int position) const {
    // Start is inclusive and the end exclusive; links are recomputed from the text on every call.
    for (const Link& link : links())
        if (position >= link.start && position < link.start + link.length) return link;
    return std::nullopt;
}

void RvHtmlPane::mouseMoveEvent(QMouseEvent* event) {
    RvTextArea::mouseMoveEvent(event);
    if (event->buttons() != Qt::NoButton) dragged_ = true;
    const int position = cursorForPosition(event->position().toPoint()).position();
    viewport()->setCursor(linkAt(position) ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void RvHtmlPane::mouseReleaseEvent(QMouseEvent* event) {
    RvTextArea::mouseReleaseEvent(event);
    const bool click = !dragged_ && event->button() == Qt::LeftButton;
    // Reset on each release so the next press starts without a drag.
    dragged_ = false;
    if (!click || textCursor().hasSelection()) return;
    if (const auto link = linkAt(cursorForPosition(event->position().toPoint()).position()))
        ApplicationLauncher::openURL(link->target);
}

void RvHtmlPane::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on a link selects exactly the link instead of the word under the pointer.
    if (const auto link = linkAt(cursorForPosition(event->position().toPoint()).position())) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(link->start);
        cursor.setPosition(link->start + link->length, QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        return;
    }
    RvTextArea::mouseDoubleClickEvent(event);
}

} // namespace brelvo
