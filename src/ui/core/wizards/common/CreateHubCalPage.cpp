/*
 * Creates a private Hub calendar. startCreation builds a SyncSource owned by the account from
 * setValues, and a worker hands it to HubService::shareNewCalendar. A shared string carries any
 * error back to the GUI thread. The finishing callback then either shows the error and reopens the
 * page for another try, or wraps the source in a new BrCalendar, stores it and moves the wizard
 * on. getValues starts a creation until one has succeeded and always writes the list key, which
 * stays empty until a calendar exists.
 */
#include "ui/core/wizards/common/CreateHubCalPage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/source/hub/HubService.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CreateHubCalPage");
} // namespace

CreateHubCalPage::CreateHubCalPage(int index, QWidget* parent)
    : CreateCalendarPage(index,
                         {"wizard.calendar.hub.create.title", "wizard.calendar.hub.create.explain", "wizard.calendar.hub.create.calendar_name",
                          "wizard.calendar.hub.create.description", "wizard.calendar.hub.create.error",
                          "wizard.calendar.hub.create.creating", QColor(Qt::darkBlue)},
                         parent) {}

void CreateHubCalPage::setValues(const WizardValues& values) {
    const QString account = QStringLiteral("brelvo.account") + getIndexString();
    // The account is replaced only when the key is present; otherwise the previous one is kept.
    if (values.contains(account)) userAccount_ = values.value(account).value<std::shared_ptr<Account>>();
    isSuccessful_ = false;
    // Dropping the old calendar keeps isPageValid false until a new creation succeeds.
    newHubCal_.reset();
    clearFields();
}

// The page counts as valid only with a name and a calendar already created.
bool CreateHubCalPage::isPageValid() { return !nameField()->text().isEmpty() && newHubCal_; }

WizardValues CreateHubCalPage::getValues() {
    if (!isSuccessful_) {
        showMessage(LOADING);
        startCreation();
    }
    // No calendar yet: an empty list, and the wizard stays on the page.
    return {{QStringLiteral("hub.calendar_list") + getIndexString(),
             QVariant::fromValue(newHubCal_ ? WizardCalendarList{newHubCal_} : WizardCalendarList())}};
}

WizardValues CreateHubCalPage::getValues(int n) {
    if (n > 0) return getValues();
    // n <= 0 returns the page's one key with an empty value.
    return {{QStringLiteral("hub.calendar_list") + getIndexString(), QString()}};
}

void CreateHubCalPage::startCreation() {
    // One creation at a time: a second Next while the Hub works would create a second calendar.
    if (creationRunning()) return;
    // The source is built on the GUI thread from the fields, so the worker needs nothing from the
    // widgets.
    auto source = std::make_shared<SyncSource>();
    source->setName(nameField()->text());
    source->setDescription(descriptionField()->toPlainText());
    source->setAccount(userAccount_);
    source->setCalendarType(CalendarType::HUB);
    source->setAccessLevel(AccessLevel::OWNER);
    const std::shared_ptr<Account> account = userAccount_;
    // Stays empty on success; any text marks the run as failed.
    auto failure = std::make_shared<QString>();
    runCreation([source, account, failure] {
        try {
            HubService(HubService::HOST(), account).shareNewCalendar(source);
        } catch (const std::exception& e) {
            *failure = QString::fromUtf8(e.what());
            // An exception with an empty message still has to count as a failure, so a placeholder
            // text is stored.
            if (failure->isEmpty()) *failure = QStringLiteral("failure");
        }
    }, [this, source, failure] {
        if (!failure->isEmpty()) {
            showMessage(ERROR);
            LOG4CXX_DEBUG(logger, "The Hub calendar could not be created: " << failure->toStdString());
            // Next may be pressed again to retry.
            firePageValidEvent();
            // Failure re-enables the fields; newHubCal_ stays empty and isSuccessful_ false, so
            // the next Next starts a new creation.
            enablePage(true);
            return;
        }
        auto calendar = std::make_shared<BrCalendar>();
        calendar->setName(source->getName());
        // The calendar is named after the source and carries it as its only sync source.
        calendar->getSyncSources().append(source);
        newHubCal_ = calendar;
        isSuccessful_ = true;
        showMessage(CLEAR);
        enablePage(true);
        // The wizard moves on by itself; getValues then returns the one-element list without
        // starting another creation.
        fireNextPage();
    });
}

} // namespace brelvo
