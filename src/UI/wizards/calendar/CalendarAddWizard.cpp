/*
 * Runs the add-source wizard as a process-wide singleton. The constructor builds every page once
 * and wires the transitions between them by the values the pages store. loadWizard primes the
 * shared value map for each use, and saveCalendars turns the collected values into a source
 * appended to the connector. Saving happens at most once per use: either early on SAVE_AND_SYNC or
 * when the wizard completes, after which completion fires the follow-up events.
 */
#include "UI/wizards/calendar/CalendarAddWizard.h"

#include "UI/wizards/calendar/CalendarConfirmationPage.h"
#include "UI/wizards/calendar/CalendarWizard.h"
#include "UI/wizards/calendar/FinishPage.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/model/Account.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/wizards/MultiSourceSelectPage.h"
#include "ui/core/wizards/common/AppleICalPage.h"
#include "ui/core/wizards/common/BrelvoAccountPage.h"
#include "ui/core/wizards/common/CreateGoogleCalendarPage.h"
#include "ui/core/wizards/common/CreateHubCalPage.h"
#include "ui/core/wizards/common/GoogleAccountPage.h"
#include "ui/core/wizards/common/GooglePage.h"
#include "ui/core/wizards/common/HubCalPage.h"
#include "ui/core/wizards/common/ICalPage.h"
#include "ui/core/wizards/common/OutlookPage.h"
#include "ui/core/wizards/common/ThirtyBoxesPage.h"

#include <QTimer>
#include <mutex>

namespace brelvo {
namespace {
// Guards only the creation and reset of the single instance, not its later use.
std::mutex instanceMutex;
CalendarAddWizard* instance = nullptr;

void track(const QString& point) {
    ManagerFactory::getUIAnalyticsController().trackAsynchronously(point);
}
} // namespace

CalendarAddWizard* CalendarAddWizard::getInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) instance = new CalendarAddWizard();
    return instance;
}

void CalendarAddWizard::resetForTesting() {
    std::lock_guard lock(instanceMutex);
    // The pointer is cleared after the delete, so the next getInstance builds a fresh wizard with
    // new pages.
    delete instance;
    instance = nullptr;
}

CalendarAddWizard::CalendarAddWizard() : ConnectorWizard("wizard.calendar.add_source.title") {
    QWidget* area = contentPanel();
    startPage_ = new MultiSourceSelectPage(0, area);
    iCalPage_ = new ICalPage(0, area);
    appleICalPage_ = new AppleICalPage(dialog(), 0, area);
    brelvoAccountPage_ = new BrelvoAccountPage(dialog(), true, false, 0, area);
    outlookPage_ = new OutlookPage(dialog(), 0, area);
    thirtyBoxesPage_ = new ThirtyBoxesPage(0, area);
    // Google and Hub calendar pages
    googleAccountPage_ = new GoogleAccountPage(0, dialog(), true, area);
    googlePage_ = new GooglePage(0, area);
    createGoogleCalPage_ = new CreateGoogleCalendarPage(0, area);
    hubPage_ = new HubCalPage(0, area);
    createHubCalPage_ = new CreateHubCalPage(0, area);
    confirmationPage_ = new CalendarConfirmationPage(area);
    finishPage_ = new FinishPage(area);

    // The page list starts with the kind selection and ends with confirmation and finish; the
    // service pages in between are reached only through the rules below.
    QList<RvWizardPanel*> pages{startPage_};
    for (auto* page : {googleAccountPage_, googlePage_, createGoogleCalPage_, outlookPage_, brelvoAccountPage_, hubPage_,
                       createHubCalPage_, thirtyBoxesPage_, static_cast<RvWizardPanel*>(appleICalPage_), static_cast<RvWizardPanel*>(iCalPage_)})
        if (page) pages << page;
    pages << confirmationPage_ << finishPage_;
    installPages(pages);

    // Transitions out of the start page are keyed on the kind it stores under
    // calendar.multisync.type; for example, "google" leads to the Google account page.
    const QString type = QStringLiteral("calendar.multisync.type");
    rule(startPage_, googleAccountPage_, {Attribute(type, "google")});
    rule(startPage_, outlookPage_, {Attribute(type, "outlook")});
    rule(startPage_, brelvoAccountPage_, {Attribute(type, "hub")});
    rule(startPage_, thirtyBoxesPage_, {Attribute(type, "thirtyboxes")});
    rule(startPage_, appleICalPage_, {Attribute(type, "appleical")});
    rule(startPage_, iCalPage_, {Attribute(type, "ical")});
    rule(googleAccountPage_, googlePage_);
    rule(googlePage_, createGoogleCalPage_, {Attribute("nav.google_flow", "create")});
    rule(googlePage_, confirmationPage_, {Attribute("nav.google_flow", "browse")});
    // Only the create flow passes through the calendar-creation page; browse and both address
    // forms go straight to confirmation.
    rule(createGoogleCalPage_, confirmationPage_, {Attribute("nav.google_flow", "create")});
    // A Google calendar given by its address goes on like a browsed one.
    for (const char* byAddress : {"private_url", "public_url"}) rule(googlePage_, confirmationPage_, {Attribute("nav.google_flow", byAddress)});
    rule(outlookPage_, confirmationPage_, {Attribute("nav.properties_type", "outlook")});
    // From the account page, a hub_url properties type goes straight to confirmation, beside the
    // rule without attributes that leads to the hub page.
    rule(brelvoAccountPage_, confirmationPage_, {Attribute("nav.properties_type", "hub_url")});
    rule(brelvoAccountPage_, hubPage_);
    rule(hubPage_, createHubCalPage_, {Attribute("nav.hub_flow", "create")});
    rule(hubPage_, confirmationPage_, {Attribute("nav.hub_flow", "browse")});
    rule(createHubCalPage_, confirmationPage_, {Attribute("nav.hub_flow", "create")});
    rule(thirtyBoxesPage_, confirmationPage_, {Attribute(type, "thirtyboxes")});
    rule(appleICalPage_, confirmationPage_, {Attribute(type, "appleical")});
    rule(iCalPage_, confirmationPage_, {Attribute("nav.properties_type", "ical")});
    rule(confirmationPage_, finishPage_);
    setDefaultStepList({});
}

OutlookPage* CalendarAddWizard::outlookPage() const { return static_cast<OutlookPage*>(outlookPage_); }
ThirtyBoxesPage* CalendarAddWizard::thirtyBoxesPage() const { return static_cast<ThirtyBoxesPage*>(thirtyBoxesPage_); }

// Scans every loaded account and keeps Google ones only. Because the comparison is strict, when
// two accounts have equal last-used times the first one loaded wins. The result is a newly made
// Account built from the loaded one.
std::shared_ptr<Account> CalendarAddWizard::getLastUsedAccount() {
    std::shared_ptr<Account> latest;
    for (const auto& account : ManagerFactory::getUIContactMgr().loadAccounts()) {
        if (account.getAccountType() != AccountType::GOOGLE) continue;
        if (!latest || account.getLastUsed() > latest->getLastUsed()) latest = std::make_shared<Account>(account);
    }
    return latest;
}

// Resets the per-use state before anything is shown: the target connector, the save-and-sync flag,
// and the components of the pages that list remote calendars.
void CalendarAddWizard::loadWizard(const std::shared_ptr<BrCalendar>& calendar) {
    startUse();
    calendar_ = calendar;
    saveSyncRun_ = false;
    appleICalPage_->clearComponents();
    static_cast<GooglePage*>(googlePage_)->clearComponents();
    static_cast<HubCalPage*>(hubPage_)->clearComponents();
    // The connector travels in the value map so the confirmation page can show it extended and
    // saveCalendars can append to it.
    values_.insert(QStringLiteral("user.created_calendar"), QVariant::fromValue(calendar_));
    // With a known Google account, its login and password are placed for the Google pages, and
    // nav.calendar_type is set to google.
    if (const auto account = getLastUsedAccount()) {
        values_.insert(QStringLiteral("google.default_email"), account->getLogin());
        values_.insert(QStringLiteral("google.default_password"), account->getPassword());
        values_.insert(QStringLiteral("nav.calendar_type"), QStringLiteral("google"));
    }
    showStartPage(startPage_);
}

void CalendarAddWizard::pageEventOccurred(const RvWizardPageEvent& event) {
    if (event.getPageCommand() == QStringLiteral("SAVE_AND_SYNC") && !saveSyncRun_) {
        saveCalendars();
        saveSyncRun_ = true;
    }
}

// Either reuses the first source of a calendar built on the hub pages, marking it HUB, or builds a
// new source of the chosen kind from the collected values. It then stores the connector, fires the
// refresh event and records the connector under user.added_source. It throws when there is no
// connector or no source, which leaves calendarsSaved_ false.
void CalendarAddWizard::saveCalendars() {
    if (calendarsSaved_) return;
    const auto calendar = values_.value(QStringLiteral("user.created_calendar")).value<std::shared_ptr<BrCalendar>>();
    if (!calendar) throw std::runtime_error("No connector to add a source to");
    const auto hub = values_.value(QStringLiteral("hub.calendar")).value<std::shared_ptr<BrCalendar>>();
    if (hub && !hub->getSyncSources().isEmpty()) {
        auto source = hub->getSyncSources().first();
        source->setCalendarType(CalendarType::HUB);
        calendar->getSyncSources().append(source);
    } else {
        auto source = CalendarWizard::createMultiSyncCalendarSource(
            values_.value(QStringLiteral("calendar.multisync.type")).toString(), values_, 0);
        if (!source) throw std::runtime_error("No source was chosen");
        // An account under thirtyboxes.account is saved through the contact manager before the
        // source takes it.
        const auto account = values_.value(QStringLiteral("thirtyboxes.account")).value<std::shared_ptr<Account>>();
        if (account) {
            ManagerFactory::getUIContactMgr().saveAccount(*account);
            source->setAccount(account);
        }
        calendar->getSyncSources().append(source);
        source->setCalendar(calendar);
    }
    // Only the first key present picks the analytics point: if both outlook.calendar.folder and
    // google.calendar_list are set, only ADD_SOURCE_TYPE_OUTLOOK is sent.
    static const std::pair<const char*, const char*> points[] = {
        {"outlook.calendar.folder", "ADD_SOURCE_TYPE_OUTLOOK"}, {"google.calendar_list", "ADD_SOURCE_TYPE_GOOGLE"},
        {"hub.calendar_list", "ADD_SOURCE_TYPE_HUB"},           {"thirtyboxes.calendar", "ADD_SOURCE_TYPE_THIRTYBOXES"},
        {"appleical.calendar_list", "ADD_SOURCE_TYPE_APPLEICAL"}, {"ical.source", "ADD_SOURCE_TYPE_ICAL"}};
    for (const auto& [key, point] : points) {
        if (!values_.contains(QString::fromLatin1(key))) continue;
        track(QString::fromLatin1(point));
        break;
    }
    BCalendar::getInstance().saveCalendar(calendar);
    calendarList_.append(calendar);
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::REFRESH_CALENDAR);
    values_.insert(QStringLiteral("user.added_source"), QVariant::fromValue(calendar));
    calendarsSaved_ = true;
}

// Saves first, which does nothing once calendarsSaved_ is set, for example after SAVE_AND_SYNC. It
// then reads the saved connector back and fires the follow-up events, ending with
// CAL_WIZARD_COMPLETE.
void CalendarAddWizard::wizardComplete() {
    saveCalendars();
    finalizedCalendar = values_.value(QStringLiteral("user.added_source")).value<std::shared_ptr<BrCalendar>>();
    auto& bus = BrelvoEventHandler::getInstance();
    // The deferred call uses the wizard as the timer's context, so it is dropped if the wizard is
    // deleted before it runs.
    if (values_.value(QStringLiteral("user.add_source")).toBool()) {
        // The next use starts once this one has closed, on the GUI thread.
        QTimer::singleShot(0, this, [this] {
            track(QStringLiteral("ADD_SOURCE_BYNEWCALWIZARD"));
            BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::ADD_TO_SYNC_CALENDAR);
        });
    }
    if (values_.value(QStringLiteral("user.sync_now")).toBool()) bus.fireEvent(std::any(this), UIEventType::SYNCHRONIZE);
    bus.fireEvent(std::any(this), UIEventType::CAL_WIZARD_COMPLETE);
}

} // namespace brelvo
