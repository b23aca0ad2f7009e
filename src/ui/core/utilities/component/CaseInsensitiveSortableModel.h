#pragma once

#include <QSortFilterProxyModel>

namespace brelvo {

// The sorting view of a table model in which two texts compare without regard to case
// or to blanks at either end; any other pair of values keeps the usual comparison.
class CaseInsensitiveSortableModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CaseInsensitiveSortableModel(QAbstractItemModel* source, QObject* parent = nullptr);

    // Negative, zero or positive as the two cells order (texts only).
    static int compareTexts(const QString& a, const QString& b);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace brelvo
