/*
 * Holds the shared behaviour of the two Hub share finish pages. setValues picks the connector from
 * the wizard values, gives its unshared sources the subclass's sync type and fills in the
 * explanation. The first getValues call before a success starts the subclass's Work on a worker
 * thread. The worker's result comes back through applyResult, which adds the new source to the
 * connector and enables Finish. generation_ ties each result to the visit and press that started
 * it, so results from older runs are dropped.
 */
#include "ui/core/wizards/share/HubFinishPage.h"

#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("HubFinishPage");

const QColor ERROR_COLOUR(Qt::red);
const QColor PROGRESS_COLOUR(Qt::darkBlue);

// Returns null when the key is absent or its list is empty.
std::shared_ptr<BrCalendar> firstOf(const WizardValues& values, const QString& key) {
    const auto list = values.value(key).value<WizardCalendarList>();
    return list.isEmpty() ? nullptr : list.first();
}
} // namespace

HubFinishPage::HubFinishPage(const Texts& texts, QWidget* parent) : RvWizardPanel(parent), texts_(texts) {
    init();
    drawGui();
}

void HubFinishPage::init() {
    // Finish stays disabled until a piece of work succeeds.
    setIsCanFinish(false);
    const QFont textFont = RvFont(RvFont::Point11).font();
    headerLbl_ = new QLabel(text(texts_.header), this);
    headerLbl_->setTextFormat(Qt::PlainText);
    headerLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = new QLabel(this);
    explainLbl_->setFont(textFont);
    explainLbl_->setWordWrap(true);
    notifyLbl_ = new RvLabel(this);
    QFont bold = textFont;
    bold.setBold(true);
    notifyLbl_->setFont(bold);
    notifyLbl_->setIcon(IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon());
}

void HubFinishPage::drawGui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(headerLbl_);
    layout->addWidget(explainLbl_);
    layout->addStretch(1);
    layout->addWidget(notifyLbl_);
}

void HubFinishPage::showStatus(const QString& message, bool busy) {
    notifyLbl_->setText(message);
    notifyLbl_->setIcon(IconFactory(busy ? IconFactory::LOADING_ICON : IconFactory::LOADING_IDLE_ICON).getIcon());
    // Busy text shows in the progress colour; any other text, failures included, shows in the
    // error colour.
    ContentPanel::setTextColour(notifyLbl_, busy ? PROGRESS_COLOUR : ERROR_COLOUR);
}

void HubFinishPage::setValues(const WizardValues& values) {
    // Each visit starts as not yet succeeded, with an empty idle status line.
    setIsCanFinish(false);
    success_ = false;
    // A piece of work still running belongs to an earlier visit.
    ++generation_;
    showStatus(QString(), false);
    userAccount_ = values.value(QStringLiteral("brelvo.account")).value<std::shared_ptr<Account>>();
    calendar_ = values.value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>();
    // An explicit "calendar" key wins even when its value is null. Otherwise the choice falls
    // through in order: a thirtyboxes source wrapped in a new connector named after it, then the
    // first Outlook calendar, then the first Google calendar.
    if (!values.contains(QStringLiteral("calendar"))) {
        if (const auto boxes = values.value(QStringLiteral("thirtyboxes.calendar")).value<std::shared_ptr<SyncSource>>()) {
            calendar_ = std::make_shared<BrCalendar>();
            calendar_->getSyncSources().append(boxes);
            calendar_->setName(boxes->getName());
        } else if (values.contains(QStringLiteral("outlook.calendar_list"))) {
            calendar_ = firstOf(values, QStringLiteral("outlook.calendar_list"));
        } else {
            calendar_ = firstOf(values, QStringLiteral("google.calendar_list"));
        }
    }
    // Subclasses read their own values only after calendar_ is settled, so they may rely on it.
    readValues(values);
    QString name;
    if (calendar_) {
        // Shared sources keep their sync type. The displayed name is the last unshared source's
        // name, and it stays empty when the connector has none or there is no connector.
        for (const auto& source : calendar_->getSyncSources()) {
            if (source->isShared()) continue;
            source->setSyncType(ownSourcesSyncType());
            name = source->getName();
        }
    }
    QString explanation = text(texts_.explain);
    // The name is HTML-escaped before it is bolded, so a name such as "A&B" shows as "A&B" rather
    // than being read as markup.
    explanation.replace(QString::fromLatin1(texts_.placeholder), QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>"));
    // The "<html>" prefix makes the label treat the text as rich text, so the <b> tags render.
    explainLbl_->setText(QStringLiteral("<html>") + explanation);
}

WizardValues HubFinishPage::getValues() {
    // Before a success each call starts the work (if it is not already running) and returns no
    // keys, so the wizard does not advance yet.
    if (success_) return {{QStringLiteral("calendar"), QVariant::fromValue(calendar_)}};
    startFinishWork();
    return {};
}

WizardValues HubFinishPage::getValues(int n) {
    if (n > 0) return getValues();
    return {};
}

void HubFinishPage::startFinishWork() {
    // A second press while a worker is running, or after a success, starts nothing.
    if (worker_ || success_) return;
    // Cancel and the page's validity are withdrawn while the work runs; applyResult restores both.
    setCanCancel(false);
    firePageInvalidEvent();
    showStatus(text(texts_.working), true);
    Work work;
    // With no connector, work stays empty and the worker throws, so the press ends on the failure
    // path.
    if (calendar_) work = prepareWork();
    // The outcome is shared by the worker, which fills it, and the completion, which reads it;
    // neither holds the page.
    auto outcome = std::make_shared<std::pair<std::shared_ptr<SyncSource>, QString>>();
    // Both setValues and each press raise generation_. A result whose number no longer matches
    // belongs to an earlier visit or press and is ignored.
    const int generation = ++generation_;
    // The QPointer lets the completion see that the page has been destroyed and do nothing.
    QPointer<HubFinishPage> self(this);
    worker_ = startWorker([work, outcome] {
        try {
            if (!work) throw std::runtime_error("the wizard named no connector");
            outcome->first = work();
            if (!outcome->first) throw std::runtime_error("no source was made");
        } catch (const std::exception& e) {
            outcome->second = QString::fromStdString(e.what());
        }
    }, [self, outcome, generation] {
        if (self && generation == self->generation_) self->applyResult(outcome->first, outcome->second);
    });
}

void HubFinishPage::applyResult(const std::shared_ptr<SyncSource>& source, const QString& failure) {
    // A failure message, a null source or a missing connector all count as failure, and the
    // failure text shows on the status line.
    if (!failure.isEmpty() || !source || !calendar_) {
        LOG4CXX_ERROR(logger, "The Hub calendar could not be added: " << failure.toStdString());
        showStatus(text(texts_.failed), false);
        success_ = false;
        // Firing invalid and then valid leaves the page valid again, so the button can be pressed
        // to retry.
        firePageInvalidEvent();
        firePageValidEvent();
        setCanCancel(true);
        return;
    }
    // The subclass finishes the source before it joins the connector, so the connector never holds
    // a half-set source.
    completeSource(*source);
    calendar_->getSyncSources().append(source);
    success_ = true;
    setIsCanFinish(true);
    setCanCancel(true);
}

bool HubFinishPage::waitForWorkForTesting(int timeoutMs) {
    // Returns the result of WorkerWait::untilFinished for worker_ and the given timeout.
    return WorkerWait::untilFinished(worker_, timeoutMs);
}

} // namespace brelvo
