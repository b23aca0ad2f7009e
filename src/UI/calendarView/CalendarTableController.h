#pragma once

#include "UI/calendarView/CalendarTableView.h"
#include "core/brelvoEvent/BrelvoEventListener.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace brelvo {

class CalendarTableModel;

// Takes every command of the connector list: opens the connector editor, asks before
// a connector is deleted (and whether to take it off the Hub), starts the clean-up
// wizard, and turns the rest into bus notifications for the calendar manager and the
// application controller. Each user action is reported to the usage tracker.
class CalendarTableController : public QObject, public BrelvoEventListener {
    Q_OBJECT
public:
    using CalendarPtr = std::shared_ptr<BrCalendar>;
    // Opens the connector editor on a connector and returns when it has closed.
    using EditorOpener = std::function<void(const CalendarPtr&)>;

    explicit CalendarTableController(CalendarTableModel* model, QObject* parent = nullptr);
    // With a model of its own, empty.
    explicit CalendarTableController(QObject* parent = nullptr);
    ~CalendarTableController() override;

    // What "OPEN" and a double click on the open row use; the connector editor by default.
    static void setEditorOpener(EditorOpener opener);
    static void resetForTesting();

    void actionPerformed(const QString& command, CalendarTableView::Origin origin);
    void collapseAllRows();
    QList<CalendarPtr> getCalendars() const;
    CalendarPtr getSelectedCalendar() const;
    CalendarTableView* getView() const { return view_; }
    CalendarTableModel* getModel() const { return model_; }
    void mouseClicked(Qt::MouseButton button);
    void propertyChange(const QString& property);
    void restoreCheckedRow();
    // Replaces the shown list and closes every row (from any thread).
    void setCalendars(const QList<CalendarPtr>& calendars);
    void uiEventOccurred(const BrelvoEvent& event) override;

    // The connector of the last "OPEN", "DELETE" or "CALENDAR_CLEANUP".
    CalendarPtr selectedCalendar() const { return selectedCalendar_; }

private:
    void cleanupCalendar(const CalendarPtr& calendar);
    void openEditor();
    static void track(const QString& name);

    CalendarTableModel* model_;
    QPointer<CalendarTableView> view_;
    CalendarPtr selectedCalendar_;
};

} // namespace brelvo
