/*
 * Turns the label's plain text into rich text: each style range ORs its decoration bits into the
 * characters it covers, and refresh rebuilds the whole HTML after every setter, so text and ranges
 * may be set in any order.
 */
#include "ui/core/utilities/renderer/StyledLabel.h"

namespace brelvo {

namespace {

// Spaces become non-breaking entities so rich text neither collapses repeated spaces nor breaks
// lines at them.
QString escaped(const QString& text) {
    QString html = text.toHtmlEscaped();
    html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return html;
}

} // namespace

StyledLabel::StyledLabel(QWidget* parent) : RendererLabel(parent) { setTextFormat(Qt::RichText); }

void StyledLabel::setStyledText(const QString& text) {
    text_ = text;
    refresh();
}

void StyledLabel::addStyleRange(const StyleRange& range) {
    ranges_.append(range);
    refresh();
}

void StyledLabel::clearStyleRanges() {
    ranges_.clear();
    refresh();
}

void StyledLabel::refresh() {
    // Decorations per character, then runs of equal decoration.
    QList<int> decoration(text_.size(), 0);
    for (const StyleRange& range : ranges_) {
        // Each range is clipped to the text, with a negative start raised to 0 and an end past the
        // text cut at its size, so an oversized range never indexes out of bounds.
        const int end = std::min<qsizetype>(text_.size(), qsizetype(range.start) + range.length);
        for (int i = std::max(0, range.start); i < end; ++i) decoration[i] |= range.additionalStyle;
    }
    QString html = QStringLiteral("<html>");
    int i = 0;
    while (i < text_.size()) {
        int j = i;
        while (j < text_.size() && decoration[j] == decoration[i]) ++j;
        QString run = escaped(text_.mid(i, j - i));
        // Only underline and strike-through are drawn; fontStyle plays no part. For "abcdef" with
        // underline on 1..3 and strike on 2..11, the bits are 0,8,9,9,1,1 and the runs come out as
        // a, <u>b</u>, <s><u>cd</u></s>, <s>ef</s>.
        if (decoration[i] & StyleRange::STYLE_UNDERLINED) run = QStringLiteral("<u>") + run + QStringLiteral("</u>");
        if (decoration[i] & StyleRange::STYLE_STRIKE_THROUGH) run = QStringLiteral("<s>") + run + QStringLiteral("</s>");
        html += run;
        i = j;
    }
    setText(html);
}

} // namespace brelvo
