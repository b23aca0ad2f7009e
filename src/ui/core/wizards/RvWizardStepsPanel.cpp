/*
 * Shows the wizard's steps as a list whose rows are painted from the step objects rather than from
 * the item text. Each row stores a raw pointer to its step, and the renderer reads that step at
 * paint time. After the steps change their selection, refresh() is enough to show it. Placement is
 * manual: each resize lays the background picture over the whole panel and the list inside it with
 * a margin.
 */
#include "ui/core/wizards/RvWizardStepsPanel.h"

#include "ui/core/utilities/RvFont.h"

#include <QLabel>
#include <QListWidget>
#include <QResizeEvent>

namespace brelvo {
namespace {
// The role under which each item holds its step pointer, just past Qt::UserRole.
constexpr int STEP_ROLE = Qt::UserRole + 1;

// Gives null when the index carries no step pointer.
const RvWizardStep* stepOf(const QModelIndex& index) {
    return static_cast<const RvWizardStep*>(index.data(STEP_ROLE).value<void*>());
}
} // namespace

void RvWizardStepsPanel::ZrnWizardStepsRenderer::initStyleOption(QStyleOptionViewItem* option,
                                                                 const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Clears the selection, focus and hover states so that the highlight comes only from the
    // step's own flag.
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (const auto* step = stepOf(index)) {
        // Text and font are read from the step on every paint, so the item text set in setSteps is
        // not what is shown.
        option->text = (step->isSubStep() ? QStringLiteral("   ") : QString()) + step->getStep();
        option->font = step->isSelected() ? RvFont(RvFont::H3).font() : RvFont(RvFont::Normal).font();
    }
}

QSize RvWizardStepsPanel::ZrnWizardStepsRenderer::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Every row asks for the same fixed 60 by 20 size, matching the size hint set on each item.
    return {60, 20};
}

RvWizardStepsPanel::RvWizardStepsPanel(QWidget* parent) : RvWizardStepsPanel(RvWizardStep::List{}, parent) {}

RvWizardStepsPanel::RvWizardStepsPanel(const RvWizardStep::List& steps, QWidget* parent) : QWidget(parent) {
    background_ = new QLabel(this);
    background_->setScaledContents(true);
    background_->hide();
    wizardLst_ = new QListWidget(this);
    wizardLst_->setFrameShape(QFrame::NoFrame);
    wizardLst_->setSelectionMode(QAbstractItemView::NoSelection);
    wizardLst_->setFocusPolicy(Qt::NoFocus);
    wizardLst_->setAttribute(Qt::WA_TranslucentBackground);
    wizardLst_->viewport()->setAutoFillBackground(false);
    // The steps stand on the dark picture of the step column.
    wizardLst_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: #ececec; }"));
    wizardLst_->setItemDelegate(new ZrnWizardStepsRenderer(wizardLst_));
    setSteps(steps);
}

void RvWizardStepsPanel::setCellRenderer(QStyledItemDelegate* renderer) {
    // Parenting the renderer to the list ties its lifetime to the list.
    renderer->setParent(wizardLst_);
    wizardLst_->setItemDelegate(renderer);
}

void RvWizardStepsPanel::setSteps(const RvWizardStep::List& steps) {
    stepList_ = steps;
    wizardLst_->clear();
    for (const auto& step : stepList_) {
        auto* item = new QListWidgetItem(step->getStep(), wizardLst_);
        // The shared pointers kept in stepList_ keep each step alive while its row holds the raw
        // pointer.
        item->setData(STEP_ROLE, QVariant::fromValue(static_cast<void*>(step.get())));
        item->setSizeHint(QSize(60, 20));
    }
    placeChildren();
    update();
}

void RvWizardStepsPanel::refresh() {
    wizardLst_->viewport()->update();
}

void RvWizardStepsPanel::setBackground(const QPixmap& image) {
    background_->setPixmap(image);
    background_->show();
    // Lowering keeps the picture behind the list, which has a transparent background.
    background_->lower();
}

QString RvWizardStepsPanel::rowText(int row) const {
    QStyleOptionViewItem option;
    const auto index = wizardLst_->model()->index(row, 0);
    // A fresh default renderer is used, so the result ignores any renderer set through
    // setCellRenderer.
    ZrnWizardStepsRenderer().initStyleOption(&option, index);
    return option.text;
}

QFont RvWizardStepsPanel::rowFont(int row) const {
    QStyleOptionViewItem option;
    const auto index = wizardLst_->model()->index(row, 0);
    ZrnWizardStepsRenderer().initStyleOption(&option, index);
    return option.font;
}

void RvWizardStepsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void RvWizardStepsPanel::placeChildren() {
    background_->setGeometry(0, 0, width(), height());
    // Sizes are clamped at 0 so that a very small panel gives no negative size; a panel 100 by 50
    // gets a list at 5,5 that is 90 by 46.
    wizardLst_->setGeometry(HGAP, HGAP, std::max(0, width() - 2 * HGAP), std::max(0, height() - 4));
}

} // namespace brelvo
