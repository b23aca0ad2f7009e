/*
 * Parses 30Boxes XML answers with pugixml into event records, deletion records, users or a success
 * flag. Each public call parses the answer into its own document through parse and returns none
 * when it is not well-formed. Local helpers then locate elements by exact name anywhere below a
 * node and read their text. Missing required elements throw. Events read their dates leniently as
 * default-zone wall-clock time, and change times are shifted from New York's clock.
 */
#include "core/source/boxes/ThirtyBoxesXmlParser.h"

#include "core/source/boxes/ThirtyBoxesTimeUtil.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"

#include <QRegularExpression>
#include <cstring>
#include <log4cxx/logger.h>
#include <pugixml.hpp>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ThirtyBoxesXmlParser");

// Four hours in milliseconds; deletion records get a last-update time this far past the moment
// they are read.
constexpr qint64 DELETION_CHANGE_AHEAD_MS = 14400000;

// A date text that does not match its format: the whole answer is unreadable.
class DateFormatError : public std::runtime_error {
public:
    explicit DateFormatError(const QString& text) : std::runtime_error("Unparseable date: \"" + text.toStdString() + "\"") {}
};

bool parse(const QByteArray& answer, pugi::xml_document& doc) {
    // No DOCTYPE processing; whitespace-only text is kept, as in notes.
    const pugi::xml_parse_result result = doc.load_buffer(answer.constData(), static_cast<size_t>(answer.size()),
                                                          (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_doctype);
    if (!result) {
        LOG4CXX_WARN(logger, "Unreadable 30Boxes answer: " << result.description() << " at offset " << result.offset);
        return false;
    }
    // A parse can succeed with no element at all, and callers read the root element, so that case
    // is refused here too.
    if (!doc.document_element()) {
        LOG4CXX_WARN(logger, "Unreadable 30Boxes answer: no root element");
        return false;
    }
    return true;
}

// Matches only elements whose full name, prefix included, equals `name`.
bool named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Drops any namespace prefix: "x:br" becomes "br".
QString localName(const pugi::xml_node& node) {
    const QString name = QString::fromUtf8(node.name());
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

// Concatenates all text and CDATA below the node in document order. Comments and processing
// instructions are skipped.
QString textContent(const pugi::xml_node& node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return QString::fromUtf8(node.value());
    QString text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element || child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += textContent(child);
    }
    return text;
}

// The first descendant element of that name, in document order; null when none.
pugi::xml_node find(const pugi::xml_node& parent, const char* name) {
    return parent.find_node([name](const pugi::xml_node& n) { return named(n, name); });
}

QString requiredText(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = find(parent, name);
    // An element that is present but empty yields an empty string rather than an error.
    if (!node) throw std::runtime_error(std::string("30Boxes answer without element \"") + name + "\"");
    return textContent(node);
}

qint32 requiredNumber(const pugi::xml_node& parent, const char* name) {
    const QString text = requiredText(parent, name);
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    // The error quotes at most 40 characters of the offending text.
    if (!ok) throw std::runtime_error(std::string("30Boxes answer: \"") + name + "\" is not a number: " + text.left(40).toStdString());
    return value;
}

// Collects every element of that name below `root` at any depth, in document order; `root` itself
// is not visited.
QList<pugi::xml_node> all(const pugi::xml_node& root, const char* name) {
    QList<pugi::xml_node> nodes;
    struct Walker : pugi::xml_tree_walker {
        const char* name;
        QList<pugi::xml_node>* nodes;
        bool for_each(pugi::xml_node& node) override {
            if (named(node, name)) nodes->append(node);
            return true;
        }
    } walker;
    walker.name = name;
    walker.nodes = &nodes;
    // Copied because traverse needs a non-const node.
    pugi::xml_node start = root;
    start.traverse(walker);
    return nodes;
}

// Reads a wall-clock text of the default zone, leniently as the service's dates need:
// fields out of range roll over into the next unit.
QDateTime readDate(const QString& text, bool withTime) {
    // Both patterns are anchored only at the start, so anything after the matched fields is
    // ignored.
    static const QRegularExpression dateTime(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})"));
    static const QRegularExpression dateOnly(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})"));
    const QRegularExpressionMatch m = (withTime ? dateTime : dateOnly).match(text);
    if (!m.hasMatch()) throw DateFormatError(text);
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    // Year 0 cannot start a date, so "0000-00-00" throws here; readEvent checks that text before
    // calling.
    if (year < 1) throw DateFormatError(text);
    // Out-of-range months and days roll over. "2008-2-30" gives 2008-01-01 plus 1 month plus 29
    // days, which is March 1. Month 0 means the previous year's December.
    QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    qint64 seconds = 0;
    if (withTime) seconds = m.captured(4).toInt() * 3600LL + m.captured(5).toInt() * 60LL + m.captured(6).toInt();
    // Whole days in the time move the date forward: "2008-3-5 24:00:00" becomes 2008-03-06 at
    // 00:00.
    date = date.addDays(seconds / 86400);
    if (!date.isValid()) throw DateFormatError(text);
    return ThirtyBoxesTimeUtil::wallClock(date, QTime(0, 0).addSecs(static_cast<int>(seconds % 86400)));
}

QStringList splitWhite(const QString& text) {
    static const QRegularExpression white(QStringLiteral("[ \\t\\n\\r\\f]+"));
    return text.split(white, Qt::SkipEmptyParts);
}

// Missing elements throw std::runtime_error; badly formed dates throw DateFormatError.
ThirtyBoxesEvent readEvent(const pugi::xml_node& element) {
    ThirtyBoxesEvent record;
    record.setEventId(requiredNumber(element, "id"));
    record.setSummary(requiredText(element, "summary"));

    const pugi::xml_node notesNode = find(element, "notes");
    if (!notesNode) throw std::runtime_error("30Boxes answer without element \"notes\"");
    // Starts as empty text, not null, so an empty notes element still sets non-null notes.
    QString notes = QLatin1String("");
    // Only direct children count: text is kept, a "br" element becomes a newline, and other child
    // elements are dropped with their text.
    for (const pugi::xml_node& child : notesNode.children()) {
        if (child.type() == pugi::node_pcdata) notes += QString::fromUtf8(child.value());
        else if (child.type() == pugi::node_element && localName(child) == QLatin1String("br")) notes += QLatin1Char('\n');
    }
    record.setNotes(notes);

    record.setEventStart(readDate(requiredText(element, "start"), true));
    const QString end = requiredText(element, "end");
    // An empty end leaves the record's end unset.
    if (!end.isEmpty()) record.setEventEnd(readDate(end, true));
    record.setIsAllDayEvent(requiredText(element, "allDayEvent") == QLatin1String("1"));

    // The service's change times are New York wall-clock readings.
    const QDateTime read = readDate(requiredText(element, "lastUpdate"), true);
    // The text is first read as a default-zone instant, then shifted by getOffset. With a UTC
    // default zone and New York at -5h, a 10:00 reading moves to 15:00 UTC.
    record.setLastUpdated(read.addMSecs(-ThirtyBoxesTimeUtil::getOffset(read)));

    const QString repeatType = requiredText(element, "repeatType");
    if (!repeatType.isEmpty()) record.setRepeatType(repeatType);
    const QString repeatEnd = requiredText(element, "repeatEndDate");
    // "0000-00-00" marks a series with no end, and readDate would reject it.
    if (repeatEnd != QLatin1String("0000-00-00")) record.setRepeatEnd(readDate(repeatEnd, false));
    QList<QDateTime> skipDates;
    // Skip dates are blank-separated date-only texts; an empty element gives an empty list.
    for (const QString& part : splitWhite(requiredText(element, "repeatSkipDates"))) skipDates.append(readDate(part, false));
    record.setSkipDates(skipDates);
    const QString repeatICal = requiredText(element, "repeatICal");
    if (!repeatICal.isEmpty()) record.setRepeatICal(repeatICal);
    record.setReminder(requiredNumber(element, "reminder"));
    record.setTags(splitWhite(requiredText(element, "tags")));
    const QString privacy = requiredText(element, "privacy");
    if (!privacy.isEmpty()) record.setPrivacy(privacy);
    record.setIsInvitation(requiredText(element, "isInvitation") == QLatin1String("1"));

    QList<ThirtyBoxesAttendee> invites;
    // Invitees are searched inside this event element only, at any depth.
    for (const pugi::xml_node& invitee : all(element, "invitee")) {
        ThirtyBoxesAttendee attendee(requiredText(invitee, "email"));
        if (const pugi::xml_node userName = find(invitee, "username")) attendee.setUserName(textContent(userName));
        attendee.setThirtyBoxesId(requiredText(invitee, "userId"));
        const QString response = requiredText(invitee, "response");
        // Any answer other than "yes" or "no" counts as UNKNOWN.
        attendee.setStatus(response == QLatin1String("yes")  ? ThirtyBoxesAttendeeStatus::YES
                           : response == QLatin1String("no") ? ThirtyBoxesAttendeeStatus::NO
                                                             : ThirtyBoxesAttendeeStatus::UNKNOWN);
        invites.append(attendee);
    }
    record.setInvites(invites);
    return record;
}

} // namespace

std::optional<QList<ThirtyBoxesEvent>> ThirtyBoxesXmlParser::getEvents(const QByteArray& answer) {
    pugi::xml_document doc;
    if (!parse(answer, doc)) return std::nullopt;
    QList<ThirtyBoxesEvent> records;
    try {
        // Every "event" element at any depth becomes a record. Only date errors are turned into
        // none; a missing element still throws to the caller.
        for (const pugi::xml_node& element : all(doc, "event")) records.append(readEvent(element));
    } catch (const DateFormatError& e) {
        LOG4CXX_WARN(logger, "Unreadable 30Boxes events answer: " << e.what());
        return std::nullopt;
    }
    return records;
}

std::optional<QList<ThirtyBoxesEvent>> ThirtyBoxesXmlParser::getDeletedEvents(const QByteArray& answer) {
    pugi::xml_document doc;
    if (!parse(answer, doc)) return std::nullopt;
    QList<ThirtyBoxesEvent> records;
    // Each "eventId" element anywhere in the answer gives one record.
    for (const pugi::xml_node& element : all(doc, "eventId")) {
        const QString text = textContent(element);
        bool ok = false;
        const qint32 id = text.toInt(&ok, 10);
        // A bad id throws rather than returning none, unlike a bad date in getEvents.
        if (!ok) throw std::runtime_error("30Boxes deletions answer: \"eventId\" is not a number: " + text.left(40).toStdString());
        // The clock is read once per id, so records of one answer can differ by the time the loop
        // takes.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone());
        ThirtyBoxesEvent record;
        record.setEventId(id);
        record.setEventStart(now);
        record.setLastUpdated(now.addMSecs(DELETION_CHANGE_AHEAD_MS));
        records.append(record);
    }
    return records;
}

std::optional<ThirtyBoxesUser> ThirtyBoxesXmlParser::getUser(const QByteArray& answer) {
    pugi::xml_document doc;
    if (!parse(answer, doc)) return std::nullopt;
    const pugi::xml_node user = find(doc, "user");
    if (!user) return std::nullopt;
    const qint32 id = requiredNumber(user, "id");
    const QString email = requiredText(user, "address");
    const QString firstName = requiredText(user, "firstName");
    const QString lastName = requiredText(user, "lastName");
    // An empty or unknown zone id falls back to UTC instead of failing.
    const QString zoneId = requiredText(user, "timeZone").trimmed();
    QTimeZone zone(zoneId.toUtf8());
    if (zoneId.isEmpty() || !zone.isValid()) zone = QTimeZone::utc();
    return ThirtyBoxesUser(id, email, firstName, lastName, zone);
}

bool ThirtyBoxesXmlParser::isSuccessful(const QByteArray& answer) {
    pugi::xml_document doc;
    if (!parse(answer, doc)) return false;
    // A missing "stat" attribute reads as empty text, so the answer counts as unsuccessful.
    return QString::fromUtf8(doc.document_element().attribute("stat").value()) == QLatin1String("ok");
}

} // namespace brelvo
