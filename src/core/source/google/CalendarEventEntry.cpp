/*
 * Reads and writes one Google calendar event entry. `fromXml` walks the entry's children once,
 * dispatching on local name. It strips the Google data prefix from enumerated values and keeps the
 * namespaces in scope, plus every unrecognized element as raw text. `appendTo` writes the fields
 * back in a fixed order, putting the prefix back, restoring the kept namespaces (its own three
 * take priority), and adding the unrecognized elements last. `parse` and `toXml` wrap these two
 * for whole bodies, and `link`/`editLink` search the links read from the entry.
 */
#include "core/source/google/CalendarEventEntry.h"

namespace brelvo {
namespace {

QString gdValue(const QString& fragment) { return QLatin1String(AtomXml::GD_VALUE_PREFIX) + fragment; }

CalendarEventEntry::Reminder readReminder(const pugi::xml_node& node) {
    CalendarEventEntry::Reminder reminder;
    reminder.method = AtomXml::attribute(node, "method");
    // absoluteTime is set only when the attribute exists, so an absent attribute is never parsed
    // from "".
    if (node.attribute("absoluteTime")) reminder.absoluteTime = GoogleDateTime::parse(AtomXml::attribute(node, "absoluteTime"));
    bool ok = false;
    // Only the first attribute present, checked as minutes, then hours, then days, is read, and it
    // is normalized to minutes: hours="2" gives 120 and days="1" gives 1440. A value that is not a
    // number leaves minutes unset.
    if (node.attribute("minutes")) {
        const int v = AtomXml::attribute(node, "minutes").toInt(&ok);
        if (ok) reminder.minutes = v;
    } else if (node.attribute("hours")) {
        const int v = AtomXml::attribute(node, "hours").toInt(&ok);
        if (ok) reminder.minutes = v * 60;
    } else if (node.attribute("days")) {
        const int v = AtomXml::attribute(node, "days").toInt(&ok);
        if (ok) reminder.minutes = v * 1440;
    }
    return reminder;
}

void appendReminder(pugi::xml_node& parent, const CalendarEventEntry::Reminder& reminder) {
    pugi::xml_node node = parent.append_child("gd:reminder");
    if (reminder.absoluteTime) AtomXml::setAttribute(node, "absoluteTime", reminder.absoluteTime->toString());
    // The duration is always written back as minutes, so a reminder read as days="1" returns as
    // minutes="1440"; the test is on presence, so 0 minutes is still written.
    if (reminder.minutes) AtomXml::setAttribute(node, "minutes", QString::number(*reminder.minutes));
    if (!reminder.method.isEmpty()) AtomXml::setAttribute(node, "method", reminder.method);
}

void appendValue(pugi::xml_node& parent, const char* name, const QString& fragment) {
    // An empty value writes no element at all, so an unset status or visibility is simply omitted.
    if (fragment.isEmpty()) return;
    pugi::xml_node node = parent.append_child(name);
    AtomXml::setAttribute(node, "value", gdValue(fragment));
}

std::optional<GoogleDateTime> dateAttribute(const pugi::xml_node& node, const char* name) {
    // Keeps a missing attribute distinct from an unparsable one.
    if (!node.attribute(name)) return std::nullopt;
    return GoogleDateTime::parse(AtomXml::attribute(node, name));
}

} // namespace

std::optional<AtomLink> CalendarEventEntry::link(const QString& rel, const QString& type) const {
    for (const AtomLink& l : links) {
        // Returns the first link with the given rel; type is compared only when one is given, so
        // link("edit") matches an edit link of any type.
        if (l.rel == rel && (type.isEmpty() || l.type == type)) return l;
    }
    return std::nullopt;
}

QString CalendarEventEntry::editLink() const {
    const auto edit = link(QStringLiteral("edit"));
    return edit ? edit->href : QString();
}

CalendarEventEntry CalendarEventEntry::fromXml(const pugi::xml_node& node) {
    CalendarEventEntry entry;
    // The declarations in scope are kept so that the prefixes used inside otherElements still
    // resolve after the entry is written on its own.
    entry.namespaces = AtomXml::namespacesInScope(node);
    for (const pugi::xml_attribute& a : node.attributes()) {
        const QString name = QString::fromUtf8(a.name());
        // The etag is matched by its ":etag" suffix, whatever the prefix is; if there are several,
        // the last one wins.
        if (name.endsWith(QLatin1String(":etag"))) entry.etag = QString::fromUtf8(a.value());
    }
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const QString name = AtomXml::localName(c);
        if (name == QLatin1String("id")) {
            entry.id = AtomXml::text(c).trimmed();
        } else if (name == QLatin1String("title")) {
            entry.title = AtomXml::text(c);
        } else if (name == QLatin1String("content")) {
            entry.content = AtomXml::text(c);
            // The type defaults to "text" when absent. A src attribute overrides it with "src",
            // which marks content held by reference, whose text is then normally empty.
            entry.contentType = c.attribute("type") ? AtomXml::attribute(c, "type") : QStringLiteral("text");
            if (c.attribute("src")) entry.contentType = QStringLiteral("src");
        } else if (name == QLatin1String("published")) {
            entry.published = GoogleDateTime::parse(AtomXml::text(c));
        } else if (name == QLatin1String("updated")) {
            entry.updated = GoogleDateTime::parse(AtomXml::text(c));
        } else if (name == QLatin1String("link")) {
            entry.links.append(AtomXml::readLink(c));
        } else if (name == QLatin1String("author")) {
            entry.authors.append(AtomXml::readPerson(c));
        } else if (name == QLatin1String("category")) {
            // The kind of the entry; written anew.
        } else if (name == QLatin1String("eventStatus")) {
            entry.eventStatus = AtomXml::fragment(AtomXml::attribute(c, "value"));
        } else if (name == QLatin1String("visibility")) {
            entry.visibility = AtomXml::fragment(AtomXml::attribute(c, "value"));
        } else if (name == QLatin1String("transparency")) {
            entry.transparency = AtomXml::fragment(AtomXml::attribute(c, "value"));
        } else if (name == QLatin1String("who")) {
            Who who;
            who.email = AtomXml::attribute(c, "email");
            who.valueString = AtomXml::attribute(c, "valueString");
            who.rel = AtomXml::fragment(AtomXml::attribute(c, "rel"));
            // Status and type come from child elements and, like rel, are stored without the
            // Google data prefix.
            if (const pugi::xml_node s = AtomXml::child(c, "attendeeStatus")) who.attendeeStatus = AtomXml::fragment(AtomXml::attribute(s, "value"));
            if (const pugi::xml_node t = AtomXml::child(c, "attendeeType")) who.attendeeType = AtomXml::fragment(AtomXml::attribute(t, "value"));
            entry.whos.append(who);
        } else if (name == QLatin1String("where")) {
            entry.wheres.append(Where{AtomXml::attribute(c, "valueString")});
        } else if (name == QLatin1String("when")) {
            When when;
            when.startTime = dateAttribute(c, "startTime");
            when.endTime = dateAttribute(c, "endTime");
            // Reminders nested in a when stay with that when and are written back inside it.
            for (pugi::xml_node r = c.first_child(); r; r = r.next_sibling()) {
                if (r.type() == pugi::node_element && AtomXml::localName(r) == QLatin1String("reminder")) when.reminders.append(readReminder(r));
            }
            entry.whens.append(when);
        } else if (name == QLatin1String("reminder")) {
            // The optional list is created on the first top-level reminder, so an entry without
            // reminder elements leaves `reminders` unset.
            if (!entry.reminders) entry.reminders.emplace();
            entry.reminders->append(readReminder(c));
        } else if (name == QLatin1String("recurrence")) {
            entry.recurrence = AtomXml::text(c);
        } else if (name == QLatin1String("originalEvent")) {
            OriginalEvent original;
            original.id = AtomXml::attribute(c, "id");
            original.href = AtomXml::attribute(c, "href");
            // The original start time is taken from the first when child only, and only its
            // startTime is read.
            if (const pugi::xml_node w = AtomXml::child(c, "when")) original.startTime = dateAttribute(w, "startTime");
            entry.originalEvent = original;
        } else if (name == QLatin1String("extendedProperty")) {
            entry.extendedProperties.append(ExtendedProperty{AtomXml::attribute(c, "name"), AtomXml::attribute(c, "value")});
        } else if (name == QLatin1String("sendEventNotifications")) {
            // Any value except "true" counts as false, but the element's presence always sets the
            // optional, so it will be written back.
            entry.sendEventNotifications = AtomXml::attribute(c, "value") == QLatin1String("true");
        } else {
            // Every other element, for example one from another namespace, is kept verbatim,
            // prefix included, for `appendTo` to reinsert.
            entry.otherElements.append(AtomXml::outerXml(c));
        }
    }
    return entry;
}

CalendarEventEntry CalendarEventEntry::parse(const QByteArray& body, int status) {
    pugi::xml_document document;
    // Throws ServiceException(status) when the body does not parse or its root is not an entry.
    AtomXml::load(document, body, "entry", status);
    return fromXml(document.document_element());
}

QByteArray CalendarEventEntry::toXml() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("entry");
    appendTo(root);
    return AtomXml::toBytes(document);
}

void CalendarEventEntry::appendTo(pugi::xml_node& root) const {
    AtomXml::Namespaces declared = namespaces;
    const AtomXml::Namespaces ours = {{QStringLiteral("xmlns"), QLatin1String(AtomXml::ATOM_NS)},
                                      {QStringLiteral("xmlns:gd"), QLatin1String(AtomXml::GD_NS)},
                                      {QStringLiteral("xmlns:gCal"), QLatin1String(AtomXml::GCAL_NS)}};
    // Each of the three own declarations replaces any kept one with the same name and is moved to
    // the end. This way the default, gd and gCal prefixes used below always map to the known URIs,
    // even if the server declared them differently.
    for (const auto& own : ours) {
        declared.removeIf([&own](const auto& p) { return p.first == own.first; });
        declared.append(own);
    }
    for (const auto& [name, uri] : declared) AtomXml::setAttribute(root, name.toUtf8().constData(), uri);
    // Written under the gd prefix whatever prefix it was read with, which works because gd is
    // always declared above.
    if (!etag.isEmpty()) AtomXml::setAttribute(root, "gd:etag", etag);

    if (!id.isEmpty()) AtomXml::appendText(root, "id", id);
    if (published) AtomXml::appendText(root, "published", published->toString());
    if (updated) AtomXml::appendText(root, "updated", updated->toString());
    // Always emitted as an event kind, since the category that was read was discarded.
    pugi::xml_node category = root.append_child("category");
    AtomXml::setAttribute(category, "scheme", gdValue(QStringLiteral("kind")));
    AtomXml::setAttribute(category, "term", gdValue(QStringLiteral("event")));
    if (title) {
        pugi::xml_node node = AtomXml::appendText(root, "title", *title);
        AtomXml::setAttribute(node, "type", QStringLiteral("text"));
    }
    if (content) {
        pugi::xml_node node = AtomXml::appendText(root, "content", *content);
        // Both "src" and an empty type are written as "text", because the src attribute is not
        // written back; only the stored text is sent.
        AtomXml::setAttribute(node, "type", contentType.isEmpty() || contentType == QLatin1String("src") ? QStringLiteral("text") : contentType);
    }
    for (const AtomLink& l : links) AtomXml::appendLink(root, l);
    for (const AtomPerson& a : authors) AtomXml::appendPerson(root, "author", a);
    appendValue(root, "gd:eventStatus", eventStatus);
    appendValue(root, "gd:visibility", visibility);
    appendValue(root, "gd:transparency", transparency);
    if (sendEventNotifications) {
        pugi::xml_node node = root.append_child("gCal:sendEventNotifications");
        AtomXml::setAttribute(node, "value", *sendEventNotifications ? QStringLiteral("true") : QStringLiteral("false"));
    }
    for (const Where& where : wheres) {
        pugi::xml_node node = root.append_child("gd:where");
        AtomXml::setAttribute(node, "valueString", where.valueString);
    }
    for (const Who& who : whos) {
        pugi::xml_node node = root.append_child("gd:who");
        // email is always written, even when empty, while rel and valueString are written only
        // when set.
        AtomXml::setAttribute(node, "email", who.email);
        if (!who.rel.isEmpty()) AtomXml::setAttribute(node, "rel", gdValue(who.rel));
        if (!who.valueString.isEmpty()) AtomXml::setAttribute(node, "valueString", who.valueString);
        appendValue(node, "gd:attendeeStatus", who.attendeeStatus);
        appendValue(node, "gd:attendeeType", who.attendeeType);
    }
    for (const When& when : whens) {
        pugi::xml_node node = root.append_child("gd:when");
        // Start and end times are written only when present.
        if (when.startTime) AtomXml::setAttribute(node, "startTime", when.startTime->toString());
        if (when.endTime) AtomXml::setAttribute(node, "endTime", when.endTime->toString());
        for (const Reminder& r : when.reminders) appendReminder(node, r);
    }
    // Top-level reminders are written only when the optional list is set; an empty list writes
    // nothing either.
    if (reminders) {
        for (const Reminder& r : *reminders) appendReminder(root, r);
    }
    if (recurrence) AtomXml::appendText(root, "gd:recurrence", *recurrence);
    if (originalEvent) {
        pugi::xml_node node = root.append_child("gd:originalEvent");
        if (!originalEvent->id.isEmpty()) AtomXml::setAttribute(node, "id", originalEvent->id);
        if (!originalEvent->href.isEmpty()) AtomXml::setAttribute(node, "href", originalEvent->href);
        if (originalEvent->startTime) {
            pugi::xml_node when = node.append_child("gd:when");
            AtomXml::setAttribute(when, "startTime", originalEvent->startTime->toString());
        }
    }
    for (const ExtendedProperty& p : extendedProperties) {
        pugi::xml_node node = root.append_child("gd:extendedProperty");
        AtomXml::setAttribute(node, "name", p.name);
        AtomXml::setAttribute(node, "value", p.value);
    }
    // The kept elements go after every known element, so their original position is lost. The
    // result of appendXml is not checked, so a string that does not parse is left out.
    for (const QString& xml : otherElements) AtomXml::appendXml(root, xml);
}

} // namespace brelvo
