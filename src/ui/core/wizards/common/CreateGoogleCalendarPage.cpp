#include "ui/core/wizards/common/CreateGoogleCalendarPage.h"

#include "core/exception/AuthenticationException.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/google/CalendarService.h"
#include "core/source/google/GoogleTransformation.h"
#include "core/util/CalendarColor.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/UICalendarMgr.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CreateGoogleCalendarPage");

const QColor ALERT_COLOUR(Qt::red);

} // namespace

struct CreateGoogleCalendarPage::Outcome {
    bool failed = false;
    QString log;
    std::shared_ptr<BrCalendar> calendar;
};

CreateGoogleCalendarPage::CreateGoogleCalendarPage(int index, QWidget* parent) : RvWizardPanel(parent) {
    setIndex(index);
    setIsLastPage(false);
    const QFont textFont = RvFont(RvFont::Point11).font();
    titleLbl_ = new QLabel(text("wizard.calendar.create.title"), this);
    titleLbl_->setFont(RvFont(RvFont::H2).font());
    noteLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.create.note.explain").toHtmlEscaped(), this);
    noteLbl_->setFont(textFont);
    noteLbl_->setWordWrap(true);

    nameTxtFld_ = new RvTextField(this);
    nameTxtFld_->setCharLimit(255);
    descriptionTxtArea_ = new RvTextArea(3, 0, this);
    descriptionTxtArea_->setCharLimit(1000);
    descriptionTxtArea_->setLineWrap(true);
    descriptionTxtArea_->setWrapStyleWord(true);
    locationTxtFld_ = new RvTextField(this);
    locationTxtFld_->setCharLimit(1000);
    for (QWidget* field : {static_cast<QWidget*>(nameTxtFld_), static_cast<QWidget*>(descriptionTxtArea_), static_cast<QWidget*>(locationTxtFld_)})
        field->setFont(textFont);
    // Only the name decides; typing in any of the three fields checks it again.
    connect(nameTxtFld_, &QLineEdit::textChanged, this, [this] { nameEdited(); });
    connect(descriptionTxtArea_, &QPlainTextEdit::textChanged, this, [this] { nameEdited(); });
    connect(locationTxtFld_, &QLineEdit::textEdited, this, [this] { nameEdited(); });

    errorLbl_ = new RvLabel(this);
    QFont bold = textFont;
    bold.setBold(true);
    errorLbl_->setFont(bold);
    const QIcon idle = IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon();
    errorLbl_->setIcon(idle);
    messages_ = std::make_unique<RvMessageLabel>(errorLbl_);
    messages_->addMessage(ERROR, text("wizard.calendar.create.error.explain"), idle, ALERT_COLOUR);
    messages_->addMessage(LOADING, text("wizard.calendar.create.wait.explain"), IconFactory(IconFactory::LOADING_ICON).getIcon(),
                          QApplication::palette().color(QPalette::WindowText));
    messages_->addMessage(CLEAR, QString(), idle, std::nullopt);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(noteLbl_);
    layout->addSpacing(VGAP);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2 * HGAP);
    grid->setVerticalSpacing(VGAP);
    const char* captions[] = {"wizard.calendar.create.calendar_name", "wizard.calendar.create.description", "wizard.calendar.create.location"};
    QWidget* fields[] = {nameTxtFld_, descriptionTxtArea_, locationTxtFld_};
    for (int row = 0; row < 3; ++row) {
        auto* caption = new QLabel(text(captions[row]), this);
        caption->setFont(textFont);
        grid->addWidget(caption, row, 0, Qt::AlignTop);
        grid->addWidget(fields[row], row, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(errorLbl_);
}

CreateGoogleCalendarPage::~CreateGoogleCalendarPage() {
    if (thread_) thread_->disconnect(this);
}

QLabel* CreateGoogleCalendarPage::statusLabel() const { return errorLbl_; }

QString CreateGoogleCalendarPage::key(const char* base) const { return QString::fromLatin1(base) + getIndexString(); }

void CreateGoogleCalendarPage::enablePage(bool enabled) {
    nameTxtFld_->setEnabled(enabled);
    descriptionTxtArea_->setEnabled(enabled);
    locationTxtFld_->setEnabled(enabled);
}

void CreateGoogleCalendarPage::nameEdited() {
    if (!StringUtils::trim(nameTxtFld_->text()).isEmpty()) firePageValidEvent();
    else firePageInvalidEvent();
}

void CreateGoogleCalendarPage::setValues(const WizardValues& values) {
    if (values.contains(key("nav.outlook.in_sync")) || values.contains(key("nav.appleical.in_sync")) ||
        values.contains(key("calendar.multisync.type")) || getProductVersion() == QStringLiteral("ZOVADIV"))
        isInSyncCalendar_ = true;
    if (const auto account = values.value(key("google.account")).value<std::shared_ptr<Account>>()) account_ = account;
    nameTxtFld_->clear();
    descriptionTxtArea_->clear();
    locationTxtFld_->clear();
    enablePage(true);
    messages_->setMessage(CLEAR);
    errorCreateGoogleCalendar_ = false;
    isSucessful_ = false;
    hasNewCalendar_ = false;
    QPointer<RvTextField> name(nameTxtFld_);
    QMetaObject::invokeMethod(this, [name] {
        if (name) name->setFocus();
    }, Qt::QueuedConnection);
    firePageInvalidEvent();
}

bool CreateGoogleCalendarPage::isPageValid() {
    return !nameTxtFld_->text().isEmpty() && !errorCreateGoogleCalendar_ && hasNewCalendar_;
}

WizardValues CreateGoogleCalendarPage::getValues() {
    if (!isSucessful_) {
        messages_->setMessage(LOADING);
        createNewGoogleCalendar();
    }
    WizardValues values{{key("layout.google_type"), isInSyncCalendar_ ? QStringLiteral("created_for_sync") : QStringLiteral("create")}};
    if (calendarList_ && !errorCreateGoogleCalendar_) {
        values.insert(key("google.create_cal.name"), nameTxtFld_->text());
        values.insert(key("google.calendar_list"), QVariant::fromValue(*calendarList_));
        if (!calendarList_->isEmpty()) calendarList_->first()->setColor(color(CalendarColor::RED));
    }
    return values;
}

WizardValues CreateGoogleCalendarPage::getValues(int n) {
    if (n > 0) return getValues();
    return {{key("layout.google_type"), QString()}, {key("google.create_cal.name"), QString()}, {key("google.calendar_list"), QString()}};
}

void CreateGoogleCalendarPage::createNewGoogleCalendar() {
    // One creation at a time: a second Next while Google works would create a second calendar.
    if (thread_) return;
    // A new try starts clean: a calendar Google creates now is not reported as failed.
    errorCreateGoogleCalendar_ = false;
    firePageInvalidEvent();
    enablePage(false);
    const QString name = nameTxtFld_->text();
    const QString description = descriptionTxtArea_->toPlainText();
    const QString location = locationTxtFld_->text();
    const Account account = account_ ? *account_ : Account();
    const std::shared_ptr<Account> shared = account_;
    auto outcome = std::make_shared<Outcome>();
    UICalendarMgr* manager = &calendarManager();
    QThread* thread = QThread::create([manager, name, description, location, account, shared, outcome] {
        try {
            const WizardCalendarList before = manager->loadGoogleCalendars(account, true).value_or(WizardCalendarList());
            CalendarService service(QString::fromLatin1(APPLICATION_NAME));
            try {
                service.setUserCredentials(account.getLogin(), account.getPassword());
            } catch (const AuthenticationException& e) {
                outcome->failed = true;
                outcome->log = QStringLiteral("Create CalendarService and authenticate using ClientLogin Error!");
                return;
            }
            CalendarEntry entry;
            entry.title = name;
            entry.summary = description;
            entry.location = location;
            const QString feed = GoogleTransformation::feedsBase() + account.getLogin() + QLatin1String(OWNCALENDARS_FEED_URL_SUFFIX);
            service.insert(feed, entry);
            WizardCalendarList after = manager->loadGoogleCalendars(account, true).value_or(WizardCalendarList());
            for (const auto& old : before) {
                for (qsizetype i = 0; i < after.size(); ++i) {
                    if (!after[i]->equals(*old)) continue;
                    after.removeAt(i);
                    break;
                }
            }
            if (after.isEmpty() || after.first()->getSyncSources().isEmpty())
                throw std::runtime_error("The new calendar is not in the account's calendar list");
            after.first()->getSyncSources().first()->setAccount(shared);
            outcome->calendar = after.first();
        } catch (const std::exception& e) {
            outcome->failed = true;
            outcome->log += QStringLiteral("\n") + QString::fromUtf8(e.what());
        }
    });
    connect(thread, &QThread::finished, this, [this, outcome] {
        thread_.clear();
        creationDone(*outcome);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread_ = thread;
    thread->start();
}

void CreateGoogleCalendarPage::creationDone(const Outcome& outcome) {
    if (outcome.failed) {
        errorCreateGoogleCalendar_ = true;
        messages_->setMessage(ERROR);
        LOG4CXX_DEBUG(logger, outcome.log.toStdString());
        update();
    } else {
        calendarList_ = WizardCalendarList{outcome.calendar};
        hasNewCalendar_ = true;
        isSucessful_ = true;
        messages_->setMessage(CLEAR);
    }
    enablePage(true);
    if (isSucessful_) fireNextPage();
}

bool CreateGoogleCalendarPage::waitForCreationForTesting(int timeoutMs) {
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
