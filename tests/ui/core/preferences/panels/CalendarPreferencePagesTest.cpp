/*
 * Tests the calendar preference pages for time format and zone, views and event defaults, both one
 * at a time and inside a small dialog that hosts all three. A fake time-space manager supplies two
 * calendars and the pre/post time descriptions and counts how often the default calendar is set,
 * and a recorder on the event handler collects the types of posted UI events. SetUp registers both
 * and points analytics at a local fake server. TearDown unregisters them and waits for analytics
 * to go idle before resetting it. Most checks go through setValues and getValues, the maps that
 * the pages exchange with the settings store.
 */
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/business/BConfiguration.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UITimeSpaceMgr.h"
#include "ui/core/preferences/UIPreferencesDialog.h"
#include "ui/core/preferences/panels/AgendaViewPanel.h"
#include "ui/core/preferences/panels/AppointmentConflictPanel.h"
#include "ui/core/preferences/panels/AppointmentDefaultsPanel.h"
#include "ui/core/preferences/panels/AppointmentPreferencesPanel.h"
#include "ui/core/preferences/panels/CalendarGeneralPreferencesPanel.h"
#include "ui/core/preferences/panels/CalendarViewPanel.h"
#include "ui/core/preferences/panels/PrePostTimePanel.h"
#include "ui/core/preferences/panels/StartupPanel.h"
#include "ui/core/preferences/panels/TimeFormatPanel.h"
#include "ui/core/preferences/panels/ViewPreferencesPanel.h"
#include "ui/core/utilities/AgendaTime.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimeZone>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using Values = QMap<QString, QString>;

// The calendar view's manager as the event pages see it.
class FakeTimeSpaceMgr : public UITimeSpaceMgr {
public:
    QList<CalendarPtr> getEditableCalendars() override { return calendars; }
    CalendarPtr getDefaultCalendar() override { return defaultCalendar; }
    // Counts every call, so a test can tell a cleared default, which still counts, from no call at
    // all.
    void setDefaultCalendar(const CalendarPtr& calendar) override {
        defaultCalendar = calendar;
        ++defaultSet;
    }
    QStringList getPreTimeDescriptions() override { return {QStringLiteral("Travel"), QStringLiteral("Prepare")}; }
    QStringList getPostTimeDescriptions() override { return {QStringLiteral("Travel back"), QStringLiteral("Notes")}; }

    // Builds a calendar with a fixed primary key; the pages store that key as the default calendar
    // choice.
    static CalendarPtr calendar(const QString& name, qint64 key) {
        auto c = std::make_shared<BrCalendar>(name);
        c->setPrimaryKey(key);
        return c;
    }

    // Work has key 11 and Home key 12; the default calendar box lists them after a first
    // no-default entry, at indices 1 and 2.
    QList<CalendarPtr> calendars{calendar(QStringLiteral("Work"), 11), calendar(QStringLiteral("Home"), 12)};
    // Null unless a test sets it; the pages then select the no-default entry.
    CalendarPtr defaultCalendar;
    int defaultSet = 0;
};

// A preferences dialog that lists the pages a calendar view would add.
class CalendarPagesDialog : public UIPreferencesDialog {
public:
    CalendarPagesDialog() : UIPreferencesDialog(nullptr) { init(); }
    // The three pages go into contentPanels_ first, ahead of the calls that set up the selection
    // list and the dialog, so the list shows general, view and event in that order.
    void init() override {
        general = new CalendarGeneralPreferencesPanel(this);
        view = new ViewPreferencesPanel(this);
        event = new AppointmentPreferencesPanel(this);
        contentPanels_ = {general, view, event};
        initSelectionPanel();
        setPreferencePanelSize(QSize(530, 460));
        initializeDialog();
    }
    CalendarGeneralPreferencesPanel* general = nullptr;
    ViewPreferencesPanel* view = nullptr;
    AppointmentPreferencesPanel* event = nullptr;
};

// Keeps event types in the order they were posted, so a test can compare the exact sequence.
struct BusRecorder : BrelvoEventListener {
    void uiEventOccurred(const BrelvoEvent& event) override { types.push_back(event.type); }
    std::vector<UIEventType> types;
};

class CalendarPreferencePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start-up options are tracked when stored; the hits go to a local fake.
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
        // Pages built during a test look up this fake through the factory; TearDown sets it back
        // to null before the fake is destroyed.
        ManagerFactory::setUITimeSpaceMgr(&manager);
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        ManagerFactory::setUITimeSpaceMgr(nullptr);
        UIPreferencesDialog::resetForTesting();
        // Waits, with a limit of 10000, for the pending analytics requests to finish; if they do
        // not, the test fails before the reset.
        EXPECT_TRUE(UIAnalyticsController::getInstance().waitUntilIdleForTesting(10000));
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }
    static BConfiguration& conf() { return BConfiguration::getInstance(); }

    test::FakeHttpServer tracker;
    test::StoreFixture fixture;
    FakeTimeSpaceMgr manager;
    BusRecorder bus;
};

// Offsets are in milliseconds, and only whole hours of the standard offset are shown, cut toward
// zero: St Johns at -3:30 shows -03:00 and Kolkata at +5:30 shows +05:00. Slashes in the id become
// commas and underscores become spaces.
TEST_F(CalendarPreferencePagesTest, ZoneEntriesShowWholeHoursOfTheStandardOffset) {
    const struct {
        const char* id;
        qint32 rawOffset;
        const char* shown;
    } cases[] = {
        {"America/St_Johns", -(3 * 3600 + 1800) * 1000, "(GMT-03:00) America, St Johns"},
        {"Asia/Kolkata", (5 * 3600 + 1800) * 1000, "(GMT+05:00) Asia, Kolkata"},
        {"Europe/London", 0, "(GMT+00:00) Europe, London"},
        {"Pacific/Honolulu", -10 * 3600 * 1000, "(GMT-10:00) Pacific, Honolulu"},
        {"Australia/Sydney", 10 * 3600 * 1000, "(GMT+10:00) Australia, Sydney"},
        {"America/Argentina/Buenos_Aires", -3 * 3600 * 1000, "(GMT-03:00) America, Argentina, Buenos Aires"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(TimeFormatPanel::zoneText({QString::fromLatin1(c.id), c.rawOffset}), QString::fromLatin1(c.shown));
    }
}

// getSupportedTimeZones puts the default zone first with offset 0, then keeps, in input order, the
// ids that have a slash and no digit after the first character; UTC, Etc/GMT+5, SystemV/AST4,
// EST5EDT and Foo/Bar1 are dropped.
TEST_F(CalendarPreferencePagesTest, ZoneListKeepsRegionalNamesInPlatformOrderAfterDefault) {
    // A fixed summer instant shows that the offset kept is the standard one, not the daylight one.
    Clock::setFixedForTesting(QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
    const auto zones = TimeFormatPanel::getSupportedTimeZones(
        {"UTC", "Etc/GMT+5", "SystemV/AST4", "America/New_York", "EST5EDT", "Foo/Bar1", "America/Argentina/Buenos_Aires", "Nowhere/Atlantis"});
    // Reset before any assertion, so an assertion failure cannot leave the clock fixed for later
    // tests.
    Clock::resetForTesting();
    ASSERT_EQ(zones.size(), 4);
    EXPECT_EQ(zones[0].id, TimeFormatPanel::DEFAULT_ZONE);
    EXPECT_EQ(zones[0].rawOffset, 0);
    EXPECT_EQ(zones[1].id, QStringLiteral("America/New_York"));
    EXPECT_EQ(zones[1].rawOffset, -5 * 3600 * 1000) << "standard offset, also in summer";
    EXPECT_EQ(zones[2].id, QStringLiteral("America/Argentina/Buenos_Aires"));
    EXPECT_EQ(zones[3].id, QStringLiteral("Nowhere/Atlantis"));
    EXPECT_EQ(zones[3].rawOffset, 0) << "an unknown zone stands for GMT";

    TimeFormatPanel page;
    ASSERT_FALSE(page.timeZones().isEmpty());
    EXPECT_EQ(page.timeZones().first().id, TimeFormatPanel::DEFAULT_ZONE);
    EXPECT_EQ(page.timeZoneBox()->count(), page.timeZones().size());
    static const QRegularExpression digit(QStringLiteral(".[0-9]"));
    // The loop below checks the built-in list against the same filter rule: each entry after the
    // default has a slash and no digit after its first character.
    for (const auto& zone : page.timeZones().mid(1)) {
        SCOPED_TRACE(zone.id.toStdString());
        EXPECT_TRUE(zone.id.contains(QLatin1Char('/')));
        EXPECT_FALSE(digit.match(zone.id).hasMatch());
    }
}

// setValues replaces an earlier zone choice. An absent or unknown clock word reads as default, and
// in every case getValues writes exactly these two keys.
TEST_F(CalendarPreferencePagesTest, TimeFormatAndZoneRoundTrip) {
    const struct {
        const char* name;
        Values stored;
        const char* format;
        const char* zone;
    } cases[] = {
        {"nothing stored", {}, "default", "Default"},
        {"24-hour clock", {{"time_format_24", "true"}, {"time_zone", "Europe/Berlin"}}, "true", "Europe/Berlin"},
        {"12-hour clock", {{"time_format_24", "false"}, {"time_zone", "America/New_York"}}, "false", "America/New_York"},
        {"platform's clock", {{"time_format_24", "default"}, {"time_zone", "Default"}}, "default", "Default"},
        {"unknown clock word", {{"time_format_24", "TRUE"}}, "default", "Default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeFormatPanel page;
        page.timeZoneBox()->setCurrentIndex(3); // a choice that the stored values must replace
        page.setValues(c.stored);
        const Values values = page.getValues();
        EXPECT_EQ(values.keys(), (QStringList{QStringLiteral("time_format_24"), QStringLiteral("time_zone")}));
        EXPECT_EQ(values.value(QStringLiteral("time_format_24")), QString::fromLatin1(c.format));
        EXPECT_EQ(values.value(QStringLiteral("time_zone")), QString::fromLatin1(c.zone));
    }
}

// Box indices 0, 1 and 2 store default, false and true. A zone id not in the list leaves the
// earlier zone selected instead of falling back.
TEST_F(CalendarPreferencePagesTest, EachClockChoiceIsStoredAsChosenAndAnUnknownZoneKeepsTheChoice) {
    TimeFormatPanel page;
    const char* stored[] = {"default", "false", "true"};
    for (int i = 0; i < 3; ++i) {
        page.timeFormatBox()->setCurrentIndex(i);
        EXPECT_EQ(page.getValues().value(QStringLiteral("time_format_24")), QString::fromLatin1(stored[i]));
    }
    page.setValues({{QStringLiteral("time_zone"), QStringLiteral("Asia/Tokyo")}});
    page.setValues({{QStringLiteral("time_zone"), QStringLiteral("Nowhere/Atlantis")}});
    EXPECT_EQ(page.getValues().value(QStringLiteral("time_zone")), QStringLiteral("Asia/Tokyo"));
}

// The general page's components are the time format panel's followed by the start-up panel's, and
// its values join the keys of both panels.
TEST_F(CalendarPreferencePagesTest, GeneralPageJoinsTimeAndStartupSections) {
    CalendarGeneralPreferencesPanel page;
    EXPECT_EQ(page.getPreferenceType(), PreferencesPanel::PreferenceType::GENERAL);
    EXPECT_EQ(page.getComponentList().size(), page.timeFormatPanel()->getComponentList().size() + page.startupPanel()->getComponentList().size());
    EXPECT_EQ(page.getComponentList().first(), page.timeFormatPanel()->timeFormatBox());
    page.setValues({{QStringLiteral("time_format_24"), QStringLiteral("false")}, {QStringLiteral("startup.default_minimize"), QStringLiteral("true")}});
    const Values values = page.getValues();
    // QMap returns its keys sorted, so this order is alphabetical, not the order of the page.
    EXPECT_EQ(values.keys(), (QStringList{QStringLiteral("always_on_top"), QStringLiteral("startup.default_minimize"), QStringLiteral("startup.default_startup"),
                                          QStringLiteral("time_format_24"), QStringLiteral("time_zone")}));
    EXPECT_EQ(values.value(QStringLiteral("time_format_24")), QStringLiteral("false"));
    EXPECT_EQ(values.value(QStringLiteral("startup.default_minimize")), QStringLiteral("true"));
}

// The first-day box has eight entries, with 0 standing for Default, and the 2 Days agenda range is
// written together with its split into range type day and value 2.
TEST_F(CalendarPreferencePagesTest, ViewPageFromNothingStoredShowsItsDefaults) {
    ViewPreferencesPanel page;
    page.setValues({});
    EXPECT_EQ(page.calendarViewPanel()->firstDayOfWeekBox()->count(), 8);
    EXPECT_EQ(page.agendaViewPanel()->rangeBox()->itemText(0), QStringLiteral("1 Day"));
    const Values expected{{"calendar.first_day_of_week", "0"}, {"calendar.view", "month"}, {"calendar.week_header", "show"},
                          {"view.date", "hide"},           {"view.messagelog", "hide"}, {"agenda.range", "2 Days"},
                          {"agenda.range_type", "day"},    {"agenda.range_value", "2"}, {"agenda.skip_empty_days", "true"}};
    EXPECT_EQ(page.getValues(), expected);
}

// The week header stays shown only on show, and a first day that is not a number or is past the
// last index, 7, reads as 0. The panes show only on the exact lower-case show, and a range is
// always written with its type and count.
TEST_F(CalendarPreferencePagesTest, ViewPageReadsStoredValues) {
    const struct {
        const char* name;
        Values stored;
        Values expected; // only the keys that the case is about
    } cases[] = {
        {"all set",
         {{"calendar.first_day_of_week", "2"}, {"calendar.view", "agenda"}, {"calendar.week_header", "hide"}, {"view.date", "show"},
          {"view.messagelog", "show"}, {"agenda.range", "3 Months"}, {"agenda.skip_empty_days", "false"}},
         {{"calendar.first_day_of_week", "2"}, {"calendar.view", "agenda"}, {"calendar.week_header", "hide"}, {"view.date", "show"},
          {"view.messagelog", "show"}, {"agenda.range", "3 Months"}, {"agenda.range_type", "month"}, {"agenda.range_value", "3"},
          {"agenda.skip_empty_days", "false"}}},
        {"any other week-header word hides", {{"calendar.week_header", "yes"}}, {{"calendar.week_header", "hide"}}},
        {"unreadable first day is Default", {{"calendar.first_day_of_week", "Monday"}}, {{"calendar.first_day_of_week", "0"}}},
        {"first day out of range is Default", {{"calendar.first_day_of_week", "9"}}, {{"calendar.first_day_of_week", "0"}}},
        {"panes only on the word show", {{"view.date", "SHOW"}, {"view.messagelog", "true"}}, {{"view.date", "hide"}, {"view.messagelog", "hide"}}},
        {"two weeks", {{"agenda.range", "2 Weeks"}}, {{"agenda.range", "2 Weeks"}, {"agenda.range_type", "week"}, {"agenda.range_value", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewPreferencesPanel page;
        page.setValues(c.stored);
        const Values values = page.getValues();
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) EXPECT_EQ(values.value(it.key()), it.value()) << it.key().toStdString();
    }
}

// A word not in a box's list keeps the earlier selection, so fortnight leaves week and 4 Days
// leaves 1 Year; skip_empty_days reads only true, so no gives false.
TEST_F(CalendarPreferencePagesTest, UnknownStoredWordsLeaveViewAndAgendaChoicesAlone) {
    ViewPreferencesPanel page;
    page.setValues({{QStringLiteral("calendar.view"), QStringLiteral("week")}, {QStringLiteral("agenda.range"), QStringLiteral("1 Year")}});
    page.setValues({{QStringLiteral("calendar.view"), QStringLiteral("fortnight")},
                    {QStringLiteral("agenda.range"), QStringLiteral("4 Days")},
                    {QStringLiteral("agenda.skip_empty_days"), QStringLiteral("no")}});
    page.agendaViewPanel()->skipCheckBox()->setChecked(false);
    // This map has no agenda.range, so the range returns to its 2 Days default, while the unknown
    // view word again keeps week.
    page.setValues({{QStringLiteral("agenda.skip_empty_days"), QStringLiteral("no")}, {QStringLiteral("calendar.view"), QStringLiteral("fortnight")}});
    const Values values = page.getValues();
    EXPECT_EQ(values.value(QStringLiteral("calendar.view")), QStringLiteral("week"));
    EXPECT_EQ(values.value(QStringLiteral("agenda.skip_empty_days")), QStringLiteral("false"));
    EXPECT_EQ(page.agendaViewPanel()->rangeBox()->currentText(), QStringLiteral("2 Days")) << "the last map had no range";
}

// From an empty map: a 60-minute length, a 10-minute reminder, pre and post times off with their
// boxes disabled, the first description of each list, and the manager's default stored as its key
// 12.
TEST_F(CalendarPreferencePagesTest, EventPageFromNothingStoredShowsItsDefaults) {
    manager.defaultCalendar = manager.calendars[1];
    AppointmentPreferencesPanel page;
    page.setValues({});
    auto* defaults = page.getDefaultsPanel();
    EXPECT_EQ(defaults->lengthBox()->currentText(), QStringLiteral("1 Hour"));
    EXPECT_EQ(defaults->reminderTimeBox()->currentText(), QStringLiteral("10 Minutes"));
    EXPECT_EQ(defaults->defaultCalendarBox()->currentText(), QStringLiteral("Home"));
    auto* prePost = page.prePostTimePanel();
    EXPECT_FALSE(prePost->preDescriptionBox()->isEnabled());
    EXPECT_FALSE(prePost->postMinutesBox()->isEnabled());
    const Values expected{{"appointment.length", "60"},
                          {"reminder.state", ""},
                          {"reminder.time", "10 Minutes"},
                          {"event.default_calendar", "12"},
                          {"pre_time.default", "false"},
                          {"post_time.default", "false"},
                          {"pre_time.default_description", "Travel"},
                          {"post_time.default_description", "Travel back"},
                          {"pre_time.default_time", "1"},
                          {"post_time.default_time", "1"},
                          {"preposttime.sync_time", "false"},
                          {"show.timeconflict_dialog", "false"},
                          {"show.timeconflict_dialog.past", "false"}};
    EXPECT_EQ(page.getValues(), expected);
}

// Lengths are 30, 60, 120, 240 and 480 minutes; a stored value not in the list, such as 45 or
// text, shows 1 Hour and writes back 60.
TEST_F(CalendarPreferencePagesTest, EventLengthsAreMinutesDoubledFromThirty) {
    const struct {
        const char* stored;
        const char* shown;
        const char* storedBack;
    } cases[] = {{"30", "30 Minutes", "30"}, {"60", "1 Hour", "60"}, {"120", "2 Hours", "120"}, {"240", "4 Hours", "240"},
                 {"480", "8 Hours", "480"},  {"45", "1 Hour", "60"},  {"abc", "1 Hour", "60"}};
    AppointmentDefaultsPanel page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        page.setValues({{QStringLiteral("appointment.length"), QString::fromLatin1(c.stored)}});
        EXPECT_EQ(page.lengthBox()->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(page.getValues().value(QStringLiteral("appointment.length")), QString::fromLatin1(c.storedBack));
    }
}

// Three entries: a no-default first entry that stores -1, then each editable calendar, which
// stores its primary key.
TEST_F(CalendarPreferencePagesTest, DefaultCalendarEntriesCarryTheCalendarKey) {
    AppointmentDefaultsPanel page;
    ASSERT_EQ(page.defaultCalendarBox()->count(), 3);
    page.setValues({});
    EXPECT_EQ(page.defaultCalendarBox()->currentIndex(), 0) << "no default calendar: the first entry";
    EXPECT_EQ(page.getValues().value(QStringLiteral("event.default_calendar")), QStringLiteral("-1"));
    page.defaultCalendarBox()->setCurrentIndex(1);
    EXPECT_EQ(page.getValues().value(QStringLiteral("event.default_calendar")), QStringLiteral("11"));

    // The manager's default is matched by name, as the model compares calendars.
    manager.defaultCalendar = FakeTimeSpaceMgr::calendar(QStringLiteral("HOME"), 12);
    page.setValues({});
    // HOME finds Home at index 2, so the name match does not depend on letter case.
    EXPECT_EQ(page.defaultCalendarBox()->currentIndex(), 2);

    // Without a manager, the calendar box holds only the no-default entry and the pre-time box has
    // no descriptions.
    ManagerFactory::setUITimeSpaceMgr(nullptr);
    AppointmentPreferencesPanel without;
    EXPECT_EQ(without.getDefaultsPanel()->defaultCalendarBox()->count(), 1);
    EXPECT_EQ(without.prePostTimePanel()->preDescriptionBox()->count(), 0);
}

// The post-time flag reads TRUE as off, while the conflict flag reads TRUE as on; a minutes value
// that is not a number writes back 1.
TEST_F(CalendarPreferencePagesTest, PrePostTimesAndConflictFlagsRoundTrip) {
    AppointmentPreferencesPanel page;
    const Values stored{{"pre_time.default", "true"},
                        {"post_time.default", "TRUE"},
                        {"pre_time.default_description", "Drive"},
                        {"post_time.default_description", "Notes"},
                        {"pre_time.default_time", "25"},
                        {"post_time.default_time", "many"},
                        {"preposttime.sync_time", "true"},
                        {"show.timeconflict_dialog", "TRUE"},
                        {"show.timeconflict_dialog.past", "false"}};
    page.setValues(stored);
    auto* prePost = page.prePostTimePanel();
    EXPECT_TRUE(prePost->preDescriptionBox()->isEnabled());
    EXPECT_FALSE(prePost->postDescriptionBox()->isEnabled()) << "only the word true, in lower case, switches it on";
    EXPECT_TRUE(prePost->syncButton()->isChecked());
    EXPECT_FALSE(prePost->syncButton()->isVisible());
    const Values values = page.getValues();
    const Values expected{{"pre_time.default", "true"},
                          {"post_time.default", "false"},
                          {"pre_time.default_description", "Drive"},
                          {"post_time.default_description", "Notes"},
                          {"pre_time.default_time", "25"},
                          {"post_time.default_time", "1"},
                          {"preposttime.sync_time", "true"},
                          {"show.timeconflict_dialog", "true"},
                          {"show.timeconflict_dialog.past", "false"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) EXPECT_EQ(values.value(it.key()), it.value()) << it.key().toStdString();

    prePost->postTimeCheckBox()->click();
    EXPECT_TRUE(prePost->postMinutesBox()->isEnabled());
    prePost->preMinutesBox()->setEditText(QString());
    EXPECT_FALSE(page.getValues().contains(QStringLiteral("pre_time.default_time"))) << "an empty box stores no time";
}

// Apply writes each page's keys but hands the chosen default calendar to the manager instead of
// the store. It then posts three refresh events in the listed order.
TEST_F(CalendarPreferencePagesTest, ApplyStoresEveryPageKeyAndHandsTheDefaultCalendarToTheManager) {
    conf().set(QStringLiteral("calendar.view"), QStringLiteral("day"));
    conf().set(QStringLiteral("time_format_24"), QStringLiteral("true"));
    CalendarPagesDialog dialog;
    dialog.show();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.applyButton()->isEnabled()) << "loading is not a change";
    // A stored day shows as index 2 in the view box, and the stored true clock as index 2 in the
    // format box, the same index order the clock test above uses.
    EXPECT_EQ(dialog.view->calendarViewPanel()->calendarViewBox()->currentIndex(), 2);
    EXPECT_EQ(dialog.general->timeFormatPanel()->timeFormatBox()->currentIndex(), 2);

    dialog.general->timeFormatPanel()->timeFormatBox()->setCurrentIndex(1);
    dialog.view->calendarViewPanel()->hideWeeksButton()->click();
    dialog.view->agendaViewPanel()->rangeBox()->setCurrentIndex(AgendaTime::ONE_YEAR);
    dialog.event->getDefaultsPanel()->defaultCalendarBox()->setCurrentIndex(1);
    dialog.event->conflictPanel()->timeConflictCheckBox()->click();
    ASSERT_TRUE(dialog.applyButton()->isEnabled());
    dialog.applyButton()->click();

    const Values expected{{"time_format_24", "false"}, {"time_zone", "Default"},        {"calendar.view", "day"},
                          {"calendar.week_header", "hide"}, {"agenda.range", "1 Year"}, {"agenda.range_type", "year"},
                          {"agenda.range_value", "1"},  {"appointment.length", "60"},   {"show.timeconflict_dialog", "true"},
                          {"reminder.time", "10 Minutes"}, {"reminder.state", ""}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) EXPECT_EQ(conf().get(it.key()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(conf().get(QStringLiteral("event.default_calendar"))) << "the default calendar is the manager's, not a setting";
    EXPECT_EQ(manager.defaultCalendar, manager.calendars[0]);
    const std::vector<UIEventType> posted{UIEventType::REFRESH_CALENDAR_MODELS, UIEventType::REFRESH_TASKLIST, UIEventType::PREFERENCES_UPDATED};
    EXPECT_EQ(bus.types, posted);

    // The first entry clears the default calendar.
    dialog.event->getDefaultsPanel()->defaultCalendarBox()->setCurrentIndex(0);
    dialog.applyButton()->click();
    EXPECT_EQ(manager.defaultCalendar, nullptr);
    // Two Apply clicks make two manager calls; setting the default to null is counted as well.
    EXPECT_EQ(manager.defaultSet, 2);
}

// Cancel drops the changes on all three pages: the store snapshot is unchanged, the manager is
// never called and no event is posted.
TEST_F(CalendarPreferencePagesTest, CancelStoresNothing) {
    conf().set(QStringLiteral("view.date"), QStringLiteral("show"));
    const Values before = conf().getAll();
    CalendarPagesDialog dialog;
    dialog.show();
    QApplication::processEvents();
    dialog.view->calendarViewPanel()->dateCheckBox()->click();
    dialog.event->prePostTimePanel()->preTimeCheckBox()->click();
    dialog.general->timeFormatPanel()->timeZoneBox()->setCurrentIndex(5);
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    dialog.cancelButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(conf().getAll(), before);
    EXPECT_EQ(manager.defaultSet, 0);
    EXPECT_TRUE(bus.types.empty());
}

// Each page writes exactly its own keys, sorted by QMap; after Apply every key except
// event.default_calendar is in the store.
TEST_F(CalendarPreferencePagesTest, EachPageWritesExactlyItsKeysAndApplyStoresThem) {
    CalendarPagesDialog dialog;
    const struct {
        PreferencesPanel* page;
        QStringList keys;
    } cases[] = {
        {dialog.general,
         {"always_on_top", "startup.default_minimize", "startup.default_startup", "time_format_24", "time_zone"}},
        {dialog.view,
         {"agenda.range", "agenda.range_type", "agenda.range_value", "agenda.skip_empty_days", "calendar.first_day_of_week",
          "calendar.view", "calendar.week_header", "view.date", "view.messagelog"}},
        {dialog.event,
         {"appointment.length", "event.default_calendar", "post_time.default", "post_time.default_description", "post_time.default_time",
          "pre_time.default", "pre_time.default_description", "pre_time.default_time", "preposttime.sync_time", "reminder.state",
          "reminder.time", "show.timeconflict_dialog", "show.timeconflict_dialog.past"}},
    };
    QStringList all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.first().toStdString());
        EXPECT_EQ(c.page->getValues().keys(), c.keys);
        all += c.keys;
    }
    dialog.show();
    // One click counts as a change, so Apply is enabled and stores every page's values, not only
    // the clicked one.
    dialog.view->agendaViewPanel()->skipCheckBox()->click();
    dialog.applyButton()->click();
    const Values stored = conf().getAll();
    for (const QString& key : all) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(stored.contains(key), key != QLatin1String("event.default_calendar"));
    }
}

} // namespace
} // namespace brelvo
