/*
 * Tests the event-editing helpers: TimeSpaceConflict's past and overlap questions, UITimeSpace's
 * multi-day flag and copying, and the TaskIcon and AgendaTime catalogues. The fixture fixes the
 * clock and time zone, saves one calendar with a lunch event, and turns both questions on. A
 * scoped OptionPaneAnswerer answers each dialog with a chosen button and records its title. Each
 * case is then judged by the titles asked, the result returned and the settings written back.
 */
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"
#include "ui/core/utilities/AgendaTime.h"
#include "ui/core/utilities/TaskIcon.h"
#include "ui/core/utilities/TimeSpaceConflict.h"
#include "ui/core/utilities/UITimeSpace.h"
#include "ui/core/utilities/component/OptionPaneAnswerer.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Every date here is built in UTC, to match the default zone the tests set.
QDateTime utc(int y, int mo, int d, int h, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()); }

// A store with a Work connector holding a lunch event on 6 May 2024, at 10:00 that day.
class TimeSpaceConflictTest : public ::testing::Test {
protected:
    // The zone and the fixed clock are set before anything is saved, so "now" is 10:00 on 6 May
    // 2024 for every past check below.
    void SetUp() override {
        DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
        Clock::setFixedForTesting(utc(2024, 5, 6, 10).toMSecsSinceEpoch());
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        auto local = std::make_shared<SyncSource>(QStringLiteral("local"), QStringLiteral("http://example.invalid/l"));
        local->setCalendarType(CalendarType::LOCAL);
        local->setAccessLevel(AccessLevel::OWNER);
        calendar->setSyncSources({local});
        store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
        BEvent::getInstance().saveEvent(event(QStringLiteral("Lunch"), utc(2024, 5, 6, 12), utc(2024, 5, 6, 13)));
        // Both dialog settings start on, so a test sees every question unless it switches them
        // off.
        setShow(true, true);
    }
    void TearDown() override {
        // The clock and the default zone are process-wide, so they are reset here for the tests
        // that follow.
        Clock::resetForTesting();
        DateUtils::resetForTesting();
    }

    std::shared_ptr<Event> event(const QString& name, const QDateTime& start, const QDateTime& end, bool task = false) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        e->setCalendar(calendar);
        e->setTzId(QString());
        if (task) e->setEventType(EventType::TODO);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStoredStartDate(start);
        span->setStoredEndDate(end);
        e->setTimeSpace(span);
        kept.append(e);
        return e;
    }
    void setShow(bool overlap, bool past) {
        BConfiguration::getInstance().setShowTimeConflictDialog(overlap ? QStringLiteral("true") : QStringLiteral("false"));
        BConfiguration::getInstance().setShowTimeConflictDialogPast(past ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Reads a configuration value back by key, so tests can see the strings the checker writes
    // after "Always show" is unticked.
    static std::optional<QString> setting(const char* key) {
        return BConfiguration::getInstance().get(QString::fromLatin1(key));
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    std::shared_ptr<BrCalendar> calendar;
    QList<std::shared_ptr<Event>> kept;
};

// Answers every question with `button`, unticking "Always show" when asked to.
OptionPaneAnswerer answering(int button, bool untick, QStringList* titles) {
    // Each call records the dialog title before answering, so tests can compare which questions
    // came and in what order. A negative button answers as if the dialog had been closed.
    return [=](const OptionBoxRequest& r) {
        titles->append(r.title);
        if (untick)
            if (auto* box = qobject_cast<QCheckBox*>(r.content)) box->setChecked(false);
        return button < 0 ? OptionBoxAnswer::closed() : OptionBoxAnswer::button(button);
    };
}

TEST_F(TimeSpaceConflictTest, QuestionsByPastAndOverlap) {
    struct Case {
        const char* name;
        QDateTime start, end;
        bool allDay, task, recurring;
        QStringList asked;
    };
    const QString saveEvent = QStringLiteral("Save Event");
    const QString saveTask = QStringLiteral("Save Task");
    // A start even one minute before 10:00 counts as past. An all-day span for today does not
    // count as past, but yesterday's span ending at midnight today does. A span that is both past
    // and over lunch asks twice, a recurring one asks only once, and a task asks only when it
    // falls on an earlier day, under its own title.
    const Case cases[] = {
        {"future, free", utc(2024, 5, 7, 9), utc(2024, 5, 7, 10), false, false, false, {}},
        {"future, over lunch", utc(2024, 5, 6, 12, 30), utc(2024, 5, 6, 14), false, false, false, {saveEvent}},
        {"started a minute ago", utc(2024, 5, 6, 9, 59), utc(2024, 5, 6, 10, 30), false, false, false, {saveEvent}},
        {"all day today", utc(2024, 5, 6, 0), utc(2024, 5, 7, 0), true, false, false, {}},
        {"all day yesterday", utc(2024, 5, 5, 0), utc(2024, 5, 6, 0), true, false, false, {saveEvent}},
        {"past and over lunch", utc(2024, 5, 6, 9), utc(2024, 5, 6, 12, 30), false, false, false, {saveEvent, saveEvent}},
        {"recurring in the past over lunch", utc(2024, 5, 6, 9), utc(2024, 5, 6, 12, 30), false, false, true, {saveEvent}},
        {"task earlier today", utc(2024, 5, 6, 8), utc(2024, 5, 6, 9), false, true, false, {}},
        {"task yesterday", utc(2024, 5, 5, 8), utc(2024, 5, 5, 9), false, true, false, {saveTask}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList titles;
        ScopedOptionPaneAnswerer answers(answering(0, false, &titles));
        auto e = event(QStringLiteral("new"), c.start, c.end, c.task);
        // The editor's span of the item (a recurring event keeps its dates in its rule).
        const std::shared_ptr<TimeSpace> span = e->getTimeSpace();
        span->setAllDay(c.allDay);
        if (c.recurring) e->setRecurrence(std::make_shared<Recurrence>());
        TimeSpaceConflict check(nullptr);
        // Button 0 accepts every question, so each case must end in SAVE however many questions
        // came first.
        EXPECT_EQ(check.checkForTimeConflicts(*span), TimeSpaceConflict::SAVE);
        EXPECT_EQ(titles, c.asked);
    }
}

TEST_F(TimeSpaceConflictTest, DecliningOrClosingTheFirstQuestionStopsTheSave) {
    // 9:00–12:30 today is both past and over lunch, so two questions are possible.
    auto e = event(QStringLiteral("late"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 12, 30));
    // Button 1 declines, and −1 reports the dialog as closed. Either way the check must stop with
    // result 2 after the first question.
    for (int button : {1, -1}) {
        SCOPED_TRACE(button);
        QStringList titles;
        ScopedOptionPaneAnswerer answers(answering(button, true, &titles));
        TimeSpaceConflict check(nullptr);
        EXPECT_EQ(check.checkForTimeConflicts(*e->getTimeSpace()), 2);
        EXPECT_EQ(titles.size(), 1); // no overlap question after a declined past question
        // "Always show" is unticked on that first question, yet declining leaves the past setting
        // on.
        EXPECT_EQ(setting("show.timeconflict_dialog.past"), QStringLiteral("true"));
    }
}

TEST_F(TimeSpaceConflictTest, UntickedAlwaysShowSwitchesEventQuestionsOffButNotTheTaskOverlap) {
    QStringList titles;
    ScopedOptionPaneAnswerer answers(answering(0, true, &titles));
    TimeSpaceConflict check(nullptr);
    // A task from 12:30 overlaps lunch. Answering with the box unticked still leaves the overlap
    // setting on.
    auto task = event(QStringLiteral("task"), utc(2024, 5, 6, 12, 30), utc(2024, 5, 6, 14), true);
    EXPECT_EQ(check.checkForTimeConflicts(*task->getTimeSpace()), TimeSpaceConflict::SAVE);
    EXPECT_EQ(setting("show.timeconflict_dialog"), QStringLiteral("true"));
    // The meeting is past and over lunch, so both event questions come up, and unticking the box
    // on each switches its setting off.
    auto overlap = event(QStringLiteral("meeting"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 12, 30));
    EXPECT_EQ(check.checkForTimeConflicts(*overlap->getTimeSpace()), TimeSpaceConflict::SAVE);
    EXPECT_EQ(setting("show.timeconflict_dialog"), QStringLiteral("false"));
    EXPECT_EQ(setting("show.timeconflict_dialog.past"), QStringLiteral("false"));
    titles.clear();
    // With both settings off, checking the same span again asks nothing and still saves.
    EXPECT_EQ(check.checkForTimeConflicts(*overlap->getTimeSpace()), TimeSpaceConflict::SAVE);
    EXPECT_TRUE(titles.isEmpty());
}

// UITimeSpace derives multi-day from its dates until setIsMultiDay overrides the answer. A copy
// built from a plain TimeSpace has no original span.
TEST(UITimeSpaceTest, ForcedMultiDayAnswerAndOriginalSpan) {
    DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
    UITimeSpace span(static_cast<Event*>(nullptr));
    EXPECT_FALSE(span.isMultiDay()); // no dates
    span.setStoredStartDate(utc(2024, 5, 6, 9));
    span.setStoredEndDate(utc(2024, 5, 8, 9));
    // 9:00 on 6 May to 9:00 on 8 May covers three calendar days, so the span is multi-day.
    EXPECT_TRUE(span.isMultiDay());
    span.setIsMultiDay(false);
    EXPECT_FALSE(span.isMultiDay());
    // Casting to const TimeSpace& makes the copy go through the TimeSpace constructor rather than
    // the UITimeSpace copy constructor.
    UITimeSpace copy(static_cast<const TimeSpace&>(span));
    EXPECT_EQ(copy.getOriginalTimeSpace(), nullptr);
    EXPECT_EQ(copy.getStoredStartDate(), span.getStoredStartDate());
    // This test has no fixture, so the zone is reset by hand. Every check above is an EXPECT,
    // which does not abort the test, so this line always runs.
    DateUtils::resetForTesting();
}

// TaskIcon has eight values, each with a label, an image and an icon, and valueOf accepts only an
// exact constant name. Each AgendaTime carries a count, a unit and a label; exactly one uses day
// units with the singular label "Day", and the last value is labelled "Year".
TEST(CataloguesTest, TaskMarksAndAgendaRanges) {
    EXPECT_EQ(TaskIcon::values().size(), 8);
    EXPECT_EQ(TaskIcon(TaskIcon::COMPLETED).label(), QStringLiteral("Completed"));
    EXPECT_EQ(TaskIcon(TaskIcon::COMPLETED).image(), IconFactory::TASK_COMPLETE);
    EXPECT_FALSE(TaskIcon(TaskIcon::PRIO_LOW).icon().isNull());
    EXPECT_EQ(TaskIcon::valueOf(QStringLiteral("PRIO_HIGH")), TaskIcon(TaskIcon::PRIO_HIGH));
    // "HIGH" is only part of a constant name, so the lookup gives an empty optional rather than a
    // partial match.
    EXPECT_FALSE(TaskIcon::valueOf(QStringLiteral("HIGH")).has_value());

    EXPECT_EQ(AgendaTime(AgendaTime::TWO_WEEKS).getValue(), 2);
    EXPECT_EQ(AgendaTime(AgendaTime::TWO_WEEKS).getUnit(), QStringLiteral("week"));
    EXPECT_EQ(AgendaTime(AgendaTime::TWO_WEEKS).getLabel(), QStringLiteral("Weeks"));
    QStringList singular;
    for (const AgendaTime& a : AgendaTime::values())
        if (a.getUnit() == QLatin1String("day") && a.getLabel() == QLatin1String("Day")) singular << a.name();
    EXPECT_EQ(singular, QStringList{QStringLiteral("ONE_DAY")});
    EXPECT_EQ(AgendaTime::values().last().getLabel(), QStringLiteral("Year"));
}

} // namespace
} // namespace brelvo
