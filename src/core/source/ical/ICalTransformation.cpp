/*
 * Converts between iCalendar text and events and checks feed addresses. Reading parses the text
 * with ICalText, collects the calendar's VTIMEZONE and VEVENT children in document order and hands
 * both to an ICalImportFactory. Writing builds a VCALENDAR, converts each event with an
 * ICalExportFactory and copies the zones it reports, then the VEVENTs, in through addComponent;
 * toText serialises the result and repairs extension END lines and one-line EXDATE lists.
 * validateURL rewrites a typed address and accepts it only if its first three lines mention
 * VCALENDAR, and exportCalendar writes a calendar's filtered events to a file.
 */
#include "core/source/ical/ICalTransformation.h"

#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/ical/ICalProperties.h"
#include "core/source/ical/transform/ICalExportFactory.h"
#include "core/source/ical/transform/ICalImportFactory.h"
#include "core/util/HttpClient.h"
#include "core/util/ICalText.h"
#include "core/util/ICalUrlValidator.h"
#include "core/util/UrlRedactor.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <stdexcept>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ICalTransformation");

// Pointers in document order, still owned by calendar; the walk uses libical's internal iterator
// of calendar.
QList<icalcomponent*> children(icalcomponent* calendar, icalcomponent_kind kind) {
    QList<icalcomponent*> result;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, kind); c;
         c = icalcomponent_get_next_component(calendar, kind)) {
        result << c;
    }
    return result;
}

// Folds one content line at 75 octets without splitting a UTF-8 sequence.
QString fold(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    if (bytes.size() <= 75) return line;
    QByteArray out;
    int used = 0;
    int limit = 75;
    // A break goes only before a byte that starts a character, so a segment may run up to three
    // bytes past its limit. Later segments allow 74 because the leading space counts: a 160-byte
    // ASCII line becomes 75, 74 and 11 bytes.
    for (int i = 0; i < bytes.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
        if (used >= limit && !continuation) {
            out += "\r\n ";
            used = 0;
            limit = 74;
        }
        out += bytes[i];
        ++used;
    }
    return QString::fromUtf8(out);
}

// The one-line EXDATE form that libical cannot hold as dates (see ICalExportFactory).
QString restoreExDateLists(const QString& text) {
    // Without the placeholder the text keeps libical's own folding untouched.
    if (!text.contains(QLatin1String("EXDATE;VALUE=X:"))) return text;
    const QStringList lines = ICalText::prepare(text).split(QRegularExpression(QStringLiteral("\r?\n")));
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{8}$"));
    QStringList out;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("EXDATE;VALUE=X:"))) {
            out << fold(line);
            continue;
        }
        // The prefix is cut and commas libical escaped in the placeholder's value are restored.
        // The first value alone picks the form: exactly eight digits give VALUE=DATE for the whole
        // list, anything else a plain EXDATE.
        QString values = line.mid(int(qstrlen("EXDATE;VALUE=X:")));
        values.replace(QStringLiteral("\\,"), QStringLiteral(","));
        const QString firstValue = values.section(QLatin1Char(','), 0, 0);
        const bool dates = dateOnly.match(firstValue).hasMatch();
        out << fold((dates ? QStringLiteral("EXDATE;VALUE=DATE:") : QStringLiteral("EXDATE:")) + values);
    }
    // When the split leaves a final empty entry, as after a trailing line break, the join keeps
    // that ending.
    return out.join(QStringLiteral("\r\n"));
}

// The master an exception belongs to: the event whose key is its originalPK, else the
// recurring event whose item id is its original source string.
const Event* masterOf(const Event& exception, const QList<std::shared_ptr<Event>>& events) {
    // First pass: a key match counts only when originalPK is positive, and only recurring events
    // other than the exception itself are candidates.
    for (const auto& candidate : events) {
        if (!candidate || candidate.get() == &exception || !candidate->isRecurring()) continue;
        if (exception.getOriginalPK() > 0 && candidate->getPrimaryKey() == exception.getOriginalPK()) return candidate.get();
    }
    // Second pass, only when a source string exists: any item id of a recurring event equal to it.
    if (exception.getOriginalSourceString().isEmpty()) return nullptr;
    for (const auto& candidate : events) {
        if (!candidate || candidate.get() == &exception || !candidate->isRecurring()) continue;
        for (const EventSource& link : candidate->getEventSources())
            if (link.getSourceString() == exception.getOriginalSourceString()) return candidate.get();
    }
    return nullptr;
}

bool isWebAddress(const QString& address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The first three lines of a text joined without separators.
QString firstThreeLines(const QByteArray& bytes) {
    // CR LF is listed first so it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = QString::fromUtf8(bytes).split(lineBreak);
    return lines.mid(0, 3).join(QString());
}

// The beginning of the document at `address` (http, https or file): at least its first
// three lines. Throws std::runtime_error when it cannot be read.
QByteArray readHead(const QString& address) {
    if (isWebAddress(address)) {
        // Over the web the whole body is fetched; from a file at most three lines are read, each
        // cut at the 1 << 20 bytes readLine is allowed.
        const HttpClient::Response response = HttpClient::get(address);
        if (!response.isSuccess()) throw std::runtime_error(QStringLiteral("HTTP status %1").arg(response.status).toStdString());
        return response.body;
    }
    const QUrl url(address);
    if (!url.isValid() || !url.isLocalFile()) throw std::runtime_error("Not a readable address");
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    QByteArray head;
    for (int i = 0; i < 3 && !file.atEnd(); ++i) head += file.readLine(1 << 20);
    return head;
}

class AddressCheck : public ICalUrlValidator {
public:
    // Lets core code call validateURL through the ICalUrlValidator interface.
    std::optional<QString> validateURL(const QString& address) override { return ICalTransformation::validateURL(address); }
};

} // namespace

IcalComponentPtr ICalTransformation::build(const QString& text) { return makeIcalComponentPtr(ICalText::build(text)); }

QList<std::shared_ptr<Event>> ICalTransformation::importEvents(const QString& text,
                                                               const std::shared_ptr<AbstractSyncSource>& source) {
    IcalComponentPtr calendar = build(text);
    return importEvents(calendar.get(), source);
}

QList<std::shared_ptr<Event>> ICalTransformation::importEvents(icalcomponent* calendar,
                                                               const std::shared_ptr<AbstractSyncSource>& source) {
    ICalImportFactory factory(source);
    factory.setTimeZones(children(calendar, ICAL_VTIMEZONE_COMPONENT));
    return factory.createEvents(children(calendar, ICAL_VEVENT_COMPONENT));
}

IcalComponentPtr ICalTransformation::createCalendar(const QList<std::shared_ptr<Event>>& events,
                                                    const std::shared_ptr<AbstractSyncSource>& source, ExportForm form) {
    IcalComponentPtr calendar = makeIcalComponentPtr(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(PRODUCT_ID));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));

    ICalExportFactory factory(source);
    // Display alarms are written only for files.
    factory.setWriteAlarms(form == ExportForm::FILE);
    QList<IcalComponentPtr> vevents;
    for (const auto& event : events) {
        if (!event) continue;
        IcalComponentPtr vevent = factory.createEvent(*event);
        // RECURRENCE-ID is added only in FILE form, for an event with a valid original start whose
        // master in the same list has the same UUID; an exception with its own UUID stays a
        // standalone VEVENT.
        if (form == ExportForm::FILE && event->getOriginalStartDate().isValid()) {
            const Event* master = masterOf(*event, events);
            if (master && master->getUuid() == event->getUuid()) factory.addRecurrenceId(*event, vevent.get());
        }
        vevents << vevent;
    }
    // Zones are read only after every event has been through the factory, and go in before all
    // VEVENTs.
    for (const IcalComponentPtr& zone : factory.getUsedTimeZones()) addComponent(calendar.get(), zone);
    for (const IcalComponentPtr& vevent : vevents) addComponent(calendar.get(), vevent);
    // Checked after zones and events: an empty list yields a calendar with only the X-NO-CONTENT
    // component, whose END line toText repairs.
    if (!icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT)) {
        icalcomponent* empty = icalcomponent_new_x(ICalProperties::NO_CONTENT);
        icalcomponent_add_component(calendar.get(), empty);
    }
    return calendar;
}

QString ICalTransformation::exportEvents(const QList<std::shared_ptr<Event>>& events,
                                         const std::shared_ptr<AbstractSyncSource>& source, ExportForm form) {
    IcalComponentPtr calendar = createCalendar(events, source, form);
    return toText(calendar.get());
}

namespace {
// libical writes some values by their property (the commas of a CATEGORIES list stay
// unescaped); a cloned value has lost that link.
void reparentValues(icalcomponent* component) {
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        // Setting a fresh clone ties each value to the property holding it; components nested at
        // any depth are walked too.
        if (icalvalue* value = icalproperty_get_value(p)) icalproperty_set_value(p, icalvalue_new_clone(value));
    }
    for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        reparentValues(c);
    }
}
} // namespace

void ICalTransformation::addComponent(icalcomponent* parent, const IcalComponentPtr& child) {
    // child stays with its owner; the copy passes to parent.
    icalcomponent* copy = icalcomponent_new_clone(child.get());
    reparentValues(copy);
    icalcomponent_add_component(parent, copy);
}

QString ICalTransformation::toText(icalcomponent* component) {
    // The _r form returns a buffer the caller owns, hence the free.
    char* raw = icalcomponent_as_ical_string_r(component);
    QString text = raw ? QString::fromUtf8(raw) : QString();
    free(raw);
    // libical ends an empty extension component with "END:X" instead of its own name.
    static const QRegularExpression emptyExtension(QStringLiteral("BEGIN:(X-[A-Za-z0-9-]+)(\\r?\\n)END:X(?=\\r?\\n)"));
    // BEGIN:X-NO-CONTENT, a line break, END:X becomes END:X-NO-CONTENT; the lookahead keeps a
    // longer END:X-... name from matching.
    text.replace(emptyExtension, QStringLiteral("BEGIN:\\1\\2END:\\1"));
    return restoreExDateLists(text);
}

QString ICalTransformation::toWebAddress(const QString& address) {
    static const QLatin1String webcal("webcal");
    if (address.startsWith(webcal, Qt::CaseInsensitive)) {
        const QString rest = address.mid(webcal.size());
        if (rest.startsWith(QLatin1String("://"))) return QStringLiteral("http") + rest;
        if (rest.startsWith(QLatin1String("s://"), Qt::CaseInsensitive)) return QStringLiteral("https") + rest.mid(1);
    }
    return address;
}

std::optional<QString> ICalTransformation::validateURL(const QString& text) {
    // Only the scheme is rewritten: "webcal" inside a path or query is part of the address.
    QString address = toWebAddress(text.trimmed());
    if (!isWebAddress(address)) {
        QString path = address;
        path.replace(QLatin1Char('\\'), QStringLiteral("//"));
        address = QStringLiteral("file:///") + path;
    }
    try {
        // The normalised address is returned, not the typed text.
        if (firstThreeLines(readHead(address)).contains(QLatin1String("VCALENDAR"))) return address;
        LOG4CXX_WARN(logger, "Not an iCalendar document: " << UrlRedactor::redact(address).toStdString());
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Cannot read " << UrlRedactor::redact(address).toStdString() << ": " << e.what());
    }
    return std::nullopt;
}

void ICalTransformation::installAddressCheck() { ICalUrlValidator::install(std::make_shared<AddressCheck>()); }

QString ICalTransformation::exportCalendar(const BrCalendar& calendar, const QString& path) {
    // A path with .ics anywhere is kept: cal.ics.bak stays as it is, while cal becomes cal.ics.
    const QString target = path.contains(QLatin1String(".ics")) ? path : path + QStringLiteral(".ics");
    QList<std::shared_ptr<Event>> chosen;
    for (const auto& event : BEvent::getInstance().loadEventsOnCalendar(calendar)) {
        if (!event || event->getEventType() == EventType::TODO || event->isDeleted() || event->getStatus() == EventStatus::CANCELED) continue;
        chosen << event;
    }
    // Converted before the file is touched: a failed conversion leaves the old file as it was.
    const QByteArray text = exportEvents(chosen, nullptr, ExportForm::FILE).toUtf8();
    QSaveFile file(target);
    // QSaveFile writes to a temporary file and replaces the target only on commit; a short write
    // also counts as failure, leaving the target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()).toStdString());
    }
    LOG4CXX_DEBUG(logger, "Exported " << chosen.size() << " events to " << target.toStdString());
    return target;
}

} // namespace brelvo
