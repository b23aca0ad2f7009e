#pragma once

#include <QTableView>

namespace brelvo {

class CaseInsensitiveSortableModel;

// A table that sorts by a click on a column's header; its text columns sort without
// regard to case or surrounding blanks. Whatever model it is given is shown through
// a case-insensitive sorting view that the table owns.
class RvSortableTable : public QTableView {
    Q_OBJECT
public:
    explicit RvSortableTable(QWidget* parent = nullptr);
    explicit RvSortableTable(QAbstractItemModel* model, QWidget* parent = nullptr);

    // Wraps `model` in a new case-insensitive sorting view before showing it.
    void setModel(QAbstractItemModel* model) override;
    // The model the caller gave.
    QAbstractItemModel* getActualModel() const;
    CaseInsensitiveSortableModel* sortableModel() const { return sortable_; }
    // The row of the caller's model shown at view row `row`, and back.
    int getActualRowAt(int row) const;
    int getSortedRowAt(int actualRow) const;

    static CaseInsensitiveSortableModel* createCaseInsensitiveSortableModel(QAbstractItemModel* model,
                                                                            QObject* parent = nullptr);

private:
    CaseInsensitiveSortableModel* sortable_ = nullptr;
};

} // namespace brelvo
