#pragma once

#include <QLayout>
#include <QPointer>
#include <functional>
#include <vector>

namespace brelvo {

// Where one widget goes: its rectangle computed from the rectangle of a measured
// container (the laid-out widget itself unless another one is named).
struct ExplicitConstraints {
    std::function<QRect(const QRect& area)> place;
    QPointer<QWidget> measured;

    // The whole area.
    static ExplicitConstraints fill();
};

// A layout that places every widget where its constraints say, with no spacing, no
// stretching and no size negotiation between the widgets.
class ExplicitLayout : public QLayout {
    Q_OBJECT
public:
    explicit ExplicitLayout(QWidget* parent = nullptr) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~ExplicitLayout() override;

    void addWidget(QWidget* widget, ExplicitConstraints constraints);
    // The constraints a widget was added with; null when it is not in this layout.
    const ExplicitConstraints* constraintsOf(const QWidget* widget) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        ExplicitConstraints constraints;
    };
    std::vector<Entry> items_;
};

} // namespace brelvo
