#pragma once

#include "core/model/event/BrTimeZone.h"
#include "core/source/appleIcal/AppleICalBridge.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace brelvo {

// Apple iCal kept in memory: calendars and their events as the session bridge hands them
// out, for systems without Apple iCal and for tests. Sessions see one shared state; a push
// session's queued changes take effect together at its commit. Single steps can be made to
// fail, as a broken bridge would.
class InMemoryAppleICal : public AppleICalBridge {
public:
    enum class Step { OPEN_SESSION, LIST_CALENDARS, PULL, COMMIT };

    InMemoryAppleICal();
    ~InMemoryAppleICal() override;

    std::unique_ptr<ISyncSession> openSession(const std::optional<QString>& clientId, const QString& sessionId) override;
    std::unique_ptr<ISyncPullSession> openPullSession(const std::optional<QString>& clientId, const QString& sessionId) override;
    std::unique_ptr<ISyncPushSession> openPushSession(const QString& sessionId) override;

    // A new calendar; returns its record id. A local id is written only when given.
    QString addCalendar(const QString& title, bool readOnly = false, const QString& color = QString(),
                        const std::optional<QString>& localId = std::nullopt);
    // A new event in the calendar from the text of one VEVENT (or a VCALENDAR holding one);
    // `mainEvent` makes it a changed occurrence of that recurring event. Returns its record id.
    QString addEvent(const QString& calendarRecordId, const QString& veventText, const QString& mainEvent = QString());
    // Replaces an event's VEVENT, keeping its ids.
    void replaceEvent(const QString& recordId, const QString& veventText);
    void removeEvent(const QString& recordId);

    QStringList calendarRecordIds() const;
    // The calendar's X- property, or none.
    std::optional<QString> calendarProperty(const QString& calendarRecordId, const char* name) const;
    // The calendar's events in the order they were added.
    QStringList eventRecordIds(const QString& calendarRecordId) const;
    // A copy of the event's VEVENT, or null.
    IcalComponentPtr event(const QString& recordId) const;

    void setFailing(Step step, bool failing);
    // How often everything was pulled, and how often the pending updates were accepted.
    int pullCount() const;
    int acceptCount() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace brelvo
