#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"
#include "ui/core/UICalendarMgr.h"

#include <QPointer>
#include <functional>

namespace brelvo {

class CalendarTableController;

// The program's own calendar manager: it hears the connector notifications of the
// list, the editor and the wizards, refuses a deletion while a pass runs, keeps a
// connector to 4 outside sources, opens the add-source and share wizards and reloads
// the connector list. Notifications are handled on the thread that posted them.
class CalendarMgr : public UICalendarMgr, public BrelvoEventListener {
public:
    static constexpr int MAX_SOURCES = 4;

    static CalendarMgr& getInstance();
    // Tests: leave the bus and drop the instance.
    static void resetForTesting();
    // Tests: what tells whether a pass runs (the application controller by default).
    static void setSyncRunningProbe(std::function<bool()> probe);

    ~CalendarMgr() override;

    void setCalendarTableController(CalendarTableController* controller);
    void uiEventOccurred(const BrelvoEvent& event) override;
    void updateCalendarTable();

private:
    CalendarMgr();
    CalendarPtr selectedCalendar() const;
    CalendarPtr calendarOf(const BrelvoEvent& event) const;
    void showSourceLimitBox();
    static bool isSyncRunning();

    QPointer<CalendarTableController> calendarTableController_;
};

} // namespace brelvo
