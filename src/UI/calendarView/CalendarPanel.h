#pragma once

#include "core/model/calendar/BrCalendar.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QToolButton;

namespace brelvo {

class NamePanel;

// The open row of the connector list: the name band, one line per outside source
// (kind mark, name or shared note, warning mark) and the open and delete buttons.
// Built when the row opens, so it shows the sources as they are at that moment.
class CalendarPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 5;

    CalendarPanel(std::shared_ptr<BrCalendar> calendar, QWidget* parent = nullptr);

    const std::shared_ptr<BrCalendar>& getCalendar() const { return syncCal_; }
    NamePanel* namePanel() const { return calPanel_; }
    QToolButton* openButton() const { return openBtn_; }
    QToolButton* deleteButton() const { return deleteBtn_; }
    QToolButton* addSourceButton() const { return addSourceBtn_; }
    QCheckBox* syncCheckBox() const { return syncCheckBox_; }
    // The source lines in order: the kind mark and the text of each.
    const QList<QPair<QLabel*, QLabel*>>& sourceLines() const { return lines_; }
    QSize sizeHint() const override;

signals:
    // A button of the row: "OPEN", "DELETE" or "ADD_SOURCE".
    void command(const QString& command);
    // The synchronisation box changed the connector's flag.
    void syncEnableChanged(bool oldValue, bool newValue);
    // A click on the row; `onNameBand` tells whether it hit the name band.
    void clicked(Qt::MouseButton button, int clickCount, QPoint globalPoint, bool onNameBand);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void report(QMouseEvent* event, int clickCount);

    std::shared_ptr<BrCalendar> syncCal_;
    NamePanel* calPanel_ = nullptr;
    QCheckBox* syncCheckBox_ = nullptr;
    QToolButton* openBtn_ = nullptr;
    QToolButton* deleteBtn_ = nullptr;
    QToolButton* addSourceBtn_ = nullptr;
    QList<QPair<QLabel*, QLabel*>> lines_;
    int newTop_ = 5;
};

} // namespace brelvo
