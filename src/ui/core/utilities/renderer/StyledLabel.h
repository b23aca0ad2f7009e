#pragma once

#include "ui/core/utilities/renderer/RendererLabel.h"
#include "ui/core/utilities/renderer/StyleRange.h"

#include <QList>

namespace brelvo {

// A renderer label whose plain text carries style ranges (underline, strike-through).
// The text is drawn as escaped rich text, so data never turns into markup.
class StyledLabel : public RendererLabel {
    Q_OBJECT
public:
    explicit StyledLabel(QWidget* parent = nullptr);

    void setStyledText(const QString& text);
    const QString& styledText() const { return text_; }
    void addStyleRange(const StyleRange& range);
    void clearStyleRanges();
    const QList<StyleRange>& getStyleRanges() const { return ranges_; }

private:
    void refresh();

    QString text_;
    QList<StyleRange> ranges_;
};

} // namespace brelvo
