#pragma once

#include "core/model/calendar/BrCalendar.h"

#include <QWidget>
#include <memory>

class QLabel;

namespace brelvo {

// The name band of a connector in the connector list: its name with the connector
// mark, and a warning mark when any of its sources failed.
class NamePanel : public QWidget {
    Q_OBJECT
public:
    NamePanel(std::shared_ptr<BrCalendar> calendar, bool bold, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return nameLbl_; }
    QLabel* errorLabel() const { return errorLbl_; }
    const std::shared_ptr<BrCalendar>& calendar() const { return syncCal_; }
    // True when a source of the connector is in any state but ACTIVE.
    static bool hasFailedSource(const BrCalendar& calendar);

signals:
    void clicked(Qt::MouseButton button, int clickCount, QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<BrCalendar> syncCal_;
    QLabel* nameLbl_ = nullptr;
    QLabel* errorLbl_ = nullptr;
};

} // namespace brelvo
