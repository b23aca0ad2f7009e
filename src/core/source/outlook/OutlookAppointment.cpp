/*
 * Implements recipient parsing, meeting answers and the recurrence pattern that ties a series to
 * its occurrences. The appointment owns its pattern and the pattern points back to it, so setting
 * the pattern's start or duration moves the appointment itself. getOccurrence builds a
 * free-standing copy of the series for one start, overlays a matching recorded exception, and
 * gives the copy hooks that record later changes or deletion as exceptions on the pattern.
 */
#include "core/source/outlook/OutlookAppointment.h"

#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/util/Clock.h"

namespace brelvo {

namespace {

// What an occurrence takes over from its series (the pattern stays with the series).
void copyFields(const OutlookAppointment& from, OutlookAppointment& to) {
    to.setSubject(from.getSubject());
    to.setBody(from.getBody());
    to.setLocation(from.getLocation());
    to.setCategories(from.getCategories());
    to.setStart(from.getStart());
    to.setEnd(from.getEnd());
    to.setAllDayEvent(from.isAllDayEvent());
    to.setBusyStatus(from.getBusyStatus());
    to.setSensitivity(from.getSensitivity());
    to.setImportance(from.getImportance());
    to.setColorLabel(from.getColorLabel());
    to.setReminderSet(from.isReminderSet());
    to.setReminderMinutesBeforeStart(from.getReminderMinutesBeforeStart());
    to.setReminderPlaySound(from.isReminderPlaySound());
    to.setGlobalAppointmentId(from.getGlobalAppointmentId());
    to.setMeetingStatus(from.getMeetingStatus());
    to.setResponseStatus(from.getResponseStatus());
    to.setOrganizer(from.getOrganizer());
    // Recipients are replaced whole, while user properties are merged key by key, so target keys
    // missing from the source stay.
    to.getRecipients() = from.getRecipients();
    const QMap<QString, QString> properties = from.getUserProperties();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        to.setUserProperty(it.key(), it.value());
    }
    to.setLastModificationTime(from.getLastModificationTime());
}

} // namespace

OutlookRecurrencePattern& OutlookAppointment::getRecurrencePattern() {
    // The back pointer lets setPatternStart and setDuration move this appointment.
    if (!pattern_) {
        pattern_ = std::make_unique<OutlookRecurrencePattern>();
        pattern_->setMaster(this);
    }
    return *pattern_;
}

void OutlookAppointment::addRecipient(const QString& text) {
    OutlookRecipient recipient;
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
    if (open >= 0 && close > open + 1) {
        recipient.address = text.mid(open + 1, close - open - 1).trimmed();
        recipient.name = text.left(open).trimmed();
        if (recipient.name.isEmpty()) recipient.name = recipient.address;
    } else {
        recipient.name = text.trimmed();
    }
    recipients_.append(recipient);
}

void OutlookAppointment::respond(MeetingResponse response) {
    // Every answer is kept, repeats included.
    sentResponses_.append(response);
    switch (response) {
    case MeetingResponse::ACCEPTED: responseStatus_ = OutlookResponseStatus::ACCEPTED; break;
    case MeetingResponse::DECLINED: responseStatus_ = OutlookResponseStatus::DECLINED; break;
    case MeetingResponse::TENTATIVE: responseStatus_ = OutlookResponseStatus::TENTATIVE; break;
    }
}

void OutlookRecurrencePattern::setPatternStart(const QDateTime& start) {
    patternStart_ = start.date();
    startTime_ = start.time();
    zone_ = start.timeZone();
    placeMaster();
}

void OutlookRecurrencePattern::setDuration(int minutes) {
    duration_ = minutes;
    // A 09:00 start and 90 minutes give an end time of 10:30; with no start time yet the end time
    // stays invalid.
    endTime_ = startTime_.isValid() ? startTime_.addSecs(minutes * 60) : QTime();
    placeMaster();
}

void OutlookRecurrencePattern::placeMaster() {
    // Nothing moves until both date and time of the pattern start are known, so setDuration and
    // setPatternStart may come in either order.
    if (!master_ || !patternStart_.isValid() || !startTime_.isValid()) return;
    const QDateTime start(patternStart_, startTime_, zone_.isValid() ? zone_ : QTimeZone::systemTimeZone());
    master_->setStart(start);
    // A zero or negative duration leaves the appointment's end as it was.
    if (duration_ > 0) master_->setEnd(start.addSecs(static_cast<qint64>(duration_) * 60));
}

std::shared_ptr<OutlookAppointment> OutlookRecurrencePattern::getOccurrence(const QDateTime& start) {
    if (!master_) throw ComponentObjectModelException("The pattern belongs to no appointment", 0x80004005u);
    OutlookAppointment* master = master_;
    auto occurrence = std::make_shared<OutlookAppointment>();
    copyFields(*master, *occurrence);
    // A 09:00 to 10:30 series gives 5,400,000 ms, so an occurrence at 14:00 ends at 15:30; an
    // exception's copy below brings its own times.
    const qint64 length = master->getStart().msecsTo(master->getEnd());
    occurrence->setStart(start);
    occurrence->setEnd(start.addMSecs(length));
    QDateTime original = start;
    for (const OutlookRecurrenceException& exception : exceptions_) {
        // An exception matches by its original date or, for a moved occurrence, by its changed
        // appointment's start; the first match wins and its original date is kept so later changes
        // replace that exception.
        const bool moved = exception.appointment && exception.appointment->getStart() == start;
        if (exception.originalDate == start || moved) {
            original = exception.originalDate;
            if (exception.appointment) copyFields(*exception.appointment, *occurrence);
            break;
        }
    }
    auto record = [this, master, original](const std::shared_ptr<OutlookAppointment>& changed) {
        // At most one exception per original date; a null appointment marks a deletion, and the
        // series' modification time advances.
        exceptions_.removeIf([&original](const OutlookRecurrenceException& e) { return e.originalDate == original; });
        exceptions_.append(OutlookRecurrenceException{original, changed == nullptr, changed});
        master->setLastModificationTime(Clock::now());
    };
    // A shared pointer inside its own hooks would keep the occurrence alive for good; the hooks
    // also reach the pattern and series by raw pointer, so they are to run while both exist.
    OutlookAppointment* raw = occurrence.get();
    occurrence->setStoreHooks(
        [record, raw](OutlookItem&) {
            auto snapshot = std::make_shared<OutlookAppointment>();
            copyFields(*raw, *snapshot);
            snapshot->setLastModificationTime(Clock::now());
            record(snapshot);
        },
        [record](OutlookItem&) { record(nullptr); });
    return occurrence;
}

} // namespace brelvo
