/*
 * Checks a 30Boxes authentication string and turns it into an account and a calendar source. The
 * user opens the token page with the Generate button and pastes the string. Typing only tracks
 * whether the field is empty. Next calls getValues with n > 0, which starts a check on a worker
 * unless the string already passed one. The worker fetches the account, replaces it with a stored
 * equal one, builds the calendar source and looks for it among stored sources. applyCheck runs
 * only for the newest check of a living page, and on success calls fireNextPage itself. A backward
 * step blanks this side's keys and drops a running check.
 */
#include "ui/core/wizards/common/ThirtyBoxesPage.h"

#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/boxes/ThirtyBoxesService.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "core/util/StringUtils.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ThirtyBoxesPage");

const QColor ERROR_COLOUR(Qt::red);
const QColor PROGRESS_COLOUR(Qt::darkBlue);

} // namespace

// What one check found, handed from the checking thread to the page.
struct ThirtyBoxesPage::Checked {
    int generation = 0;
    // Set only when an exception was thrown; a null account or source with failed false means the
    // service found nothing.
    bool failed = false;
    std::shared_ptr<Account> account;
    std::shared_ptr<SyncSource> source;
    // True when a stored source equals the found one.
    bool exists = false;
};

QString ThirtyBoxesPage::AUTH_URL() { return ThirtyBoxesService::getThirtyBoxesTokenURL(); }

ThirtyBoxesPage::ThirtyBoxesPage(int index, QWidget* parent) : RvWizardPanel(parent) {
    setIndex(index);
    init();
    drawGui();
}

ThirtyBoxesPage::~ThirtyBoxesPage() {
    // A check still running delivers to nobody.
    ++checkGeneration_;
}

void ThirtyBoxesPage::init() {
    titleLbl_ = new QLabel(text("wizard.calendar.thirtyboxes.title"), this);
    titleLbl_->setFont(RvFont(RvFont::H2).font());
    explanationLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.thirtyboxes.explain"), this);
    explanationLbl_->setWordWrap(true);
    generateLbl_ = new QLabel(text("wizard.calendar.thirtyboxes.generate.explain"), this);
    generateLbl_->setTextFormat(Qt::PlainText);
    generateLbl_->setWordWrap(true);
    generateBtn_ = new QPushButton(text("wizard.calendar.thirtyboxes.generate"), this);
    // Opens the token page in the browser; the lambda captures nothing from the page.
    connect(generateBtn_, &QPushButton::clicked, this, [] {
        ActionEvent event;
        event.actionCommand = QStringLiteral("GENERATE");
        URLActionListener(AUTH_URL()).actionPerformed(event);
    });
    authenticationLbl_ = new QLabel(text("wizard.calendar.thirtyboxes.generate.string"), this);
    authenticationLbl_->setTextFormat(Qt::PlainText);
    authenticationFld_ = new RvTextField(this);
    // Key releases and edits both run keyReleased, so pasting as well as typing updates the page.
    authenticationFld_->installEventFilter(this);
    connect(authenticationFld_, &QLineEdit::textEdited, this, [this] { keyReleased(); });
    errorLbl_ = createStatusLabel();
}

void ThirtyBoxesPage::drawGui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explanationLbl_);
    layout->addSpacing(3 * VGAP);
    layout->addWidget(generateLbl_);
    auto* button = new QHBoxLayout;
    button->addWidget(generateBtn_);
    button->addStretch(1);
    layout->addLayout(button);
    auto* field = new QHBoxLayout;
    field->setSpacing(HGAP);
    field->addWidget(authenticationLbl_);
    field->addWidget(authenticationFld_, 1);
    layout->addLayout(field);
    layout->addStretch(1);
    layout->addWidget(errorLbl_);
}

// Both the emptiness test and the token sent to the service use the trimmed text.
QString ThirtyBoxesPage::trimmedText() const { return StringUtils::trim(authenticationFld_->text()); }

// Busy shows the loading icon in the progress colour; otherwise the idle icon and the error
// colour, even for an empty message.
void ThirtyBoxesPage::showStatus(const QString& message, bool busy) {
    errorLbl_->setText(message);
    errorLbl_->setIcon(IconFactory(busy ? IconFactory::LOADING_ICON : IconFactory::LOADING_IDLE_ICON).getIcon());
    ContentPanel::setTextColour(errorLbl_, busy ? PROGRESS_COLOUR : ERROR_COLOUR);
}

void ThirtyBoxesPage::setValues(const WizardValues& values) {
    // Each use must pass a fresh check before the page can be valid.
    validAuthString_ = false;
    showStatus(QString(), false);
    authenticationFld_->clear();
    // Focus is set from the event loop, after the calls that are still pending are processed.
    QTimer::singleShot(0, authenticationFld_, [field = authenticationFld_] { field->setFocus(); });
    // The first side's calendar, for the second side only: on the first side the key
    // holds this page's own earlier choice, and a later use of the wizard starts clean.
    const auto first = values.value(QStringLiteral("thirtyboxes.calendar.1")).value<std::shared_ptr<SyncSource>>();
    // Only index 1 drops the value; any other index, 0 included, keeps whatever the key holds.
    firstTbSource_ = getIndex() == 1 ? nullptr : first;
    keyReleased();
}

// Tracks emptiness only, so a non-empty string enables Next while isPageValid still needs a passed
// check.
void ThirtyBoxesPage::keyReleased() {
    if (trimmedText().isEmpty()) firePageInvalidEvent();
    else firePageValidEvent();
}

bool ThirtyBoxesPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == authenticationFld_ && event->type() == QEvent::KeyRelease) keyReleased();
    // The event is passed on, never consumed.
    return RvWizardPanel::eventFilter(watched, event);
}

bool ThirtyBoxesPage::isPageValid() { return !trimmedText().isEmpty() && validAuthString_; }

WizardValues ThirtyBoxesPage::getValues() {
    const QString s = getIndexString();
    return {{QStringLiteral("thirtyboxes.account") + s, QVariant::fromValue(tbAccount_)},
            {QStringLiteral("thirtyboxes.calendar") + s, QVariant::fromValue(tbSource_)}};
}

WizardValues ThirtyBoxesPage::getValues(int n) {
    if (n > 0) {
        // A checked string hands on what its check found; otherwise Next starts a check,
        // which moves the wizard on by itself when it succeeds.
        if (!validAuthString_) {
            firePageInvalidEvent();
            // Until the check is delivered, the values returned below are whatever tbAccount_ and
            // tbSource_ hold, possibly null.
            startCheck();
        }
        return getValues();
    }
    // A backward step makes a running check stale.
    if (authThread_) ++checkGeneration_;
    const QString s = getIndexString();
    return {{QStringLiteral("thirtyboxes.account") + s, QString()}, {QStringLiteral("thirtyboxes.calendar") + s, QString()}};
}

void ThirtyBoxesPage::startCheck() {
    showStatus(text("wizard.calendar.thirtyboxes.error.validating"), true);
    auto checked = std::make_shared<Checked>();
    checked->generation = ++checkGeneration_;
    // The token is copied, so edits made during the check do not change what is checked.
    const QString token = trimmedText();
    UICalendarMgr* calendars = &calendarManager();
    QPointer<ThirtyBoxesPage> self(this);
    authThread_ = startWorker([checked, token, calendars] {
        try {
            auto account = ThirtyBoxesService::getThirtyBoxesAccount(token);
            // No account leaves account and source null, which applyCheck shows as an invalid
            // string.
            if (!account) return;
            // An account stored already is used as it is, with its key.
            for (const Account& stored : ManagerFactory::getUIContactMgr().loadAccounts())
                if (stored.equals(*account)) account = std::make_shared<Account>(stored);
            checked->account = account;
            auto source = std::make_shared<SyncSource>();
            source->setCalendarType(CalendarType::THIRTY_BOXES);
            source->setAccessLevel(AccessLevel::OWNER);
            checked->source = ThirtyBoxesService(account).zovadivCalendar(source);
            // A null source also ends the check, without any lookup of stored sources.
            if (!checked->source) return;
            const auto storedSources = calendars->loadSources();
            checked->exists = std::any_of(storedSources.cbegin(), storedSources.cend(),
                                          [&checked](const auto& s) { return s->equals(*checked->source); });
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "The 30Boxes authentication string could not be checked: " << e.what());
            checked->failed = true;
        }
    }, [self, checked] {
        // Delivered only if the page still exists and no newer check or backward step has bumped
        // the counter.
        if (self && checked->generation == self->checkGeneration_) self->applyCheck(*checked);
    });
}

void ThirtyBoxesPage::applyCheck(const Checked& checked) {
    // Kept even when the check fails, so getValues hands on what this last check found.
    tbAccount_ = checked.account;
    tbSource_ = checked.source;
    if (checked.failed || !tbAccount_ || !tbSource_) {
        validAuthString_ = false;
        showStatus(text("wizard.calendar.thirtyboxes.error.invalid"), false);
        firePageInvalidEvent();
        return;
    }
    // The string is rejected when the calendar is stored already or equals the first side's
    // calendar; the page was marked invalid when the check started.
    if (checked.exists || (firstTbSource_ && tbSource_->compareTo(*firstTbSource_) == 0)) {
        validAuthString_ = false;
        showStatus(text("wizard.calendar.thirtyboxes.error.cal_exists"), false);
        return;
    }
    validAuthString_ = true;
    showStatus(QString(), false);
    // Success moves the wizard on without a second press of Next.
    fireNextPage();
}

bool ThirtyBoxesPage::waitForCheckForTesting(int timeoutMs) {
    return WorkerWait::untilFinished(authThread_, timeoutMs);
}

} // namespace brelvo
