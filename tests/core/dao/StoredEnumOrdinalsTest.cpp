// The store keeps enums as ordinals: the order of every stored enum's constants is part of
// the file format. Each table below is the stored value of every constant.
#include "core/model/AccountType.h"
#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/CalSyncState.h"
#include "core/model/calendar/CalendarType.h"
#include "core/model/calendar/SyncType.h"
#include "core/model/event/EventStatus.h"
#include "core/model/event/EventType.h"
#include "core/model/event/FreeBusyType.h"
#include "core/model/event/Frequency.h"
#include "core/model/event/ReminderType.h"
#include "core/model/event/Transparency.h"
#include "core/model/event/Visibility.h"
#include "core/model/filter/Column.h"
#include "core/model/person/AttendeeRole.h"
#include "core/model/person/AddressType.h"
#include "core/model/person/AppearInBuddyList.h"
#include "core/model/person/AttendeeType.h"
#include "core/model/person/EmailType.h"
#include "core/model/person/PhoneNumberType.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace brelvo;

namespace {

// Every constant has its stored ordinal, reads back from it, and the integers just
// outside the enum read as no value.
template <class E, class FromOrdinal>
void expectStoredOrdinals(const std::vector<std::pair<E, int>>& table, FromOrdinal fromOrdinal) {
    // Each table lists ordinals 0 to n - 1 with none missing, so table.size() is the first integer
    // past the enum for the probe below.
    for (const auto& [value, ordinal] : table) {
        // Labels any failure with the constant's name, so getName must be declared for every enum
        // tested here.
        SCOPED_TRACE(getName(value).toStdString());
        // The enumerator's own underlying value must equal the stored ordinal, so reordering or
        // inserting constants changes what old rows mean.
        EXPECT_EQ(static_cast<int>(value), ordinal);
        // fromOrdinal returns std::optional<E>; each stored ordinal must map back to exactly this
        // constant.
        EXPECT_EQ(fromOrdinal(ordinal), std::optional<E>(value));
    }
    // If a constant is appended to the enum and fromOrdinal accepts it, this probe fails until the
    // table gets a row for it.
    EXPECT_FALSE(fromOrdinal(static_cast<int>(table.size())).has_value());
    // The lower probe is -1 for every enum.
    EXPECT_FALSE(fromOrdinal(-1).has_value());
}

} // namespace

// Four constants, so the probes are 4 and -1.
TEST(StoredEnumOrdinalsTest, AccountType) {
    expectStoredOrdinals<AccountType>({{AccountType::GOOGLE, 0}, {AccountType::BRELVO, 1}, {AccountType::THIRTY_BOXES, 2},
                                       {AccountType::FACEBOOK, 3}},
                                      accountTypeFromOrdinal);
}

// Four constants, so 4 reads as no value; UpgradeDAOTest expects upgradeV200 to rewrite a stored
// event_type of 4 to 0, this table's EVENT.
TEST(StoredEnumOrdinalsTest, EventType) {
    expectStoredOrdinals<EventType>({{EventType::EVENT, 0}, {EventType::FREEBUSY, 1}, {EventType::TODO, 2}, {EventType::JOURNAL, 3}},
                                    eventTypeFromOrdinal);
}

// Fourteen constants, ordinals 0 to 13; the upper probe is 14.
TEST(StoredEnumOrdinalsTest, EventStatus) {
    expectStoredOrdinals<EventStatus>({{EventStatus::ACCEPTED, 0},
                                       {EventStatus::DECLINED, 1},
                                       {EventStatus::TENTATIVE, 2},
                                       {EventStatus::DELEGATED, 3},
                                       {EventStatus::NEEDS_ACTION, 4},
                                       {EventStatus::COMPLETED, 5},
                                       {EventStatus::IN_PROCESS, 6},
                                       {EventStatus::CANCELED, 7},
                                       {EventStatus::CONFIRMED, 8},
                                       {EventStatus::DELETED, 9},
                                       {EventStatus::NOT_STARTED, 10},
                                       {EventStatus::BLOCKED, 11},
                                       {EventStatus::DEFERRED, 12},
                                       {EventStatus::NOTIFIED, 13}},
                                      eventStatusFromOrdinal);
}

// Five constants, FREE first at 0; the upper probe is 5.
TEST(StoredEnumOrdinalsTest, FreeBusyType) {
    expectStoredOrdinals<FreeBusyType>({{FreeBusyType::FREE, 0}, {FreeBusyType::BUSY, 1}, {FreeBusyType::BUSY_UNAVAILABLE, 2},
                                        {FreeBusyType::BUSY_TENTATIVE, 3}, {FreeBusyType::OUT_OF_OFFICE, 4}},
                                       freeBusyTypeFromOrdinal);
}

// Seven constants, SECONDLY 0 up to YEARLY 6; the upper probe is 7.
TEST(StoredEnumOrdinalsTest, Frequency) {
    expectStoredOrdinals<Frequency>({{Frequency::SECONDLY, 0}, {Frequency::MINUTELY, 1}, {Frequency::HOURLY, 2}, {Frequency::DAILY, 3},
                                     {Frequency::WEEKLY, 4}, {Frequency::MONTHLY, 5}, {Frequency::YEARLY, 6}},
                                    frequencyFromOrdinal);
}

// Three constants; ordinals 3 and -1 read as no value.
TEST(StoredEnumOrdinalsTest, ReminderType) {
    expectStoredOrdinals<ReminderType>({{ReminderType::POP_UP, 0}, {ReminderType::EMAIL, 1}, {ReminderType::SMS, 2}},
                                       reminderTypeFromOrdinal);
}

// Two constants, so every ordinal other than 0 and 1 must read as no value, and the probes here
// are 2 and -1.
TEST(StoredEnumOrdinalsTest, Transparency) {
    expectStoredOrdinals<Transparency>({{Transparency::OPAQUE, 0}, {Transparency::TRANSPARENT, 1}}, transparencyFromOrdinal);
}

// Four constants; the upper probe is 4.
TEST(StoredEnumOrdinalsTest, Visibility) {
    expectStoredOrdinals<Visibility>({{Visibility::CONFIDENTIAL, 0}, {Visibility::DEFAULT, 1}, {Visibility::PRIVATE, 2},
                                      {Visibility::PUBLIC, 3}},
                                     visibilityFromOrdinal);
}

// ALL is 7, the text_column value FilterDAOTest stores and expects back as Column::ALL; the upper
// probe is 8.
TEST(StoredEnumOrdinalsTest, Column) {
    expectStoredOrdinals<Column>({{Column::START, 0}, {Column::END, 1}, {Column::PUBLISHED, 2}, {Column::LAST_MODIFIED, 3},
                                  {Column::SUMMARY, 4}, {Column::DESCRIPTION, 5}, {Column::LOCATION, 6}, {Column::ALL, 7}},
                                 columnFromOrdinal);
}

// Four constants, CHAIR last at 3; the upper probe is 4.
TEST(StoredEnumOrdinalsTest, AttendeeRole) {
    expectStoredOrdinals<AttendeeRole>({{AttendeeRole::REQ_PARTICIPANT, 0}, {AttendeeRole::OPT_PARTICIPANT, 1},
                                        {AttendeeRole::NON_PARTICIPANT, 2}, {AttendeeRole::CHAIR, 3}},
                                       attendeeRoleFromOrdinal);
}

// Five constants, UNKNOWN last at 4; the upper probe is 5.
TEST(StoredEnumOrdinalsTest, AttendeeType) {
    expectStoredOrdinals<AttendeeType>({{AttendeeType::INDIVIDUAL, 0}, {AttendeeType::GROUP, 1}, {AttendeeType::ROOM, 2},
                                        {AttendeeType::RESOURCE, 3}, {AttendeeType::UNKNOWN, 4}},
                                       attendeeTypeFromOrdinal);
}

// OTHER takes 0 here, as it does in EmailType and PhoneNumberType; the upper probe is 3.
TEST(StoredEnumOrdinalsTest, AddressType) {
    expectStoredOrdinals<AddressType>({{AddressType::OTHER, 0}, {AddressType::BUSINESS, 1}, {AddressType::HOME, 2}}, addressTypeFromOrdinal);
}

// DELETED is 3, the buddy_list value PersonDAOTest reads back for the contact saved as DELETED;
// the upper probe is 4.
TEST(StoredEnumOrdinalsTest, AppearInBuddyList) {
    expectStoredOrdinals<AppearInBuddyList>({{AppearInBuddyList::ALWAYS, 0}, {AppearInBuddyList::AUTO, 1}, {AppearInBuddyList::NEVER, 2},
                                             {AppearInBuddyList::DELETED, 3}},
                                            appearInBuddyListFromOrdinal);
}

// Three constants; the upper probe is 3.
TEST(StoredEnumOrdinalsTest, EmailType) {
    expectStoredOrdinals<EmailType>({{EmailType::OTHER, 0}, {EmailType::WORK, 1}, {EmailType::HOME, 2}}, emailTypeFromOrdinal);
}

// Nineteen constants, OTHER 0 up to TTYTDD 18; the upper probe is 19.
TEST(StoredEnumOrdinalsTest, PhoneNumberType) {
    expectStoredOrdinals<PhoneNumberType>({{PhoneNumberType::OTHER, 0},       {PhoneNumberType::BUSINESS, 1},  {PhoneNumberType::HOME, 2},
                                           {PhoneNumberType::MOBILE, 3},      {PhoneNumberType::ASSISTANT, 4}, {PhoneNumberType::BUSINESS2, 5},
                                           {PhoneNumberType::BUSINESSFAX, 6}, {PhoneNumberType::CALLBACK, 7},  {PhoneNumberType::CAR, 8},
                                           {PhoneNumberType::COMPANY, 9},     {PhoneNumberType::HOME2, 10},    {PhoneNumberType::HOMEFAX, 11},
                                           {PhoneNumberType::ISDN, 12},       {PhoneNumberType::OTHERFAX, 13}, {PhoneNumberType::PAGER, 14},
                                           {PhoneNumberType::PRIMARY, 15},    {PhoneNumberType::RADIO, 16},    {PhoneNumberType::TELEX, 17},
                                           {PhoneNumberType::TTYTDD, 18}},
                                          phoneNumberTypeFromOrdinal);
}

// OWNER is 5 and READ is 1, the access_level values the 1.5.0 upgrade tests expect for a
// carried-over source and a read-only one; the upper probe is 7.
TEST(StoredEnumOrdinalsTest, AccessLevel) {
    expectStoredOrdinals<AccessLevel>({{AccessLevel::NONE, 0}, {AccessLevel::READ, 1}, {AccessLevel::FREEBUSY, 2}, {AccessLevel::CONTRIBUTOR, 3},
                                       {AccessLevel::EDITOR, 4}, {AccessLevel::OWNER, 5}, {AccessLevel::ROOT, 6}},
                                      accessLevelFromOrdinal);
}

// Four constants; the upper probe is 4.
TEST(StoredEnumOrdinalsTest, SyncType) {
    expectStoredOrdinals<SyncType>({{SyncType::IMPORT, 0}, {SyncType::SYNC, 1}, {SyncType::EXPORT, 2}, {SyncType::EXPORT_OVERRIDE, 3}},
                                   syncTypeFromOrdinal);
}

// Eight constants, LOCAL 0 up to MULTISYNC 7; the upper probe is 8.
TEST(StoredEnumOrdinalsTest, CalendarType) {
    expectStoredOrdinals<CalendarType>({{CalendarType::LOCAL, 0}, {CalendarType::GOOGLE, 1}, {CalendarType::OUTLOOK, 2}, {CalendarType::ICAL, 3},
                                        {CalendarType::HUB, 4}, {CalendarType::THIRTY_BOXES, 5}, {CalendarType::APPLE_ICAL, 6},
                                        {CalendarType::MULTISYNC, 7}},
                                       calendarTypeFromOrdinal);
}

// Four constants; the upper probe is 4.
TEST(StoredEnumOrdinalsTest, CalSyncState) {
    expectStoredOrdinals<CalSyncState>({{CalSyncState::ACTIVE, 0}, {CalSyncState::ERROR, 1}, {CalSyncState::CAL_NOT_FOUND, 2},
                                        {CalSyncState::NO_PERMISSION, 3}},
                                       calSyncStateFromOrdinal);
}
