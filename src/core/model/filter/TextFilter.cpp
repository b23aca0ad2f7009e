/*
 * A text filter holds a search term, the column it looks in and a text operand code, and the
 * constructor also makes the term the filter's name.
 */
#include "core/model/filter/TextFilter.h"

#include "core/util/StringUtils.h"

namespace brelvo {

TextFilter::TextFilter() : Filter(FilterType::TEXT) {}

TextFilter::TextFilter(qint32 textEval, const QString& term, Column column)
    : Filter(FilterType::TEXT), textEval_(textEval), term_(term), column_(column) {
    setNameUnescaped(term);
}

int TextFilter::compareTo(const RvObject& otherObject) const {
    const auto* other = dynamic_cast<const TextFilter*>(&otherObject);
    if (!other) return 1;
    const QString a = getName();
    const QString b = other->getName();
    // Names are compared only when both exist, so a missing name falls through to the column.
    if (!a.isNull() && !b.isNull()) {
        if (int d = StringUtils::compareToIgnoreCase(a, b)) return d;
    }
    // A missing column counts as -1, so it comes before START (0).
    const int thisColumn = column_ ? static_cast<int>(*column_) : -1;
    const int otherColumn = other->column_ ? static_cast<int>(*other->column_) : -1;
    if (thisColumn != otherColumn) return thisColumn - otherColumn;
    return textEval_ < other->textEval_ ? -1 : (textEval_ > other->textEval_ ? 1 : 0);
}

} // namespace brelvo
