/*
 * Builds Outlook appointments from application events for one sync source. createEvent is the
 * entry point. It writes subject, body, location, categories and importance, then either the
 * recurrence pattern or the single time span, and then visibility, busy status, recipients,
 * reminders, pre/post actions and the origin id through the add helpers, each of which writes into
 * the same appointment. toExceptionEvent runs for a series' exceptions once the master carries its
 * pattern, finding each occurrence by its original start. Nothing here saves the master itself,
 * and timed values go through OutlookTransformation while all-day values are written unconverted.
 */
#include "core/source/outlook/transform/OutlookExportFactory.h"

#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Frequency.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/OutlookAppointment.h"
#include "core/source/outlook/OutlookProperties.h"
#include "core/source/outlook/OutlookTransformation.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/StringUtils.h"

#include <QRegularExpression>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("OutlookExportFactory");

// The week of the month of a numbered weekday ("2MO" gives 2, "-1FR" gives -1, "MO" 0).
int offsetOf(const QString& day) {
    // Only a leading signed number is read; the weekday letters after it are ignored.
    static const QRegularExpression number(QStringLiteral("^([+-]?\\d+)"));
    const auto match = number.match(day);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

OutlookExportFactory::OutlookExportFactory(std::shared_ptr<SyncSource> source) : source_(std::move(source)) {}

OutlookAppointment& OutlookExportFactory::createEvent(Event& event, OutlookAppointment& appointment, bool exceptionMode) {
    appointment.setSubject(event.getName());
    appointment.setBody(StringUtils::addHTMLToString(event.getDescription()));
    if (event.getLocation()) appointment.setLocation(event.getLocation()->getLocation());
    addTags(event, appointment);
    // Only the exact priorities 10 and 1 map to high and low; any other value, such as 5 or 9,
    // becomes normal importance.
    switch (event.getPriority()) {
    case 10: appointment.setImportance(Importance::HIGH); break;
    case 1: appointment.setImportance(Importance::LOW); break;
    default: appointment.setImportance(Importance::NORMAL); break;
    }
    if (event.isRecurring()) {
        addRecurrence(event, appointment);
    } else {
        // A series that became a single event loses its pattern.
        if (appointment.isRecurring() && !exceptionMode) appointment.clearRecurrencePattern();
        addTimeSpace(event, appointment);
    }
    if (!exceptionMode) addVisibility(event, appointment);
    addOutlookProperties(event, appointment);
    addAttendees(event, appointment);
    addReminder(event, appointment);
    addPrePostActions(event, appointment);
    // The origin id is written on every call, so the import reads it back from this property
    // instead of deriving one from the item and folder ids.
    appointment.setUserProperty(OutlookProperties::ORIGIN_ID, event.getOriginSourceId());
    return appointment;
}

void OutlookExportFactory::addTags(Event& event, OutlookAppointment& appointment) {
    QString categories;
    // For an export or export-override source the subscription tag comes first, and the event's
    // tags follow joined by ", ". Example: tags A and B give the subscription tag, then ", A, B".
    // When the result is empty, setCategories is not called, so whatever categories the
    // appointment had are left in place.
    if (source_ && (source_->getSyncType() == SyncType::EXPORT || source_->getSyncType() == SyncType::EXPORT_OVERRIDE)) {
        categories = OutlookProperties::SUBSCRIPTION_TAG;
    }
    for (const Tag& tag : event.getTags()) {
        if (!categories.isEmpty()) categories += QStringLiteral(", ");
        categories += tag.getName();
    }
    if (!categories.isEmpty()) appointment.setCategories(categories);
}

void OutlookExportFactory::addTimeSpace(Event& event, OutlookAppointment& appointment) {
    const std::shared_ptr<TimeSpace> span = event.getTimeSpace();
    // An event without a time span leaves start, end and the all-day flag unchanged.
    if (!span) return;
    if (span->isAllDay()) {
        appointment.setStart(span->getStartDate());
        appointment.setEnd(span->getEndDate());
    } else {
        appointment.setStart(OutlookTransformation::toOutlookDate(span->getStartDate()));
        appointment.setEnd(OutlookTransformation::toOutlookDate(span->getEndDate()));
    }
    appointment.setAllDayEvent(span->isAllDay());
}

void OutlookExportFactory::addVisibility(Event& event, OutlookAppointment& appointment) {
    // Without a source, or when the event has no link to this source, the sensitivity is left as
    // it is. Default visibility becomes the personal sensitivity and public becomes normal, and
    // the import maps them back the same way.
    if (!source_) return;
    const EventSource* link = event.getEventSourceOnCalendar(*source_);
    if (!link) return;
    switch (link->getVisibility()) {
    case Visibility::PUBLIC: appointment.setSensitivity(Sensitivity::NORMAL); break;
    case Visibility::CONFIDENTIAL: appointment.setSensitivity(Sensitivity::CONFIDENTIAL); break;
    case Visibility::PRIVATE: appointment.setSensitivity(Sensitivity::PRIVATE); break;
    case Visibility::DEFAULT: appointment.setSensitivity(Sensitivity::PERSONAL); break;
    }
}

void OutlookExportFactory::addOutlookProperties(Event& event, OutlookAppointment& appointment) {
    // A label of 0 or below is not written. Busy states outside the four mapped ones leave
    // Outlook's busy status unchanged.
    if (event.getOutlookLabel() > 0) {
        try {
            appointment.setColorLabel(event.getOutlookLabel());
        } catch (const ComponentObjectModelException&) {
            // Older Outlook versions have no colour labels.
        }
    }
    switch (event.getOutlookShowAs()) {
    case FreeBusyType::BUSY: appointment.setBusyStatus(BusyStatus::BUSY); break;
    case FreeBusyType::FREE: appointment.setBusyStatus(BusyStatus::FREE); break;
    case FreeBusyType::OUT_OF_OFFICE: appointment.setBusyStatus(BusyStatus::OUT_OF_OFFICE); break;
    case FreeBusyType::BUSY_TENTATIVE: appointment.setBusyStatus(BusyStatus::TENTATIVE); break;
    default: break;
    }
}

void OutlookExportFactory::addAttendees(Event& event, OutlookAppointment& appointment) {
    // An event without attendees returns here, so neither the recipients nor the names property
    // are touched. Otherwise all recipients are cleared first, so repeated exports do not pile up
    // duplicates.
    if (event.getAttendees().isEmpty()) return;
    appointment.removeAllRecipients();
    for (const EventAttendee& attendee : event.getAttendees()) {
        const QString address = attendee.getPrimaryEmail();
        appointment.addRecipient(attendee.getName() + QStringLiteral(" <") + address + QLatin1Char('>'));
        // The answer stored under the address-derived property is what the import falls back to
        // when Outlook reports no answer for that recipient.
        appointment.setUserProperty(OutlookTransformation::attendeeStatusProperty(address), getName(attendee.getAttendeeStatus()));
    }
    // Names the import kept aside for attendees without an address are added back as plain
    // recipients; empty pieces from the ";" split are skipped.
    if (const XProperty* names = event.getXProperty(OutlookProperties::ATTENDEE_NAMES)) {
        for (const QString& name : names->getValue().split(QLatin1Char(';'))) {
            if (!name.isEmpty()) appointment.addRecipient(name);
        }
    }
}

void OutlookExportFactory::addReminder(Event& event, OutlookAppointment& appointment) {
    // Reminder i is stored under the reminder name with i appended, plus absolute and relative
    // trigger suffixes, so the import can rebuild the list in order. A missing type is stored as
    // pop-up. Only the first reminder drives Outlook's own reminder, with minutes counted against
    // the event start for a single event and against the current clock for a series.
    const QList<Reminder>& reminders = event.getReminders();
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        const Reminder& reminder = reminders[i];
        const QString name = OutlookProperties::REMINDER + QString::number(i);
        appointment.setUserProperty(name, reminder.getType() ? getName(*reminder.getType()) : getName(ReminderType::POP_UP));
        if (reminder.getAbsoluteTrigger().isValid()) {
            appointment.setUserProperty(name + OutlookProperties::ABSOLUTE_TRIGGER,
                                        reminder.getAbsoluteTrigger().toUTC().toString(Qt::ISODateWithMs));
        }
        appointment.setUserProperty(name + OutlookProperties::RELATIVE_TRIGGER, QString::number(reminder.getRelativeTrigger()));
        if (i == 0) {
            QDateTime reference = Clock::now();
            if (!event.isRecurring() && event.getTimeSpace()) reference = event.getTimeSpace()->getStartDate();
            appointment.setReminderMinutesBeforeStart(reminder.getMinutesBeforeStart(reference));
            appointment.setReminderSet(true);
            appointment.setReminderPlaySound(true);
        }
    }
}

void OutlookExportFactory::addPrePostActions(Event& event, OutlookAppointment& appointment) {
    // A time of zero writes neither the time nor its description. The import keys on the time
    // property, so it then reads neither.
    if (event.getPreTime() != 0) {
        appointment.setUserProperty(OutlookProperties::PRE_TIME, QString::number(event.getPreTime()));
        appointment.setUserProperty(OutlookProperties::PRE_ACTION, event.getPreDescription());
    }
    if (event.getPostTime() != 0) {
        appointment.setUserProperty(OutlookProperties::POST_TIME, QString::number(event.getPostTime()));
        appointment.setUserProperty(OutlookProperties::POST_ACTION, event.getPostDescription());
    }
}

void OutlookExportFactory::addRecurrence(Event& event, OutlookAppointment& appointment) {
    Recurrence& rule = *event.getRecurrence();
    // The rule is prepared before any of its dates or lists are read. Durations below are in
    // minutes.
    rule.prepare();
    OutlookRecurrencePattern& pattern = appointment.getRecurrencePattern();

    QDateTime start;
    std::optional<int> duration;
    if (rule.isAllDay()) {
        try {
            appointment.setAllDayEvent(true);
        } catch (const ComponentObjectModelException&) {
            LOG4CXX_DEBUG(logger, "Unable to set recurrence allday property");
        }
        start = rule.getDtStart();
        const QDateTime end = rule.getDtEnd();
        // Example: a day difference of 1 gives (1+1)*1440 = 2880 minutes. An invalid end gives one
        // day, 1440.
        duration = end.isValid() ? (DateUtils::getDayDifference(start, end) + 1) * 1440 : 1440;
    } else {
        appointment.setAllDayEvent(false);
        start = OutlookTransformation::toOutlookDate(rule.getDtStart());
        const QDateTime end = OutlookTransformation::toOutlookDate(rule.getDtEnd());
        // Example: 09:00 to 10:30 gives 5400 seconds / 60 = 90 minutes. A missing, equal or
        // earlier end sets no duration at all.
        if (end.isValid() && end > start) duration = static_cast<int>(start.secsTo(end) / 60);
    }
    pattern.setPatternStart(start.toTimeZone(DateUtils::defaultZone()));
    if (duration) pattern.setDuration(*duration);

    const QList<int> setPositions = rule.getBySetPosList();
    const QStringList days = rule.getBackDayList();
    // Only the first back day is inspected for a week-of-month number.
    const int dayOffset = days.isEmpty() ? 0 : offsetOf(days.first());
    // Monthly and yearly rules become the nth kind when the set-position list has a value, whose
    // first entry becomes the instance, or when the first day carries a number: "-1FR" gives
    // instance -1. Otherwise the plain kind is used.
    auto nthOr = [&](RecurrenceType nth, RecurrenceType plain) {
        if (!setPositions.isEmpty()) {
            pattern.setRecurrenceType(nth);
            pattern.setInstance(setPositions.first());
        } else if (dayOffset != 0) {
            pattern.setRecurrenceType(nth);
            pattern.setInstance(dayOffset);
        } else {
            pattern.setRecurrenceType(plain);
        }
    };
    switch (rule.getFrequency()) {
    case Frequency::DAILY: pattern.setRecurrenceType(RecurrenceType::RECURS_DAILY); break;
    case Frequency::WEEKLY: pattern.setRecurrenceType(RecurrenceType::RECURS_WEEKLY); break;
    case Frequency::MONTHLY: nthOr(RecurrenceType::RECURS_MONTH_NTH, RecurrenceType::RECURS_MONTHLY); break;
    case Frequency::YEARLY: nthOr(RecurrenceType::RECURS_YEAR_NTH, RecurrenceType::RECURS_YEARLY); break;
    default: break;
    }
    // A plain yearly pattern takes its interval in months, so a rule every 2 years gives 24. A
    // yearly-nth pattern gets no interval here, and every other kind takes the rule's interval as
    // it is.
    if (pattern.getRecurrenceType() == RecurrenceType::RECURS_YEARLY) pattern.setInterval(rule.getInterval() * 12);
    else if (pattern.getRecurrenceType() != RecurrenceType::RECURS_YEAR_NTH) pattern.setInterval(rule.getInterval());

    // Only the first month day and the first month are passed on to the pattern.
    if (!rule.getByMonthDayList().isEmpty()) pattern.setDayOfMonth(rule.getByMonthDayList().first());
    if (!rule.getByMonthList().isEmpty()) pattern.setMonthOfYear(rule.getByMonthList().first());
    // Weekday d (1 to 7) sets bit d-1, so days 1 and 3 give mask 5. A daily rule with weekdays is
    // switched to a weekly pattern before the mask is set.
    int mask = 0;
    for (int day = 1; day <= 7; ++day) {
        if (rule.isByWeekDay(day)) mask |= 1 << (day - 1);
    }
    if (mask != 0) {
        if (pattern.getRecurrenceType() == RecurrenceType::RECURS_DAILY) pattern.setRecurrenceType(RecurrenceType::RECURS_WEEKLY);
        pattern.setDayOfWeekMask(mask);
    }

    // An end date takes precedence over a count; with neither, the series is open-ended. An
    // all-day end is moved to the end of its day. An end before the start is raised to the start
    // and committed back into the rule, so exporting changes the event itself.
    QDateTime until = rule.getUntil();
    if (until.isValid()) {
        if (rule.isAllDay()) until = DateUtils::endOfDay(until);
        if (until < start) {
            until = start;
            rule.setUntil(until);
            rule.commit();
        }
        // Only the calendar date in the default zone is passed as the pattern end.
        pattern.setPatternEndDate(until.toTimeZone(DateUtils::defaultZone()).date());
    } else if (rule.getCount() > 0) {
        pattern.setOccurrences(rule.getCount());
    } else {
        pattern.setHasNoEndDate(true);
    }
}

void OutlookExportFactory::toExceptionEvent(Event& exception, OutlookAppointment& master) {
    try {
        OutlookRecurrencePattern& pattern = master.getRecurrencePattern();
        // The occurrence is looked up by its original start, or by the exception's own start when
        // no original is known. It is converted to Outlook's frame unless the exception is
        // all-day.
        QDateTime d = exception.getOriginalStartDate();
        const std::shared_ptr<TimeSpace> span = exception.getTimeSpace();
        if (!d.isValid() && span) d = span->getStartDate();
        const bool allDay = span && span->isAllDay();
        if (!allDay) d = OutlookTransformation::toOutlookDate(d);
        QDateTime at = d;
        if (exception.getStatus() == EventStatus::CANCELED) {
            // A cancelled exception is looked up at its original day with the master's hour and
            // minute in the default zone. Example: the original day is the 5th and the master
            // starts at 09:30, so the lookup is the 5th at 09:30.
            const QDateTime day = d.toTimeZone(DateUtils::defaultZone());
            const QDateTime clock = master.getStart().toTimeZone(DateUtils::defaultZone());
            at = QDateTime(day.date(), QTime(clock.time().hour(), clock.time().minute()), DateUtils::defaultZone());
        }
        const std::shared_ptr<OutlookAppointment> occurrence = pattern.getOccurrence(at);
        // The reminder is switched off before the occurrence is either deleted or filled in
        // exception mode and saved.
        occurrence->setReminderSet(false);
        if (exception.getStatus() == EventStatus::CANCELED) {
            occurrence->remove();
        } else {
            createEvent(exception, *occurrence, true);
            occurrence->save();
        }
    } catch (const std::exception& e) {
        // Any standard exception is logged here and only this exception is skipped, so the caller
        // can go on with the rest of the series.
        LOG4CXX_WARN(logger, "Unable to create Outlook exception " << e.what());
    }
}

} // namespace brelvo
