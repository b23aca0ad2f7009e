#pragma once

#include "core/model/filter/Column.h"
#include "core/model/filter/Filter.h"

#include <optional>

namespace brelvo {

// Keeps events whose chosen field holds a search text; the term is also the filter's name.
class TextFilter : public Filter {
public:
    TextFilter();
    TextFilter(qint32 textEval, const QString& term, Column column);

    // Not an order: names ignoring case, the column, then the text operand.
    int compareTo(const RvObject& other) const override;
    using RvObject::equals;

    const std::optional<Column>& getColumn() const { return column_; }
    void setColumn(std::optional<Column> column) { column_ = column; }
    const QString& getTerm() const { return term_; }
    void setTerm(const QString& term) { term_ = term; }
    qint32 getTextEval() const { return textEval_; }
    void setTextEval(qint32 eval) { textEval_ = eval; }

private:
    qint32 textEval_ = 0;
    QString term_;
    std::optional<Column> column_;
};

} // namespace brelvo
