#include "ui/core/wizards/common/CreateHubCalPage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/source/hub/HubService.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvMessageLabel.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/WorkerWait.h"
#include "core/util/StringUtils.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CreateHubCalPage");

const QColor ERROR_COLOUR(Qt::red);
const QColor PROGRESS_COLOUR(Qt::darkBlue);

} // namespace

CreateHubCalPage::CreateHubCalPage(int index, QWidget* parent) : RvWizardPanel(parent) {
    setIndex(index);
    setIsLastPage(false);
    const QFont textFont = RvFont(RvFont::Point11).font();
    titleLbl_ = new QLabel(text("wizard.calendar.hub.create.title"), this);
    titleLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.hub.create.explain").toHtmlEscaped(), this);
    explainLbl_->setFont(textFont);
    explainLbl_->setWordWrap(true);
    nameTxtFld_ = new RvTextField(this);
    nameTxtFld_->setCharLimit(255);
    descriptionTxtArea_ = new RvTextArea(3, 0, this);
    descriptionTxtArea_->setCharLimit(1000);
    descriptionTxtArea_->setLineWrap(true);
    descriptionTxtArea_->setWrapStyleWord(true);
    nameTxtFld_->setFont(textFont);
    descriptionTxtArea_->setFont(textFont);
    connect(nameTxtFld_, &QLineEdit::textChanged, this, [this] { nameEdited(); });
    connect(descriptionTxtArea_, &QPlainTextEdit::textChanged, this, [this] { nameEdited(); });

    errorLbl_ = new RvLabel(this);
    QFont bold = textFont;
    bold.setBold(true);
    errorLbl_->setFont(bold);
    const QIcon idle = IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon();
    errorLbl_->setIcon(idle);
    messages_ = std::make_unique<RvMessageLabel>(errorLbl_);
    messages_->addMessage(ERROR, text("wizard.calendar.hub.create.error"), idle, ERROR_COLOUR);
    messages_->addMessage(LOADING, text("wizard.calendar.hub.create.creating"), IconFactory(IconFactory::LOADING_ICON).getIcon(), PROGRESS_COLOUR);
    messages_->addMessage(CLEAR, QString(), idle, std::nullopt);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explainLbl_);
    layout->addSpacing(VGAP);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2 * HGAP);
    grid->setVerticalSpacing(VGAP);
    auto* nameLbl = new QLabel(text("wizard.calendar.hub.create.calendar_name"), this);
    auto* descriptionLbl = new QLabel(text("wizard.calendar.hub.create.description"), this);
    nameLbl->setFont(textFont);
    descriptionLbl->setFont(textFont);
    grid->addWidget(nameLbl, 0, 0, Qt::AlignTop);
    grid->addWidget(nameTxtFld_, 0, 1);
    grid->addWidget(descriptionLbl, 1, 0, Qt::AlignTop);
    grid->addWidget(descriptionTxtArea_, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(errorLbl_);
}

CreateHubCalPage::~CreateHubCalPage() {
    if (thread_) thread_->disconnect(this);
}

QLabel* CreateHubCalPage::statusLabel() const { return errorLbl_; }

void CreateHubCalPage::enableFields(bool enabled) {
    nameTxtFld_->setEnabled(enabled);
    descriptionTxtArea_->setEnabled(enabled);
}

void CreateHubCalPage::nameEdited() {
    if (!StringUtils::trim(nameTxtFld_->text()).isEmpty()) firePageValidEvent();
    else firePageInvalidEvent();
}

void CreateHubCalPage::setValues(const WizardValues& values) {
    const QString account = QStringLiteral("brelvo.account") + getIndexString();
    if (values.contains(account)) userAccount_ = values.value(account).value<std::shared_ptr<Account>>();
    nameTxtFld_->clear();
    descriptionTxtArea_->clear();
    enableFields(true);
    messages_->setMessage(CLEAR);
    isSuccessful_ = false;
    newHubCal_.reset();
    QPointer<RvTextField> name(nameTxtFld_);
    QMetaObject::invokeMethod(this, [name] {
        if (name) name->setFocus();
    }, Qt::QueuedConnection);
    firePageInvalidEvent();
}

bool CreateHubCalPage::isPageValid() { return !nameTxtFld_->text().isEmpty() && newHubCal_; }

WizardValues CreateHubCalPage::getValues() {
    if (!isSuccessful_) {
        messages_->setMessage(LOADING);
        startCreation();
    }
    // No calendar yet: an empty list, and the wizard stays on the page.
    return {{QStringLiteral("hub.calendar_list") + getIndexString(),
             QVariant::fromValue(newHubCal_ ? WizardCalendarList{newHubCal_} : WizardCalendarList())}};
}

WizardValues CreateHubCalPage::getValues(int n) {
    if (n > 0) return getValues();
    return {{QStringLiteral("hub.calendar_list") + getIndexString(), QString()}};
}

void CreateHubCalPage::startCreation() {
    // One creation at a time: a second Next while the Hub works would create a second calendar.
    if (thread_) return;
    firePageInvalidEvent();
    enableFields(false);
    auto source = std::make_shared<SyncSource>();
    source->setName(nameTxtFld_->text());
    source->setDescription(descriptionTxtArea_->toPlainText());
    source->setAccount(userAccount_);
    source->setCalendarType(CalendarType::HUB);
    source->setAccessLevel(AccessLevel::OWNER);
    const std::shared_ptr<Account> account = userAccount_;
    auto failure = std::make_shared<QString>();
    QThread* thread = QThread::create([source, account, failure] {
        try {
            HubService(HubService::HOST(), account).shareNewCalendar(source);
        } catch (const std::exception& e) {
            *failure = QString::fromUtf8(e.what());
            if (failure->isEmpty()) *failure = QStringLiteral("failure");
        }
    });
    connect(thread, &QThread::finished, this, [this, source, failure] {
        thread_.clear();
        if (!failure->isEmpty()) {
            messages_->setMessage(ERROR);
            LOG4CXX_DEBUG(logger, "The Hub calendar could not be created: " << failure->toStdString());
            // Next may be pressed again to retry.
            firePageValidEvent();
            enableFields(true);
            return;
        }
        auto calendar = std::make_shared<BrCalendar>();
        calendar->setName(source->getName());
        calendar->getSyncSources().append(source);
        newHubCal_ = calendar;
        isSuccessful_ = true;
        messages_->setMessage(CLEAR);
        enableFields(true);
        fireNextPage();
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread_ = thread;
    thread->start();
}

bool CreateHubCalPage::waitForCreationForTesting(int timeoutMs) {
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
