#pragma once

#include <QWidget>

class QAbstractButton;

namespace brelvo {

// A panel for a row or column of buttons, typically one group of radio buttons: the
// arrow keys move the focus from button to button and take the group's selection
// along, and Tab enters a group only at its selected button.
class JXButtonPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* FORWARD = "moveSelectionForward";
    static constexpr const char* BACKWARD = "moveSelectionBackward";

    explicit JXButtonPanel(QWidget* parent = nullptr);

    bool isCyclic() const { return isCyclic_; }
    void setCyclic(bool cyclic) { isCyclic_ = cyclic; }
    bool isGroupSelectionFollowFocus() const { return isGroupSelectionFollowFocus_; }
    void setGroupSelectionFollowFocus(bool follow) { isGroupSelectionFollowFocus_ = follow; }

    // The focusable children in layout order (top to bottom, then left to right).
    QList<QWidget*> focusOrder() const;
    // Whether Tab may stop at `w`: a button of a group with a selected button only when
    // it is that button.
    bool accept(QWidget* w) const;
    // The component after/before `c` for an arrow move.
    QWidget* getComponentAfter(QWidget* c) const;
    QWidget* getComponentBefore(QWidget* c) const;
    // Runs an arrow move ("moveSelectionForward" or "moveSelectionBackward").
    void moveSelection(const QString& command);

protected:
    void childEvent(QChildEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget* w);
    void refreshTabStops();

    bool isCyclic_ = false;
    bool isGroupSelectionFollowFocus_ = false;
};

} // namespace brelvo
