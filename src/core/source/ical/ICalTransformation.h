#pragma once

#include "core/model/event/BrTimeZone.h"

#include <QList>
#include <QString>
#include <libical/ical.h>
#include <memory>
#include <optional>

namespace brelvo {

class AbstractSyncSource;
class BrCalendar;
class Event;

// The program's one place for iCalendar text as a whole: reading a calendar text from any
// producer into events of one sync source, writing events as one VCALENDAR text or ".ics"
// file, and checking an address typed for a feed or file. The per-VEVENT rules live in
// ICalImportFactory and ICalExportFactory. All operations are class-wide.
class ICalTransformation {
public:
    ICalTransformation() = delete;

    // The product identifier of every calendar this program writes.
    static constexpr const char* PRODUCT_ID = "-//Brelvo Software//Brelvo version//EN";

    // How exported exceptions of recurring events are written. WIRE: each exception is a
    // VEVENT of its own tied to its master only by X-BRELVO-ORIGINAL-SOURCE (what the Hub and
    // Apple iCal expect). FILE: an exception that shares its master's UID also carries
    // RECURRENCE-ID, so other calendar programs reading an ".ics" file see one series, and
    // pop-up reminders are also written as display VALARMs.
    enum class ExportForm { WIRE, FILE };

    // Parses a calendar text (LAST-UPDATED taken as LAST-MODIFIED, folded lines joined).
    // Fails with ICalParseException when the text holds no VCALENDAR.
    static IcalComponentPtr build(const QString& text);

    // Every VEVENT of the calendar text as an event of `source`, in text order; the
    // calendar's VTIMEZONEs are taken over first. Fails with ICalParseException on text
    // that is not iCalendar and with std::exception when a VEVENT cannot be converted.
    static QList<std::shared_ptr<Event>> importEvents(const QString& text,
                                                      const std::shared_ptr<AbstractSyncSource>& source);
    // The same for a calendar that is already parsed (not taken over).
    static QList<std::shared_ptr<Event>> importEvents(icalcomponent* calendar,
                                                      const std::shared_ptr<AbstractSyncSource>& source);

    // A VCALENDAR (PRODID, VERSION 2.0, CALSCALE GREGORIAN, METHOD PUBLISH) with the
    // VTIMEZONEs of the zones the events use, then one VEVENT per event in the given order;
    // with no component at all an empty "X-NO-CONTENT" component. `source` is the calendar
    // the text is written for (null for a file). Choosing which events to write is the
    // caller's business. Fails with std::exception when an event cannot be converted.
    static IcalComponentPtr createCalendar(const QList<std::shared_ptr<Event>>& events,
                                           const std::shared_ptr<AbstractSyncSource>& source,
                                           ExportForm form = ExportForm::WIRE);
    // createCalendar written as text (CR LF lines, folded as libical folds them).
    static QString exportEvents(const QList<std::shared_ptr<Event>>& events,
                                const std::shared_ptr<AbstractSyncSource>& source,
                                ExportForm form = ExportForm::WIRE);

    // Adds a copy of `child` to `parent` (use this rather than libical's clone, whose copies
    // write a category list as one escaped category).
    static void addComponent(icalcomponent* parent, const IcalComponentPtr& child);

    // The component as iCalendar text.
    static QString toText(icalcomponent* component);

    // Writes the connector's events into an ".ics" file: tasks, events marked deleted and
    // cancelled events are left out. A path without ".ics" anywhere gets ".ics" appended.
    // Nothing is written when an event cannot be converted; the file is replaced whole.
    // Returns the path written. Fails with std::runtime_error when the file cannot be written.
    static QString exportCalendar(const BrCalendar& calendar, const QString& path);

    // The address of an iCalendar feed or file that the user typed, as it is stored for a
    // source: "webcal" becomes "http", a local path becomes a "file:///" address. None
    // when the address cannot be read or its first three lines do not name a VCALENDAR.
    static std::optional<QString> validateURL(const QString& address);

    // The address to fetch: a "webcal://" or "webcals://" scheme becomes http or https;
    // anything else is returned unchanged.
    static QString toWebAddress(const QString& address);

    // Installs validateURL as the core's iCalendar address check (done at start-up).
    static void installAddressCheck();
};

} // namespace brelvo
