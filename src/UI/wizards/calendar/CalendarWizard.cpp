/*
 * Builds and runs the new-connector wizard. The constructor creates every page: the fixed-kind
 * pages, plus one full set for each of the two multisync sides. It installs them and registers
 * conditional navigation rules keyed on values such as "nav.calendar_type". loadWizard resets the
 * per-use state through startUse, clears the service pages and shows the start page. Finish, or an
 * earlier "SAVE_AND_SYNC" page command, runs saveCalendars, which builds the connector from
 * values_ by kind (or takes the one the summary built) and stores it once per use. wizardComplete
 * then fires the follow-up events and may open a Hub permissions page.
 */
#include "UI/wizards/calendar/CalendarWizard.h"

#include "UI/wizards/calendar/CalendarConfirmationPage.h"
#include "UI/wizards/calendar/FinishPage.h"
#include "UI/wizards/calendar/StartNamePage.h"
#include "UI/wizards/calendar/StartPage.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/model/Account.h"
#include "core/source/hub/BrelvoHubLauncher.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/component/RvDialog.h"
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

#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <log4cxx/logger.h>
#include <mutex>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CalendarWizard");

// Guards only the creation and reset of the single instance in getInstance and resetForTesting.
std::mutex instanceMutex;
CalendarWizard* instance = nullptr;

// Maps a side index to its key suffix: 1 gives ".1", 2 gives ".2", and any other index (0 for the
// fixed kinds) gives the empty suffix. For example, "outlook.profile" + suffixFor(2) is
// "outlook.profile.2".
QString suffixFor(int index) {
    return index == 1 ? QStringLiteral(".1") : index == 2 ? QStringLiteral(".2") : QString();
}

// Null when the key is absent or its list is empty; otherwise the first calendar the user chose.
std::shared_ptr<BrCalendar> firstCalendar(const WizardValues& values, const QString& key) {
    const auto list = values.value(key).value<WizardCalendarList>();
    return list.isEmpty() ? nullptr : list.first();
}

// Null for a null calendar or for one with no sync sources, so callers can test a single pointer.
std::shared_ptr<SyncSource> firstSource(const std::shared_ptr<BrCalendar>& calendar) {
    return calendar && !calendar->getSyncSources().isEmpty() ? calendar->getSyncSources().first() : nullptr;
}

// A kind not in the table gives an empty string, which track then ignores.
QString trackingPointOf(const QString& kind) {
    static const QMap<QString, QString> points{
        {"outlook_google", "NEW_ZOVADIVOR_TYPE_GOOGLEOUTLOOK"},
        {"appleical_google", "NEW_ZOVADIVOR_TYPE_GOOGLEAPPLEICAL"},
        {"outlook_thirtyboxes", "NEW_ZOVADIVOR_TYPE_THIRTYBOXEAOUTLOOK"},
        {"appleical_thirtyboxes", "NEW_ZOVADIVOR_TYPE_THIRTYBOXESAPPLEICAL"},
        {"hub_outlook", "NEW_ZOVADIVOR_TYPE_HUBOUTLOOK"},
        {"hub_appleical", "NEW_ZOVADIVOR_TYPE_HUBAPPLEICAL"},
        {"multisync", "NEW_ZOVADIVOR_TYPE_MULTISYNC"},
    };
    return points.value(kind);
}

void track(const QString& point) {
    if (!point.isEmpty()) ManagerFactory::getUIAnalyticsController().trackAsynchronously(point);
}

void storeAccount(const std::shared_ptr<Account>& account) {
    if (account) ManagerFactory::getUIContactMgr().saveAccount(*account);
}
} // namespace

CalendarWizard* CalendarWizard::getInstance() {
    std::lock_guard lock(instanceMutex);
    // Created on the first call and kept until resetForTesting; every later call returns the same
    // object.
    if (!instance) instance = new CalendarWizard();
    return instance;
}

void CalendarWizard::resetForTesting() {
    std::lock_guard lock(instanceMutex);
    delete instance;
    instance = nullptr;
}

CalendarWizard::CalendarWizard() : ConnectorWizard("wizard.calendar.title") {
    QWidget* area = contentPanel();
    startPage_ = new StartPage(area);
    startPage_->setIsFirstPage(true);
    startNamePage_ = new StartNamePage(area);
    // Index 0 marks the fixed-kind pages; createMultiSyncCalendarSource reads such a side with
    // bare, unsuffixed keys.
    appleICalPage_ = new AppleICalPage(dialog(), 0, area);
    brelvoAccountPage_ = new BrelvoAccountPage(dialog(), true, false, 0, area);
    auto* outlookPage = new OutlookPage(dialog(), 0, area);
    outlookPage->setFrameOwner(dialog());
    outlookPage_ = outlookPage;
    thirtyBoxesPage_ = new ThirtyBoxesPage(0, area);
    // Google and Hub calendar pages
    createGoogleCalPage_ = new CreateGoogleCalendarPage(0, area);
    googleAccountPage_ = new GoogleAccountPage(0, dialog(), true, area);
    googlePage_ = new GooglePage(0, area);
    hubCalPage_ = new HubCalPage(0, area);
    createHubCalPage_ = new CreateHubCalPage(0, area);
    // Sides 1 and 2 of a multisync connector each get a full set of pages built with their own
    // index; sides_[n - 1] holds side n.
    for (int n = 1; n <= 2; ++n) {
        Side& side = sides_[n - 1];
        side.googleAccount = new GoogleAccountPage(n, dialog(), true, area);
        side.google = new GooglePage(n, area);
        side.createGoogle = new CreateGoogleCalendarPage(n, area);
        side.hub = new HubCalPage(n, area);
        side.createHub = new CreateHubCalPage(n, area);
        side.select = new MultiSourceSelectPage(n, area);
        side.outlook = new OutlookPage(dialog(), n, area);
        side.thirtyBoxes = new ThirtyBoxesPage(n, area);
        side.appleICal = new AppleICalPage(dialog(), n, area);
        side.brelvoAccount = new BrelvoAccountPage(dialog(), true, false, n, area);
        side.ical = new ICalPage(n, area);
    }
    syncConfirmationPage_ = new CalendarConfirmationPage(area);
    finishPage_ = new FinishPage(area);
    multiSyncCalendarConfirmationPage_ = new CalendarConfirmationPage(area);
    multiSyncCalendarFinishPage_ = new FinishPage(area);

    // A page left out of this list gets no listener and is not hidden by installPages. Null
    // entries are skipped, so only pages that exist are installed.
    QList<RvWizardPanel*> pages{startPage_, startNamePage_};
    for (auto* page : {outlookPage_, static_cast<RvWizardPanel*>(appleICalPage_), googleAccountPage_, googlePage_, thirtyBoxesPage_})
        if (page) pages << page;
    pages << sides_[0].select << sides_[1].select;
    for (const Side& side : sides_)
        for (auto* page : {side.googleAccount, side.google, side.createGoogle, side.outlook, static_cast<RvWizardPanel*>(side.appleICal), side.thirtyBoxes,
                           side.brelvoAccount, side.hub, side.createHub, static_cast<RvWizardPanel*>(side.ical)})
            if (page) pages << page;
    pages << multiSyncCalendarConfirmationPage_ << multiSyncCalendarFinishPage_;
    for (auto* page : {brelvoAccountPage_, hubCalPage_, createHubCalPage_, createGoogleCalPage_})
        if (page) pages << page;
    pages << syncConfirmationPage_ << finishPage_;

    installPages(pages);
    createNavProperties();
    setDefaultStepList({});
}

MultiSourceSelectPage* CalendarWizard::sourceSelectionPage(int side) const { return sides_[side - 1].select; }
ICalPage* CalendarWizard::iCalPage(int side) const { return sides_[side - 1].ical; }
AppleICalPage* CalendarWizard::appleICalPage(int side) const { return side == 0 ? appleICalPage_ : sides_[side - 1].appleICal; }
OutlookPage* CalendarWizard::outlookPage(int side) const {
    return static_cast<OutlookPage*>(side == 0 ? outlookPage_ : sides_[side - 1].outlook);
}
ThirtyBoxesPage* CalendarWizard::thirtyBoxesPage(int side) const {
    return static_cast<ThirtyBoxesPage*>(side == 0 ? thirtyBoxesPage_ : sides_[side - 1].thirtyBoxes);
}
CalendarConfirmationPage* CalendarWizard::confirmationPage(bool multisync) const {
    return multisync ? multiSyncCalendarConfirmationPage_ : syncConfirmationPage_;
}
FinishPage* CalendarWizard::finishPage(bool multisync) const {
    return multisync ? multiSyncCalendarFinishPage_ : finishPage_;
}

void CalendarWizard::createNavProperties() {
    // Every known kind leads from the start page to the name page; a kind outside this list has no
    // rule out of the start page.
    const char* kinds[] = {"outlook_google", "appleical_google", "hub_outlook", "hub_appleical",
                           "outlook_thirtyboxes", "appleical_thirtyboxes", "multisync"};
    for (const char* kind : kinds) rule(startPage_, startNamePage_, {Attribute("nav.calendar_type", kind)});
    // From the name page, the kind picks the first set-up page: Outlook or Apple iCal for the
    // fixed kinds, and side one's source choice for multisync.
    rule(startNamePage_, outlookPage_, {Attribute("nav.calendar_type", "outlook_google")});
    rule(startNamePage_, appleICalPage_, {Attribute("nav.calendar_type", "appleical_google")});
    rule(startNamePage_, outlookPage_, {Attribute("nav.calendar_type", "hub_outlook")});
    rule(startNamePage_, appleICalPage_, {Attribute("nav.calendar_type", "hub_appleical")});
    rule(startNamePage_, outlookPage_, {Attribute("nav.calendar_type", "outlook_thirtyboxes")});
    rule(startNamePage_, appleICalPage_, {Attribute("nav.calendar_type", "appleical_thirtyboxes")});
    rule(startNamePage_, sides_[0].select, {Attribute("nav.calendar_type", "multisync")});
    // A Hub given by address goes straight to the summary; otherwise the Hub kinds go on to the
    // Hub calendar page to browse or create a calendar.
    rule(brelvoAccountPage_, syncConfirmationPage_, {Attribute("nav.properties_type", "hub_url")});
    rule(brelvoAccountPage_, hubCalPage_, {Attribute("nav.calendar_type", "hub_outlook")});
    rule(brelvoAccountPage_, hubCalPage_, {Attribute("nav.calendar_type", "hub_appleical")});
    rule(hubCalPage_, createHubCalPage_, {Attribute("nav.hub_flow", "create")});
    rule(hubCalPage_, syncConfirmationPage_, {Attribute("nav.hub_flow", "browse")});
    rule(createHubCalPage_, syncConfirmationPage_, {Attribute("nav.hub_flow", "create")});
    // After the local calendar page, the second half of the kind picks the other service's page:
    // Hub account, 30Boxes, or Google account.
    rule(outlookPage_, brelvoAccountPage_, {Attribute("nav.calendar_type", "hub_outlook")});
    rule(outlookPage_, thirtyBoxesPage_, {Attribute("nav.calendar_type", "outlook_thirtyboxes")});
    rule(outlookPage_, googleAccountPage_, {Attribute("nav.calendar_type", "outlook_google")});
    rule(appleICalPage_, brelvoAccountPage_, {Attribute("nav.calendar_type", "hub_appleical")});
    rule(appleICalPage_, thirtyBoxesPage_, {Attribute("nav.calendar_type", "appleical_thirtyboxes")});
    rule(appleICalPage_, googleAccountPage_, {Attribute("nav.calendar_type", "appleical_google")});
    // No conditions, so the Google account page always leads to the Google calendar page.
    rule(googleAccountPage_, googlePage_);
    rule(googlePage_, createGoogleCalPage_, {Attribute("nav.google_flow", "create")});
    rule(googlePage_, syncConfirmationPage_, {Attribute("nav.google_flow", "browse")});
    rule(createGoogleCalPage_, syncConfirmationPage_, {Attribute("nav.google_flow", "create")});
    // A Google calendar given by its address goes on like a browsed one.
    for (const char* byAddress : {"private_url", "public_url"}) rule(googlePage_, syncConfirmationPage_, {Attribute("nav.google_flow", byAddress)});
    // The 30Boxes page ends at the summary for both 30Boxes kinds.
    rule(thirtyBoxesPage_, syncConfirmationPage_, {Attribute("nav.calendar_type", "outlook_thirtyboxes")});
    rule(thirtyBoxesPage_, syncConfirmationPage_, {Attribute("nav.calendar_type", "appleical_thirtyboxes")});
    // Unconditional: the summary always leads to the finish page.
    rule(syncConfirmationPage_, finishPage_);

    // Each side: from its source choice to the pages of that kind, and on to the next
    // side's choice (side one) or the summary (side two).
    for (int n = 1; n <= 2; ++n) {
        const Side& side = sides_[n - 1];
        const QString s = suffixFor(n);
        RvWizardPanel* onward = n == 1 ? static_cast<RvWizardPanel*>(sides_[1].select) : multiSyncCalendarConfirmationPage_;
        // For side 2 this is "calendar.multisync.type.2", the same key saveCalendars reads to
        // build that side.
        const QString type = QStringLiteral("calendar.multisync.type") + s;
        rule(side.select, side.googleAccount, {Attribute(type, "google")});
        rule(side.select, side.outlook, {Attribute(type, "outlook")});
        rule(side.select, side.appleICal, {Attribute(type, "appleical")});
        rule(side.select, side.brelvoAccount, {Attribute(type, "hub")});
        rule(side.select, side.thirtyBoxes, {Attribute(type, "thirtyboxes")});
        rule(side.select, side.ical, {Attribute(type, "ical")});
        rule(side.googleAccount, side.google);
        rule(side.google, side.createGoogle, {Attribute("nav.google_flow" + s, "create")});
        rule(side.google, onward, {Attribute("nav.google_flow" + s, "browse")});
        rule(side.createGoogle, onward, {Attribute("nav.google_flow" + s, "create")});
        // The address flow is written without the side's suffix; the rules above come first,
        // so a value left by side one does not decide for side two.
        for (const char* byAddress : {"private_url", "public_url"}) rule(side.google, onward, {Attribute("nav.google_flow", byAddress)});
        // Outlook goes on only once the side's properties type is "outlook_multisync". Apple iCal
        // and 30Boxes go on by the type already chosen on the select page.
        rule(side.outlook, onward, {Attribute("nav.properties_type" + s, "outlook_multisync")});
        rule(side.appleICal, onward, {Attribute(type, "appleical")});
        rule(side.thirtyBoxes, onward, {Attribute(type, "thirtyboxes")});
        rule(side.brelvoAccount, onward, {Attribute("nav.properties_type" + s, "hub_url")});
        // The side's Hub account page branches on its properties type: "hub_url" goes straight on,
        // while "hub" opens the Hub calendar list first.
        rule(side.brelvoAccount, side.hub, {Attribute("nav.properties_type" + s, "hub")});
        rule(side.hub, side.createHub, {Attribute("nav.hub_flow" + s, "create")});
        rule(side.hub, onward, {Attribute("nav.hub_flow" + s, "browse")});
        rule(side.createHub, onward, {Attribute("nav.hub_flow" + s, "create")});
        rule(side.ical, onward, {Attribute("nav.properties_type" + s, "ical")});
    }
    // The multisync summary always leads to its own finish page.
    rule(multiSyncCalendarConfirmationPage_, multiSyncCalendarFinishPage_);
}

void CalendarWizard::loadWizard() {
    startUse();
    // Pages keep their components between uses of the single wizard. Clearing all three variants
    // of each service page drops the choices of the previous run.
    for (auto* page : {appleICalPage_, sides_[0].appleICal, sides_[1].appleICal}) page->clearComponents();
    for (auto* page : {googlePage_, sides_[0].google, sides_[1].google}) static_cast<GooglePage*>(page)->clearComponents();
    for (auto* page : {hubCalPage_, sides_[0].hub, sides_[1].hub}) static_cast<HubCalPage*>(page)->clearComponents();
    // values_ was just emptied by startUse. The default kind must be in place before showStartPage
    // hands values_ to the start page.
    values_.insert(QStringLiteral("nav.calendar_type"),
                   BConfiguration::isMac() ? QStringLiteral("appleical_google") : QStringLiteral("outlook_google"));
    // The wizard stays on top when the main window does.
    if (auto* view = ManagerFactory::getUIView())
        getWindow()->setWindowFlag(Qt::WindowStaysOnTopHint, view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    showStartPage(startPage_);
}

void CalendarWizard::pageEventOccurred(const RvWizardPageEvent& event) {
    // saveCalendars sets calendarsSaved_, so the later Finish does not store the connector a
    // second time.
    if (event.getPageCommand() == QStringLiteral("SAVE_AND_SYNC")) saveCalendars();
}

std::shared_ptr<SyncSource> CalendarWizard::createMultiSyncCalendarSource(const QString& type, const WizardValues& values, int index) {
    // Index 0 reads bare keys (fixed kinds); indexes 1 and 2 read the ".1" and ".2" keys of that
    // side.
    const QString s = suffixFor(index);
    if (type == QStringLiteral("outlook")) {
        // A folder chosen explicitly wins; otherwise the first calendar of the Outlook list is
        // used. With no source there, nothing is built.
        auto folder = values.value(QStringLiteral("outlook.calendar.folder") + s).value<std::shared_ptr<BrCalendar>>();
        if (!folder) folder = firstCalendar(values, QStringLiteral("outlook.calendar_list") + s);
        const auto folderSource = firstSource(folder);
        if (!folderSource) return nullptr;
        // A new source that copies the folder's Outlook identifiers, name and address, with owner
        // access and a two-way sync type, plus the Outlook profile chosen for this side.
        auto source = std::make_shared<SyncSource>();
        source->setAccessLevel(AccessLevel::OWNER);
        source->setSyncType(SyncType::SYNC);
        source->setCalendarType(CalendarType::OUTLOOK);
        source->setOutlookEntry(folderSource->getOutlookEntry());
        source->setOutlookStore(folderSource->getOutlookStore());
        source->setName(folderSource->getName());
        source->setSource(folderSource->getSource());
        source->setProfile(values.value(QStringLiteral("outlook.profile") + s).toString());
        return source;
    }
    if (type == QStringLiteral("google")) {
        const auto google = firstCalendar(values, QStringLiteral("google.calendar_list") + s);
        const auto googleSource = firstSource(google);
        if (!googleSource) return nullptr;
        // Named after the Google calendar. The access level and address come from its first
        // source; the account comes from this side's values.
        auto source = std::make_shared<SyncSource>(google->getName());
        source->setAccessLevel(googleSource->getAccessLevel());
        source->setCalendar(google);
        source->setAccount(values.value(QStringLiteral("google.account") + s).value<std::shared_ptr<Account>>());
        source->setCalendarType(CalendarType::GOOGLE);
        source->setSource(googleSource->getSource());
        return source;
    }
    if (type == QStringLiteral("hub")) {
        // The Hub source is returned as held in the values, not copied, so setting the account
        // changes that object. A missing account leaves any account it already had.
        const auto hubSource = firstSource(firstCalendar(values, QStringLiteral("hub.calendar_list") + s));
        if (!hubSource) return nullptr;
        const auto account = values.value(QStringLiteral("brelvo.account") + s).value<std::shared_ptr<Account>>();
        if (account) hubSource->setAccount(account);
        return hubSource;
    }
    if (type == QStringLiteral("thirtyboxes"))
        return values.value(QStringLiteral("thirtyboxes.calendar") + s).value<std::shared_ptr<SyncSource>>();
    if (type == QStringLiteral("appleical"))
        return firstSource(firstCalendar(values, QStringLiteral("appleical.calendar_list") + s));
    if (type == QStringLiteral("ical")) {
        QString address = values.value(QStringLiteral("ical.source") + s).toString();
        if (address.isEmpty()) return nullptr;
        const QUrl url(address);
        // A local file is named by its file name without the last extension ("work.ics" gives
        // "work"); any other address is named by its host. An empty result falls back to the whole
        // address.
        const QString name = url.isLocalFile() ? QFileInfo(url.toLocalFile()).completeBaseName() : url.host();
        auto source = std::make_shared<SyncSource>(name.isEmpty() ? address : name, address);
        source->setCalendarType(CalendarType::ICAL);
        // iCal sources are read-only imports, whatever the address.
        source->setAccessLevel(AccessLevel::READ);
        source->setSyncType(SyncType::IMPORT);
        return source;
    }
    return nullptr;
}

// The order for each stored connector: record the analytics point (skipped when empty), save
// through BCalendar, remember it in calendarList_, and make it finalizedCalendar.
void CalendarWizard::store(const std::shared_ptr<BrCalendar>& calendar, const QString& trackingPoint) {
    track(trackingPoint);
    BCalendar::getInstance().saveCalendar(calendar);
    calendarList_.append(calendar);
    finalizedCalendar = calendar;
}

void CalendarWizard::saveCalendars() {
    // Both the "SAVE_AND_SYNC" command and Finish call this; the flag, reset by startUse, makes
    // the second call do nothing.
    if (calendarsSaved_) return;
    const QString kind = values_.value(QStringLiteral("nav.calendar_type")).toString();
    // A missing source throws out of saveCalendars before calendarsSaved_ is set, so nothing is
    // stored and a later call tries again.
    const auto required = [this](const QString& type, int index) {
        auto source = createMultiSyncCalendarSource(type, values_, index);
        if (!source) throw std::runtime_error("No " + type.toStdString() + " source was chosen");
        return source;
    };
    // The fixed Google kinds build the connector here. The local side comes from bare keys (index
    // 0), and the Google side is a copy of the first source of the first chosen Google calendar,
    // so the stored connector does not share that source object.
    if (kind == QStringLiteral("outlook_google") || kind == QStringLiteral("appleical_google")) {
        auto calendar = std::make_shared<BrCalendar>();
        calendar->getSyncSources().append(required(kind == QStringLiteral("outlook_google") ? QStringLiteral("outlook") : QStringLiteral("appleical"), 0));
        const auto google = firstSource(firstCalendar(values_, QStringLiteral("google.calendar_list")));
        if (!google) throw std::runtime_error("No Google calendar was chosen");
        calendar->getSyncSources().append(std::make_shared<SyncSource>(*google));
        calendar->setName(values_.value(QStringLiteral("calendar.name")).toString());
        calendar->setEnabled(true);
        store(calendar, trackingPointOf(kind));
    } else if (kind == QStringLiteral("outlook_thirtyboxes") || kind == QStringLiteral("appleical_thirtyboxes") ||
               kind == QStringLiteral("hub_outlook") || kind == QStringLiteral("hub_appleical")) {
        // For the 30Boxes kinds, the 30Boxes account is saved before the connector; a null account
        // is skipped.
        if (kind.endsWith(QStringLiteral("thirtyboxes")))
            storeAccount(values_.value(QStringLiteral("thirtyboxes.account")).value<std::shared_ptr<Account>>());
        // These kinds store the connector that the summary page built and handed back under
        // "calendar".
        const auto calendar = values_.value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>();
        if (!calendar) throw std::runtime_error("No summary connector to store");
        store(calendar, trackingPointOf(kind));
    } else if (kind == QStringLiteral("multisync")) {
        auto calendar = std::make_shared<BrCalendar>();
        // Side types come from the suffixed keys the select pages set; an empty or unknown type
        // yields no source and throws.
        const auto first = required(values_.value(QStringLiteral("calendar.multisync.type.1")).toString(), 1);
        const auto second = required(values_.value(QStringLiteral("calendar.multisync.type.2")).toString(), 2);
        // The accounts of 30Boxes sources are saved first, side one before side two.
        for (const auto& source : {first, second})
            if (source->getCalendarType() == CalendarType::THIRTY_BOXES) storeAccount(source->getAccount());
        calendar->setName(values_.value(QStringLiteral("calendar.name")).toString());
        calendar->setEnabled(true);
        // Each source is linked back to the new connector; for a Google source this replaces the
        // Google calendar set in createMultiSyncCalendarSource.
        for (const auto& source : {first, second}) {
            calendar->getSyncSources().append(source);
            source->setCalendar(calendar);
        }
        store(calendar, trackingPointOf(kind));
    }
    // Also reached for a kind matching no branch, which stores nothing but still counts as saved.
    calendarsSaved_ = true;
}

void CalendarWizard::wizardComplete() {
    // Does nothing here when "SAVE_AND_SYNC" already stored the connector during this use.
    saveCalendars();
    auto& bus = BrelvoEventHandler::getInstance();
    if (values_.value(QStringLiteral("user.add_source")).toBool()) {
        // The next wizard opens once this one has closed, on the GUI thread.
        QTimer::singleShot(0, this, [this] {
            track(QStringLiteral("ADD_SOURCE_BYNEWCALWIZARD"));
            BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::ADD_TO_SYNC_CALENDAR);
        });
    }
    // Runs only after saving, and acts only for the Hub kinds.
    openHubPermissions(values_);
    // When chosen, SYNCHRONIZE is fired before CAL_WIZARD_COMPLETE.
    if (values_.value(QStringLiteral("user.sync_now")).toBool()) bus.fireEvent(std::any(this), UIEventType::SYNCHRONIZE);
    bus.fireEvent(std::any(this), UIEventType::CAL_WIZARD_COMPLETE);
}

bool CalendarWizard::openHubPermissions(const WizardValues& values) {
    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    QString listKey;
    // The Hub kinds take their calendar from the local side's list (bare keys); any other kind
    // opens nothing.
    if (kind == QStringLiteral("hub_outlook")) listKey = QStringLiteral("outlook.calendar_list");
    else if (kind == QStringLiteral("hub_appleical")) listKey = QStringLiteral("appleical.calendar_list");
    else return false;
    const auto account = values.value(QStringLiteral("brelvo.account")).value<std::shared_ptr<Account>>();
    const auto calendar = firstCalendar(values, listKey);
    // Without a Hub account or a chosen calendar, there are no credentials or sources to open.
    if (!account || !calendar) return false;
    for (const auto& source : calendar->getSyncSources(CalendarType::HUB)) {
        // Only a shared Hub source has a permissions page to open; the first one found is opened
        // and the loop stops.
        if (!source->isShared()) continue;
        // The launcher logs and opens nothing when the Hub cannot be reached.
        BrelvoHubLauncher::launchHub(account->getLogin(), account->getPassword(), source->getSource());
        return true;
    }
    return false;
}

} // namespace brelvo
