#pragma once

#include <QList>
#include <QListView>
#include <QVariant>
#include <memory>

namespace brelvo {

class ListCellRenderer;

// A list with a check box in front of every row. The ticks are kept apart from the
// row selection: clicking a box (or Space on a row) ticks or unticks it, clicking the
// rest of a row only selects it. A row whose box is not enabled cannot be ticked by
// the user; the program can still tick it.
class CheckBoxList : public QListView {
    Q_OBJECT
public:
    explicit CheckBoxList(QWidget* parent = nullptr);
    ~CheckBoxList() override;

    // Rows.
    void setEntries(const QList<QVariant>& entries);
    void addEntry(const QVariant& entry);
    QList<QVariant> entries() const;
    QVariant entryAt(int row) const;
    int count() const;

    // The renderer that draws each row after its check box; the list owns it.
    void setCellRenderer(std::unique_ptr<ListCellRenderer> renderer);
    ListCellRenderer* cellRenderer() const { return renderer_.get(); }

    // Where the box of `row` is drawn, in viewport coordinates.
    QRect checkBoxRect(int row) const;

    // Asked before the user may tick or untick a row.
    virtual bool isCheckBoxEnabled(int index) const;

    // Ticks.
    QList<int> getCheckBoxListSelectedIndices() const;
    QList<QVariant> getCheckBoxListSelectedValues() const;
    bool isCheckBoxListSelectedIndex(int index) const;
    int checkedCount() const;
    virtual void addCheckBoxListSelectedIndex(int index);
    virtual void setCheckBoxListSelectedIndex(int index);
    virtual void setCheckBoxListSelectedIndices(const QList<int>& indices);
    virtual void addCheckBoxListSelectedValue(const QVariant& value, bool shouldScroll);
    virtual void setCheckBoxListSelectedValue(const QVariant& value, bool shouldScroll);
    // Ticks every row / unticks every row.
    void selectAll() override;
    virtual void selectNone();

    // Single selection lets one box be ticked at a time.
    void setCheckBoxSelectionMode(QAbstractItemView::SelectionMode mode);
    QAbstractItemView::SelectionMode checkBoxSelectionMode() const { return checkMode_; }

signals:
    // The ticks changed, by the user or by the program.
    void checkBoxListSelectionChanged();

private:
    class Model;
    class Delegate;
    void tick(int index, bool ticked);

    Model* model_;
    std::unique_ptr<ListCellRenderer> renderer_;
    Delegate* delegate_;
    QAbstractItemView::SelectionMode checkMode_ = QAbstractItemView::MultiSelection;
    friend class Model;
};

} // namespace brelvo
