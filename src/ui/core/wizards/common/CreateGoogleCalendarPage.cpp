/*
 * Creates a Google calendar from the page's name, description and location. A worker inserts the
 * calendar and then finds it by comparing the account's calendar list before and after the insert.
 * setValues resets the flags and fields on each visit. getValues, called when the wizard moves on,
 * starts a creation until one has succeeded and always writes the type key; once a calendar exists
 * and the last try did not fail, it also writes the name and a one-element list. The worker fills
 * an Outcome that it shares with the finishing callback, and creationDone turns that into flags, a
 * message and, on success, the move to the next page.
 */
#include "ui/core/wizards/common/CreateGoogleCalendarPage.h"

#include "core/exception/AuthenticationException.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/google/CalendarService.h"
#include "core/source/google/GoogleTransformation.h"
#include "core/util/CalendarColor.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CreateGoogleCalendarPage");
} // namespace

// The result of one creation run, held in a shared_ptr by both the worker and the finishing
// callback; the worker writes it and creationDone reads it after the work has ended.
struct CreateGoogleCalendarPage::Outcome {
    bool failed = false;
    QString log;
    std::shared_ptr<BrCalendar> calendar;
};

CreateGoogleCalendarPage::CreateGoogleCalendarPage(int index, QWidget* parent)
    : CreateCalendarPage(index,
                         {"wizard.calendar.create.title", "wizard.calendar.create.note.explain", "wizard.calendar.create.calendar_name",
                          "wizard.calendar.create.description", "wizard.calendar.create.error.explain",
                          "wizard.calendar.create.wait.explain", ContentPanel::textColour()},
                         parent) {
    locationTxtFld_ = new RvTextField(this);
    locationTxtFld_->setCharLimit(1000);
    // The location field is added through addField, so it lands below the description and is
    // enabled and cleared with the other fields.
    addField("wizard.calendar.create.location", locationTxtFld_);
}

// Adds the page's index string to the key, so that pages with different indexes write and read
// separate entries.
QString CreateGoogleCalendarPage::key(const char* base) const { return QString::fromLatin1(base) + getIndexString(); }

void CreateGoogleCalendarPage::setValues(const WizardValues& values) {
    // Any of the three in-sync keys, or a matching product version, sets the flag, which makes
    // getValues write "created_for_sync" instead of "create". setValues never sets it back to
    // false.
    if (values.contains(key("nav.outlook.in_sync")) || values.contains(key("nav.appleical.in_sync")) ||
        values.contains(key("calendar.multisync.type")) || getProductVersion() == QStringLiteral("ZOVADIV"))
        isInSyncCalendar_ = true;
    // The stored account is replaced only when the values hold a non-null account; otherwise the
    // previous one is kept.
    if (const auto account = values.value(key("google.account")).value<std::shared_ptr<Account>>()) account_ = account;
    errorCreateGoogleCalendar_ = false;
    isSucessful_ = false;
    hasNewCalendar_ = false;
    // clearFields leaves the page invalid until a name is typed.
    clearFields();
}

bool CreateGoogleCalendarPage::isPageValid() {
    // hasNewCalendar_ becomes true only in a successful creationDone, so the page counts as valid
    // only after Google has created the calendar.
    return !nameField()->text().isEmpty() && !errorCreateGoogleCalendar_ && hasNewCalendar_;
}

WizardValues CreateGoogleCalendarPage::getValues() {
    if (!isSucessful_) {
        showMessage(LOADING);
        // Runs on every getValues call until a creation succeeds; a call made while one is running
        // shows LOADING, but createNewGoogleCalendar returns without starting a second one.
        createNewGoogleCalendar();
    }
    WizardValues values{{key("layout.google_type"), isInSyncCalendar_ ? QStringLiteral("created_for_sync") : QStringLiteral("create")}};
    // The calendar entries are written only once a list exists and the last try did not fail;
    // until then only the type key is written.
    if (calendarList_ && !errorCreateGoogleCalendar_) {
        values.insert(key("google.create_cal.name"), nameField()->text());
        values.insert(key("google.calendar_list"), QVariant::fromValue(*calendarList_));
        // The list holds shared pointers, so the colour set here also reaches the calendar inside
        // the QVariant inserted just above.
        if (!calendarList_->isEmpty()) calendarList_->first()->setColor(color(CalendarColor::RED));
    }
    return values;
}

WizardValues CreateGoogleCalendarPage::getValues(int n) {
    if (n > 0) return getValues();
    // n <= 0 returns every key the page owns with an empty value; n > 0 runs the full getValues,
    // including a creation if needed.
    return {{key("layout.google_type"), QString()}, {key("google.create_cal.name"), QString()}, {key("google.calendar_list"), QString()}};
}

void CreateGoogleCalendarPage::createNewGoogleCalendar() {
    // One creation at a time: a second Next while Google works would create a second calendar.
    if (creationRunning()) return;
    // A new try starts clean: a calendar Google creates now is not reported as failed.
    errorCreateGoogleCalendar_ = false;
    // Every field is read here on the GUI thread and captured by value, so the worker never
    // touches a widget.
    const QString name = nameField()->text();
    const QString description = descriptionField()->toPlainText();
    const QString location = locationTxtFld_->text();
    // The worker uses a copy of the account, or a default Account when none was given; the shared
    // pointer is kept separately so the new calendar's source can be linked to the same account
    // object.
    const Account account = account_ ? *account_ : Account();
    const std::shared_ptr<Account> shared = account_;
    auto outcome = std::make_shared<Outcome>();
    UICalendarMgr* manager = &calendarManager();
    runCreation([manager, name, description, location, account, shared, outcome] {
        try {
            // The list before the insert; if loading returns nothing, an empty list is used.
            const WizardCalendarList before = manager->loadGoogleCalendars(account, true).value_or(WizardCalendarList());
            CalendarService service(QString::fromLatin1(APPLICATION_NAME));
            try {
                service.setUserCredentials(account.getLogin(), account.getPassword());
            } catch (const AuthenticationException& e) {
                outcome->failed = true;
                outcome->log = QStringLiteral("Create CalendarService and authenticate using ClientLogin Error!");
                // A login failure ends the run with a fixed log text and skips the insert.
                return;
            }
            CalendarEntry entry;
            entry.title = name;
            entry.summary = description;
            entry.location = location;
            // The feed is built as feedsBase() + login + "/owncalendars/full".
            const QString feed = GoogleTransformation::feedsBase() + account.getLogin() + QLatin1String(OWNCALENDARS_FEED_URL_SUFFIX);
            service.insert(feed, entry);
            WizardCalendarList after = manager->loadGoogleCalendars(account, true).value_or(WizardCalendarList());
            // Removes one equal entry from after for each calendar in before, so only the new
            // calendar is left. For example, before {A, B} and after {A, B, C} leave {C}. The
            // break removes just one match per old calendar.
            for (const auto& old : before) {
                for (qsizetype i = 0; i < after.size(); ++i) {
                    if (!after[i]->equals(*old)) continue;
                    after.removeAt(i);
                    break;
                }
            }
            // Thrown when nothing new was found, or when the new calendar has no sync source to
            // link the account to; the catch below records it as a failure.
            if (after.isEmpty() || after.first()->getSyncSources().isEmpty())
                throw std::runtime_error("The new calendar is not in the account's calendar list");
            after.first()->getSyncSources().first()->setAccount(shared);
            outcome->calendar = after.first();
        } catch (const std::exception& e) {
            outcome->failed = true;
            // The exception text is appended after a newline to whatever log the run already has.
            outcome->log += QStringLiteral("\n") + QString::fromUtf8(e.what());
        }
    }, [this, outcome] { creationDone(*outcome); });
}

void CreateGoogleCalendarPage::creationDone(const Outcome& outcome) {
    if (outcome.failed) {
        // The error flag keeps isPageValid false and keeps getValues from writing calendar entries
        // until the next try clears it.
        errorCreateGoogleCalendar_ = true;
        showMessage(ERROR);
        LOG4CXX_DEBUG(logger, outcome.log.toStdString());
        // Repaints the page so the error message shows.
        update();
    } else {
        // The list replaces any earlier one and holds just the calendar found by the worker.
        calendarList_ = WizardCalendarList{outcome.calendar};
        hasNewCalendar_ = true;
        isSucessful_ = true;
        showMessage(CLEAR);
    }
    // The fields come back on in both cases; only a success moves the wizard to the next page.
    enablePage(true);
    if (isSucessful_) fireNextPage();
}

} // namespace brelvo
