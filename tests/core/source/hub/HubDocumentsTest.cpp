/*
 * Exercises the XML helpers used for Hub documents. They parse bytes into a pugixml document, read
 * a single text value, and write and read operation documents that wrap iCalendar text. They also
 * handle lists of event-operation results and calendar-info elements mapped to and from
 * SyncSource. Most tests build a document, serialize it with toBytes, parse it again and compare
 * fields, so both directions are checked together. Parsing returns no value for empty or blank
 * input and throws HubDocumentError for malformed XML, while readers throw std::invalid_argument
 * for values they cannot convert.
 */
#include "core/model/calendar/SyncSource.h"
#include "core/source/hub/transform/CalendarInfoDomUtil.h"
#include "core/source/hub/transform/EventOperationDomUtil.h"
#include "core/source/hub/transform/IcslDomUtil.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Moves the document out of the optional, since a pugi::xml_document cannot be copied.
pugi::xml_document parsed(const char* text) {
    auto document = HubDomUtil::parse(QByteArray(text));
    EXPECT_TRUE(document.has_value());
    return std::move(*document);
}

// Builds a UTC date-time from milliseconds since the epoch, so comparisons do not depend on the
// local time zone.
QDateTime ms(qint64 value) { return QDateTime::fromMSecsSinceEpoch(value, QTimeZone::utc()); }

TEST(HubDocumentsTest, ValueIsReadOnlyFromASingleDescendant) {
    // The rows show the lookup searches descendants at any depth. It returns an empty but non-null
    // string for an empty element, and a null string when the name is missing or found more than
    // once.
    struct Case {
        const char* xml;
        QString expected; // null: no value
    } cases[] = {
        {"<root><calendar><calendarName>Team</calendarName></calendar></root>", QStringLiteral("Team")},
        {"<root><calendar><calendarName/></calendar></root>", QLatin1String("")},
        {"<root><calendar/></root>", QString()},
        {"<root><calendar><calendarName>A</calendarName><calendarName>B</calendarName></calendar></root>", QString()},
        // Once nested and once directly: still two matches.
        {"<root><calendar><x><calendarName>A</calendarName></x><calendarName>B</calendarName></calendar></root>", QString()},
        {"<root><calendar><x><y><calendarName>Deep</calendarName></y></x></calendar></root>", QStringLiteral("Deep")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const pugi::xml_document document = parsed(c.xml);
        const QString value = HubDomUtil::getNodeTextValue(document.document_element(), CalendarInfoDomUtil::CALENDAR_NAME);
        // Nullness is compared on its own because QString equality treats a null and an empty
        // string as equal.
        EXPECT_EQ(value.isNull(), c.expected.isNull());
        EXPECT_EQ(value, c.expected);
    }
}

TEST(HubDocumentsTest, OperationDocumentCarriesTheKindAndTheCalendarText) {
    // The summary holds & and <, so the text only survives if the writer escapes it inside the
    // XML.
    const QString ics = QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Tom & Jerry <3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    for (IcsOperationType type : {IcsOperationType::UPDATE_EVENT, IcsOperationType::INSERT_EVENT, IcsOperationType::DELETE_EVENT}) {
        SCOPED_TRACE(getName(type).toStdString());
        // Writing, serializing and parsing are chained so the check covers the written bytes, not
        // just the in-memory tree.
        const QByteArray bytes = HubDomUtil::toBytes(IcslDomUtil::createICalDomDoc(ics, type));
        const auto document = HubDomUtil::parse(bytes);
        ASSERT_TRUE(document);
        const pugi::xml_node root = document->document_element();
        // The element order is fixed: operation comes first, then icsContent.
        EXPECT_STREQ(root.name(), "root");
        EXPECT_STREQ(root.first_child().name(), "operation");
        EXPECT_STREQ(root.first_child().next_sibling().name(), "icsContent");
        EXPECT_EQ(IcslDomUtil::getOperation(root), type);
        // XML readers take CR LF as LF; iCalendar readers accept either.
        EXPECT_EQ(IcslDomUtil::getIcsContent(root), QString(ics).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // An operation name outside the known kinds throws rather than falling back to a default kind.
    EXPECT_THROW(IcslDomUtil::getOperation(parsed("<root><operation>MOVE_EVENT</operation></root>").document_element()), std::invalid_argument);
}

TEST(HubDocumentsTest, ResultListRoundTripsAndRejectsBadNumbers) {
    // The second row uses zero milliseconds to show that the epoch itself survives the round trip
    // and is not read as missing.
    const QList<EventOperationResult> written = {
        EventOperationResult(QStringLiteral("/cal/ann/work/e1"), 201, ms(1700000000123)),
        EventOperationResult(QStringLiteral("/cal/ann/work/e2"), 409, ms(0)),
    };
    const auto document = HubDomUtil::parse(HubDomUtil::toBytes(EventOperationDomUtil::createEventOperationDomDoc(written)));
    ASSERT_TRUE(document);
    const QList<EventOperationResult> read = EventOperationDomUtil::getEventOperationResults(document->document_element());
    ASSERT_EQ(read.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read[i].getSourceString(), written[i].getSourceString());
        EXPECT_EQ(read[i].getStatusCode(), written[i].getStatusCode());
        EXPECT_EQ(read[i].getLastModifiedDate(), written[i].getLastModifiedDate());
    }
    EXPECT_EQ(read[1].getLastModifiedDate(), ms(0));

    // A root with no eventOperation children yields an empty list, not an error.
    EXPECT_TRUE(EventOperationDomUtil::getEventOperationResults(parsed("<root/>").document_element()).isEmpty());

    // Each row breaks one field: a status that is not a number, an empty lastModified, and a
    // missing statusCode.
    const char* broken[] = {
        "<root><eventOperation><sourceString>a</sourceString><statusCode>20x</statusCode><lastModified>1</lastModified></eventOperation></root>",
        "<root><eventOperation><sourceString>a</sourceString><statusCode>201</statusCode><lastModified/></eventOperation></root>",
        "<root><eventOperation><sourceString>a</sourceString><lastModified>1</lastModified></eventOperation></root>",
    };
    for (const char* xml : broken) {
        SCOPED_TRACE(xml);
        EXPECT_THROW(EventOperationDomUtil::getEventOperationResults(parsed(xml).document_element()), std::invalid_argument);
    }
}

TEST(HubDocumentsTest, CalendarElementHoldsOnlyTheFieldsThatHaveValues) {
    // A name of only spaces is left out of the element, while a name with other text is written
    // with its surrounding spaces. calendarAccessLevel is written in both cases, and the empty
    // source address produces no calendarSource.
    struct Case {
        QString name;
        QStringList children;
    } cases[] = {
        {QStringLiteral("   "), {"calendarAccessLevel"}},
        {QStringLiteral(" Team "), {"calendarName", "calendarAccessLevel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        SyncSource source(c.name, QLatin1String(""));
        const pugi::xml_document document = CalendarInfoDomUtil::createCalendarInfoDomDoc(source);
        QStringList children;
        for (pugi::xml_node child : document.document_element().child(CalendarInfoDomUtil::CALENDAR).children()) children << child.name();
        EXPECT_EQ(children, c.children);
        // Compares the raw text so the surrounding spaces are shown to be kept, not trimmed.
        if (children.contains(QStringLiteral("calendarName"))) {
            EXPECT_STREQ(document.document_element().child("calendar").child_value("calendarName"), " Team ");
        }
    }

    // Every field except the calendar type is set, so each is written and read back. The type is
    // never set here, yet it reads back as HUB.
    SyncSource full(QStringLiteral("Team"), QStringLiteral("/cal/ann/team"));
    full.setDescription(QStringLiteral("Our plans"));
    full.setAccessLevel(AccessLevel::EDITOR);
    full.setLastUpdated(ms(1700000000000));
    full.setDateAdded(ms(1600000000000));
    const auto document = HubDomUtil::parse(HubDomUtil::toBytes(CalendarInfoDomUtil::createCalendarInfoDomDoc(full)));
    ASSERT_TRUE(document);
    const QList<std::shared_ptr<SyncSource>> read = CalendarInfoDomUtil::getCalendarInfoObjects(document->document_element());
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0]->getName(), QStringLiteral("Team"));
    EXPECT_EQ(read[0]->getDescription(), QStringLiteral("Our plans"));
    EXPECT_EQ(read[0]->getSource(), QStringLiteral("/cal/ann/team"));
    EXPECT_EQ(read[0]->getAccessLevel(), AccessLevel::EDITOR);
    EXPECT_EQ(read[0]->getLastUpdated(), ms(1700000000000));
    EXPECT_EQ(read[0]->getDateAdded(), ms(1600000000000));
    EXPECT_EQ(read[0]->getCalendarType(), CalendarType::HUB);
}

// getCalendarInfoObject fills an existing SyncSource, so fields absent from the element keep their
// earlier values. The name given twice is ignored, because the single-descendant rule yields no
// value for it.
TEST(HubDocumentsTest, ReadingFillsOnlyTheFieldsPresent) {
    SyncSource source(QStringLiteral("Mine"), QStringLiteral("/cal/ann/mine"));
    source.setCalendarType(CalendarType::HUB);
    source.setAccessLevel(AccessLevel::OWNER);
    source.setCalSyncState(CalSyncState::ERROR);
    const pugi::xml_document document =
        parsed("<root><calendar><calendarName>A</calendarName><calendarName>B</calendarName>"
               "<calendarDescription>a &lt;b&gt; c</calendarDescription><emailHidden>true</emailHidden></calendar></root>");
    CalendarInfoDomUtil::getCalendarInfoObject(document.document_element().child("calendar"), source);
    EXPECT_EQ(source.getName(), QStringLiteral("Mine"));
    // The expected description still holds &lt; and &gt;, so character references in values are
    // left as written when read.
    EXPECT_EQ(source.getDescription(), QStringLiteral("a &lt;b&gt; c"));
    EXPECT_EQ(source.getSource(), QStringLiteral("/cal/ann/mine"));
    EXPECT_EQ(source.getAccessLevel(), AccessLevel::OWNER);
    EXPECT_EQ(source.getCalSyncState(), CalSyncState::ERROR);
    EXPECT_EQ(source.getCalendarType(), CalendarType::HUB);

    // An empty or unknown access level and a date that is not a number each throw.
    const char* badLevels[] = {"<root><calendar><calendarAccessLevel/></calendar></root>",
                               "<root><calendar><calendarAccessLevel>SUPERUSER</calendarAccessLevel></calendar></root>",
                               "<root><calendar><dateAdded>yesterday</dateAdded></calendar></root>"};
    for (const char* xml : badLevels) {
        SCOPED_TRACE(xml);
        EXPECT_THROW(CalendarInfoDomUtil::getCalendarInfoObject(parsed(xml).document_element().child("calendar")), std::invalid_argument);
    }
}

TEST(HubDocumentsTest, MalformedOrEmptyBodies) {
    // Empty and whitespace-only bodies give no document rather than an error, while text that is
    // not well-formed XML throws.
    EXPECT_FALSE(HubDomUtil::parse(QByteArray()).has_value());
    EXPECT_FALSE(HubDomUtil::parse(QByteArray(" \r\n")).has_value());
    EXPECT_THROW(HubDomUtil::parse(QByteArray("<root><calendar></root>")), HubDocumentError);
    EXPECT_THROW(HubDomUtil::parse(QByteArray("not xml at all")), HubDocumentError);
    // A declared entity is never expanded into the values.
    const auto document = HubDomUtil::parse(QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY x \"SECRET\">]><root><calendar><calendarName>&x;</calendarName></calendar></root>"));
    ASSERT_TRUE(document);
    // Only the absence of the entity's text is checked, so the value may be empty or may still
    // hold the reference.
    EXPECT_FALSE(HubDomUtil::getNodeTextValue(document->document_element(), "calendarName").contains(QStringLiteral("SECRET")));
}

} // namespace
