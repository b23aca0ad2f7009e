#pragma once

#include "ui/core/wizards/RvWizardStep.h"

#include <QStyledItemDelegate>
#include <QWidget>

class QLabel;
class QListWidget;

namespace brelvo {

// The step column of a wizard: one row per step, the current step in a heading font.
// The list's own selection is not shown and clicking a row changes nothing.
class RvWizardStepsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 2;

    // Draws a step row: sub-steps indented by three blanks, the selected step in H3.
    class ZrnWizardStepsRenderer : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    };

    explicit RvWizardStepsPanel(QWidget* parent = nullptr);
    explicit RvWizardStepsPanel(const RvWizardStep::List& steps, QWidget* parent = nullptr);

    void setCellRenderer(QStyledItemDelegate* renderer);
    void setSteps(const RvWizardStep::List& steps);
    // Redraws the rows after the steps' selection changed.
    void refresh();
    // Shows the image behind the list, filling the panel.
    void setBackground(const QPixmap& image);

    const RvWizardStep::List& getSteps() const { return stepList_; }
    // The row's text and font as shown (tests).
    QString rowText(int row) const;
    QFont rowFont(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override { return {400, 400}; }

private:
    void placeChildren();

    QLabel* background_ = nullptr;
    QListWidget* wizardLst_ = nullptr;
    RvWizardStep::List stepList_;
};

} // namespace brelvo
