#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <memory>

namespace brelvo {

class Event;
class EventSource;
class SyncSource;
class ThirtyBoxesEvent;

// Turns 30Boxes records into local events and local events into records: times move
// between the 30Boxes user's zone and the application zone, the location travels in the
// notes between square brackets, a repetition becomes a recurrence rule and back, tags
// swap blanks for underscores, privacy becomes the link's visibility, and the link holds
// the source's text, "-" and the 30Boxes id.
class ThirtyBoxesTransformation {
public:
    // A new event for the record, linked to `source`.
    static std::shared_ptr<Event> toZrnEvent(const ThirtyBoxesEvent& record, const std::shared_ptr<SyncSource>& source, const QTimeZone& userZone);
    // Fills `record` (which comes with its defaults) from `event`. Throws
    // std::invalid_argument when the event's link for the source holds an id that is not a
    // number, or its repetition rule could not be read (it is never sent in another form).
    static void toThirtyBoxesEvent(Event& event, ThirtyBoxesEvent& record, const SyncSource& source, const QTimeZone& userZone);

    // A wall-clock reading of the user's zone, carried in the application zone, as the
    // true instant: d + (application offset - user offset) at d. None gives none; no user
    // zone gives d; no application zone counts as offset 0.
    static QDateTime toApplicationDate(const QDateTime& date, const QTimeZone& userZone);
    // The reverse: d + (user offset - application offset) at d.
    static QDateTime toBoxesDate(const QDateTime& date, const QTimeZone& userZone);

    // The text between the first '[' and the first ']' when '[' comes first; null otherwise.
    static QString getLocationFromDescription(const QString& text);
    // Replaces the bracketed location, or appends "[location]".
    static QString insertLocationToDescription(const QString& text, const QString& location);
    // The 30Boxes id behind the link's source text and "-". Throws std::invalid_argument
    // when it is not a decimal number.
    static qint32 getThirtyBoxesIdFromEventSource(const EventSource& link);
    static QString getThirtyBoxesEventSourceString(const SyncSource& source, const ThirtyBoxesEvent& record);
    // "RRULE:" and every part of the rule but UNTIL and EXDATE, each followed by ';'.
    static QString reconstructRRuleString(const QString& ruleText);
};

} // namespace brelvo
