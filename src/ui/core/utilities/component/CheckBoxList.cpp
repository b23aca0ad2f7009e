/*
 * A list widget keeps its rows in a private list model, where each Row pairs an entry with a tick
 * flag, and the view reads text, entry and check state from that model. The user's box clicks
 * reach the model's setData, which forwards to tick. Apart from setEntries clearing all ticks,
 * every change to a tick goes through tick, which applies the single-check mode, notifies the
 * model row by row and emits checkBoxListSelectionChanged at most once per call. The delegate
 * paints the style's check indicator and then the renderer's component to its right, and uses
 * standard item painting when no renderer is set.
 */
#include "ui/core/utilities/component/CheckBoxList.h"

#include "ui/core/utilities/renderer/ListCellRenderer.h"
#include "ui/core/utilities/renderer/RendererDelegate.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace brelvo {

// The rows live here; CheckBoxList reads rows_ directly, and the model calls back into the list's
// private tick when the user toggles a box.
class CheckBoxList::Model : public QAbstractListModel {
public:
    explicit Model(CheckBoxList* list) : QAbstractListModel(list), list_(list) {}

    // A flat list: any valid parent has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_.size()) return {};
        const Row& row = rows_.at(index.row());
        switch (role) {
        case Qt::UserRole: return row.entry;
        case Qt::DisplayRole: return row.entry.toString();
        // The tick flag is the model's only check state; it is never partial.
        case Qt::CheckStateRole: return row.ticked ? Qt::Checked : Qt::Unchecked;
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractListModel::flags(index);
        // Only rows the list enables become user-checkable, so the view ignores clicks and Space
        // on the other rows. Those rows still show their tick state.
        if (index.isValid() && list_->isCheckBoxEnabled(index.row())) f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // A partial check state counts as unticked. The call returns true even when tick changes
    // nothing, because tick emits dataChanged itself.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !index.isValid()) return false;
        list_->tick(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }

    struct Row {
        QVariant entry;
        bool ticked = false;
    };
    QList<Row> rows_;

    // Replacing the rows drops every tick; the reset tells attached views to rebuild.
    void reset(const QList<QVariant>& entries) {
        beginResetModel();
        rows_.clear();
        for (const QVariant& e : entries) rows_.append({e, false});
        endResetModel();
    }
    // The new row goes at the end, unticked.
    void append(const QVariant& entry) {
        const int row = int(rows_.size());
        beginInsertRows({}, row, row);
        rows_.append({entry, false});
        endInsertRows();
    }
    // Only the check state is reported changed, so views repaint just that row's box.
    void changed(int row) { emit dataChanged(index(row), index(row), {Qt::CheckStateRole}); }

private:
    CheckBoxList* list_;
};

// Draws the row's box, then the renderer's component beside it.
class CheckBoxList::Delegate : public RendererDelegate {
public:
    Delegate(CheckBoxList* list) : RendererDelegate(nullptr, list), list_(list) {}

    // Asks the widget's style, or the application style when there is no widget, where the check
    // indicator sits inside option.rect. The option is first filled from the model, so the style
    // sees the row's check state.
    QRect checkRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ListCellRenderer* renderer = list_->cellRenderer();
        // Without a renderer, the row is painted like a plain checkable item.
        if (!renderer) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QRect box = checkRect(option, index);
        QStyleOptionViewItem boxOption(opt);
        boxOption.rect = box;
        // The box is drawn without focus, and its on or off state comes from the model's check
        // state.
        boxOption.state = boxOption.state & ~QStyle::State_HasFocus;
        boxOption.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        // Rows the list does not enable get a greyed box, matching the flags that stop the user
        // ticking them.
        if (!list_->isCheckBoxEnabled(index.row())) boxOption.state &= ~QStyle::State_Enabled;
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        QWidget* component = renderer->getListCellRendererComponent(list_, entryOf(index), index.row(),
                                                                    option.state & QStyle::State_Selected,
                                                                    option.state & QStyle::State_HasFocus);
        // The style fills the box with the palette's base colour.
        if (const std::optional<QColor> fill = renderer->checkBoxBackground()) {
            boxOption.palette.setColor(QPalette::Base, *fill);
            boxOption.backgroundBrush = *fill;
        }
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &boxOption, painter, w);
        // The component fills the rest of the row, starting 3 pixels right of the box.
        QRect rest = option.rect;
        rest.setLeft(box.right() + 3);
        drawComponent(painter, component, rest);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ListCellRenderer* renderer = list_->cellRenderer();
        if (!renderer) return QStyledItemDelegate::sizeHint(option, index);
        QWidget* component = renderer->getListCellRendererComponent(list_, entryOf(index), index.row(),
                                                                    option.state & QStyle::State_Selected,
                                                                    option.state & QStyle::State_HasFocus);
        const QRect box = checkRect(option, index);
        const QSize size = component ? component->sizeHint() : QSize();
        // The width adds the box's offset inside the row, the box, a 3-pixel gap and the
        // component. For a box 4 pixels in and 16 wide, and a component 100 wide: 4+16+3+100 =
        // 123. The height is the taller of box and component.
        return {box.width() + 3 + size.width() + box.left() - option.rect.left(),
                std::max(box.height(), size.height())};
    }

private:
    CheckBoxList* list_;
};

// The row selection is single and kept apart from the ticks, whose mode is checkMode_. Item sizes
// are not uniform because renderer components may differ in height.
CheckBoxList::CheckBoxList(QWidget* parent) : QListView(parent) {
    model_ = new Model(this);
    setModel(model_);
    delegate_ = new Delegate(this);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
}

// The delegate is unset before the members, among them the renderer it reads, are destroyed.
CheckBoxList::~CheckBoxList() {
    setItemDelegate(nullptr);
}

// The signal fires even when no row was ticked before the reset.
void CheckBoxList::setEntries(const QList<QVariant>& entries) {
    model_->reset(entries);
    emit checkBoxListSelectionChanged();
}

// The added row is unticked, so no signal fires.
void CheckBoxList::addEntry(const QVariant& entry) {
    model_->append(entry);
}

QList<QVariant> CheckBoxList::entries() const {
    QList<QVariant> out;
    for (const auto& r : model_->rows_) out.append(r.entry);
    return out;
}

// An out-of-range row gives an invalid QVariant.
QVariant CheckBoxList::entryAt(int row) const {
    return row >= 0 && row < model_->rows_.size() ? model_->rows_.at(row).entry : QVariant();
}

int CheckBoxList::count() const { return int(model_->rows_.size()); }

// The old renderer is destroyed here, and the viewport repaints with the new one.
void CheckBoxList::setCellRenderer(std::unique_ptr<ListCellRenderer> renderer) {
    renderer_ = std::move(renderer);
    viewport()->update();
}

// Builds the same view option the view would use for that row and asks the delegate for the box
// geometry. A row that does not exist gives an empty rect.
QRect CheckBoxList::checkBoxRect(int row) const {
    const QModelIndex index = model_->index(row);
    if (!index.isValid()) return {};
    QStyleOptionViewItem option;
    const_cast<CheckBoxList*>(this)->initViewItemOption(&option);
    option.rect = visualRect(index);
    return delegate_->checkRect(option, index);
}

// By default every existing row may be ticked by the user. Only the model's flags and the painting
// ask this; tick does not, so the program can tick any row.
bool CheckBoxList::isCheckBoxEnabled(int index) const { return index >= 0 && index < count(); }

// Out-of-range rows are ignored. In single mode, ticking a row first unticks every other one,
// while unticking touches only that row. For example, in single mode with rows 0 and 2 ticked
// (possible after a mode switch), tick(1, true) unticks 0 and 2, ticks 1 and emits one signal.
void CheckBoxList::tick(int index, bool ticked) {
    if (index < 0 || index >= count()) return;
    bool changed = false;
    if (ticked && checkMode_ == QAbstractItemView::SingleSelection) {
        for (int i = 0; i < count(); ++i) {
            if (i != index && model_->rows_[i].ticked) {
                model_->rows_[i].ticked = false;
                changed = true;
                model_->changed(i);
            }
        }
    }
    if (model_->rows_[index].ticked != ticked) {
        model_->rows_[index].ticked = ticked;
        changed = true;
        model_->changed(index);
    }
    if (changed) emit checkBoxListSelectionChanged();
}

QList<int> CheckBoxList::getCheckBoxListSelectedIndices() const {
    QList<int> out;
    for (int i = 0; i < count(); ++i)
        if (model_->rows_[i].ticked) out.append(i);
    return out;
}

QList<QVariant> CheckBoxList::getCheckBoxListSelectedValues() const {
    QList<QVariant> out;
    for (const auto& r : model_->rows_)
        if (r.ticked) out.append(r.entry);
    return out;
}

bool CheckBoxList::isCheckBoxListSelectedIndex(int index) const {
    return index >= 0 && index < count() && model_->rows_[index].ticked;
}

// Builds the full index list just to count it.
int CheckBoxList::checkedCount() const { return int(getCheckBoxListSelectedIndices().size()); }

// In single mode, adding a tick still clears the other ticks.
void CheckBoxList::addCheckBoxListSelectedIndex(int index) { tick(index, true); }

// Each untick is its own tick call and may emit its own signal. With rows 1 and 3 ticked,
// selecting 2 emits three signals. A negative or out-of-range index just unticks every row.
void CheckBoxList::setCheckBoxListSelectedIndex(int index) {
    for (int i = 0; i < count(); ++i)
        if (i != index) tick(i, false);
    tick(index, true);
}

// Out-of-range indices are ignored. In single mode, only the last in-range index listed stays
// ticked.
void CheckBoxList::setCheckBoxListSelectedIndices(const QList<int>& indices) {
    for (int i = 0; i < count(); ++i)
        if (!indices.contains(i)) tick(i, false);
    for (int i : indices) tick(i, true);
}

// Matches the first row whose entry equals value. An unknown value changes nothing and does not
// scroll.
void CheckBoxList::addCheckBoxListSelectedValue(const QVariant& value, bool shouldScroll) {
    const int row = int(entries().indexOf(value));
    if (row < 0) return;
    tick(row, true);
    if (shouldScroll) scrollTo(model_->index(row));
}

// An unknown value gives row -1, which unticks every row without scrolling.
void CheckBoxList::setCheckBoxListSelectedValue(const QVariant& value, bool shouldScroll) {
    const int row = int(entries().indexOf(value));
    setCheckBoxListSelectedIndex(row);
    if (row >= 0 && shouldScroll) scrollTo(model_->index(row));
}

// This overrides the view's selectAll, so it ticks rows instead of selecting them. In single mode
// only the last row ends up ticked.
void CheckBoxList::selectAll() {
    for (int i = 0; i < count(); ++i) tick(i, true);
}

void CheckBoxList::selectNone() {
    for (int i = 0; i < count(); ++i) tick(i, false);
}

// Existing ticks stay as they are, so switching to single mode can leave several rows ticked.
void CheckBoxList::setCheckBoxSelectionMode(QAbstractItemView::SelectionMode mode) { checkMode_ = mode; }

} // namespace brelvo
