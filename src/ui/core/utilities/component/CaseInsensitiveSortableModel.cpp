/*
 * Sorts its source model by display text: two string cells compare after both are trimmed and
 * lower-cased, and any other pair goes to the base proxy comparison.
 */
#include "ui/core/utilities/component/CaseInsensitiveSortableModel.h"

#include "core/util/StringUtils.h"

namespace brelvo {

CaseInsensitiveSortableModel::CaseInsensitiveSortableModel(QAbstractItemModel* source, QObject* parent)
    : QSortFilterProxyModel(parent) {
    setSourceModel(source);
    setSortRole(Qt::DisplayRole);
}

int CaseInsensitiveSortableModel::compareTexts(const QString& a, const QString& b) {
    // UTF-16 code units, one by one, after trimming and lower-casing.
    return StringUtils::trim(a).toLower().compare(StringUtils::trim(b).toLower(), Qt::CaseSensitive);
}

bool CaseInsensitiveSortableModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole());
    const QVariant b = right.data(sortRole());
    // Both cells must hold strings. A string against a number takes the base path. " Apple"
    // against "apple" gives 0, so neither is less than the other.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return compareTexts(a.toString(), b.toString()) < 0;
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace brelvo
