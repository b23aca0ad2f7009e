/*
 * Runs before a span is saved. It first asks about a past date, then, for non-recurring items,
 * about a clash with another event. Each question uses a dialog with an "always show" check box,
 * and the box's final tick is written back to configuration as "true" or "false". A positive
 * dialog answer stops the check and is returned. userResponse_ keeps its last recorded answer
 * across calls on the same object.
 */
#include "ui/core/utilities/TimeSpaceConflict.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QCheckBox>

namespace brelvo {

namespace {

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// The configuration setters here take text, so a bool is written as "true" or "false".
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

TimeSpaceConflict::TimeSpaceConflict(QWidget* parent) : parentComponent_(parent) {}

QCheckBox* TimeSpaceConflict::getCheckBox(QWidget* parent) {
    // Ticked means the question keeps being asked; the user unticks it to switch the question off.
    auto* box = new QCheckBox(text("time_conflict.always_show"), parent);
    box->setChecked(true);
    return box;
}

// Loads both texts and shows the question with a fresh, parentless check box. The answer is
// recorded only when the dialog was not closed, so a closed dialog leaves the previous answer in
// place, which is 2 on first use.
bool TimeSpaceConflict::ask(const char* titleKey, const char* bodyKey) {
    msgTitle_ = text(titleKey);
    msgBody_ = text(bodyKey);
    QCheckBox* checkBox = getCheckBox();
    const int answer = CustomOptionPane::showQuestionWithContent(parentComponent_, msgBody_, msgTitle_, checkBox);
    if (answer != CustomOptionPane::CLOSED_OPTION) userResponse_ = answer;
    const bool ticked = checkBox->isChecked();
    // The box was created without a parent, so it is deleted here once its tick has been read.
    delete checkBox;
    return ticked;
}

int TimeSpaceConflict::checkForTimeConflicts(const TimeSpace& span) {
    const Event* event = span.getEvent();
    BConfiguration& settings = BConfiguration::getInstance();
    const QDateTime start = span.getStartDate();
    const QDateTime end = span.getEndDate();
    // The day used for tasks and all-day spans: midnight of the start, else midnight of the end,
    // else null, which never counts as past.
    const QDateTime reference = !start.isNull() ? DateUtils::startOfDay(start)
                                : !end.isNull()  ? DateUtils::startOfDay(end)
                                                 : QDateTime();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis());
    const QDateTime today = DateUtils::startOfDay(now);
    const bool task = event && event->getEventType() == EventType::TODO;
    const bool recurring = event && event->isRecurring();

    bool past = false;
    // Tasks and all-day spans are past only when their day is before today, so an item due today
    // is not past. A timed span is past as soon as its start has passed; for example, 09:00 today
    // is past at 10:00.
    if (task) past = !reference.isNull() && reference < today;
    else if (span.isAllDay()) past = !reference.isNull() && reference < today;
    else past = !start.isNull() && start < now; // a timed span without a start is not in the past

    if (past && settings.getShowTimeConflictDialogPast()) {
        const bool keep = task ? ask("time_conflict.past_task_time.title", "time_conflict.past_task_time.message")
                               : ask("time_conflict.past_event_time.title", "time_conflict.past_event_time.message");
        // A positive answer aborts the save with that answer. Otherwise the tick decides whether
        // this question appears again.
        if (userResponse_ > 0) return userResponse_;
        settings.setShowTimeConflictDialogPast(flag(keep));
    }
    // Recurring items are saved without the clash check.
    if (recurring) return SAVE;
    if (BEvent::getInstance().checkEventForTimeConflict(span) && settings.getShowTimeConflictDialog()) {
        const bool keep = task ? ask("time_conflict.title_task", "time_conflict.task.message")
                               : ask("time_conflict.title", "time_conflict.message");
        if (userResponse_ > 0) return userResponse_;
        // For tasks the clash question stays switched on whatever the tick; only events honour the
        // user's choice.
        settings.setShowTimeConflictDialog(task ? QStringLiteral("true") : flag(keep));
    }
    return SAVE;
}

} // namespace brelvo
