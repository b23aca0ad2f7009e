/*
 * Implements the shared side of a wizard page: listener registration, event firing, key lookup,
 * connector ordering, account storing, background work and the widget builders that concrete pages
 * use. Listeners sit in a mutex-guarded vector, so pages may add, remove and fire from any thread,
 * and each event reaches the listeners on the firing thread. The tick helpers share a caller-owned
 * `filling` flag: tickAll sets it so that the handler installed by allowOneTick ignores its own
 * bulk changes.
 */
#include "ui/core/wizards/RvWizardPanel.h"

#include "core/business/BConfiguration.h"
#include "core/model/ProductVersion.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/SystemProperties.h"
#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <algorithm>

namespace brelvo {

bool RvWizardPanel::IS_HUB_PLUGIN() {
    // Reads the property on every call; nothing is cached.
    return SystemProperties::get(QStringLiteral("brelvo.product")) == QStringLiteral("Brelvo Hub Plugin");
}

RvWizardPanel::RvWizardPanel(QWidget* parent) : QWidget(parent) {
    ContentPanel::apply(this);
    // The version text is fixed once, at construction, and is not refreshed by later configuration
    // changes unless setProductVersion is called again.
    setProductVersion();
}

RvWizardPanel::~RvWizardPanel() = default;

void RvWizardPanel::addPageListener(RvWizardPageListener* listener) {
    std::lock_guard lock(listenerMutex_);
    listenerList_.push_back(listener);
}

void RvWizardPanel::removePageListener(RvWizardPageListener* listener) {
    std::lock_guard lock(listenerMutex_);
    listenerList_.erase(std::remove(listenerList_.begin(), listenerList_.end(), listener), listenerList_.end());
}

QString RvWizardPanel::getIndexString() const {
    // Index 2 gives ".2", so a key "calendar.name" written by that page becomes "calendar.name.2".
    return index_ == 0 ? QString() : QStringLiteral(".") + QString::number(index_);
}

void RvWizardPanel::setProductVersion() {
    const auto variant = BConfiguration::getProductVersion();
    // An absent product version gets the same "Unsupported" text as an unknown one.
    if (!variant) {
        productVersion_ = QStringLiteral("Unsupported");
        return;
    }
    switch (*variant) {
    case ProductVersion::CALENDAR: productVersion_ = QStringLiteral("CALENDAR"); break;
    case ProductVersion::ZOVADIV: productVersion_ = QStringLiteral("ZOVADIV"); break;
    case ProductVersion::HUB: productVersion_ = QStringLiteral("HUB"); break;
    default: productVersion_ = QStringLiteral("Unsupported"); break;
    }
}

WizardValues RvWizardPanel::getValues(int) {
    // The default ignores the direction, so Next merges and Back removes the same keys.
    return getValues();
}

QVariant RvWizardPanel::getLatest(const WizardValues& values, const QString& prefix) {
    QVariant result;
    bool taken = false;
    qint64 best = -1;
    // QVariantMap iterates in key order. With prefix "conn" and keys "conn"=A, "conn1"=B,
    // "conn3"=C, A is taken first, then B (1 > -1), then C (3 > 1), so C is returned; with no
    // matching key the result is an invalid QVariant.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!it.key().startsWith(prefix)) continue;
        if (it.key() == prefix) {
            if (!taken) {
                result = it.value();
                taken = true;
            }
            continue;
        }
        bool ok = false;
        // A suffix that is not a whole number, such as "conn.x", fails the conversion and is
        // skipped; a negative one such as "conn-2" never beats the starting -1.
        const qint64 number = it.key().mid(prefix.size()).toLongLong(&ok);
        if (ok && number > best) {
            best = number;
            result = it.value();
            taken = true;
        }
    }
    return result;
}

int RvWizardPanel::SourceComparator::compare(const BrCalendar& a, const BrCalendar& b) {
    const auto nameOf = [](const BrCalendar& c) {
        return c.getSyncSources().isEmpty() ? QString() : c.getSyncSources().first()->getName();
    };
    const QString an = nameOf(a);
    const QString bn = nameOf(b);
    // Names "beta", "" and "Alpha" sort as "Alpha", "beta", "": an empty name counts as larger
    // than any other.
    if (an.isEmpty() && bn.isEmpty()) return 0;
    if (an.isEmpty()) return 1;
    if (bn.isEmpty()) return -1;
    return an.compare(bn, Qt::CaseInsensitive);
}

void RvWizardPanel::firePageEvent(const QString& command) {
    // The list is copied under the lock and the listeners are called without it, so a listener may
    // add or remove listeners, or fire again, while an event is delivered.
    std::vector<RvWizardPageListener*> listeners;
    {
        std::lock_guard lock(listenerMutex_);
        listeners = listenerList_;
    }
    const RvWizardPageEvent event(this, command);
    for (auto* listener : listeners) listener->pageEventOccurred(event);
}

void RvWizardPanel::fireDisableEvent() { firePageEvent(QString::fromLatin1(RvWizardPageEvent::DISABLE_BUTTONS)); }
void RvWizardPanel::fireNextPage() { firePageEvent(QString::fromLatin1(RvWizardPageEvent::NEXT_PAGE)); }
void RvWizardPanel::firePageInvalidEvent() { firePageEvent(QString::fromLatin1(RvWizardPageEvent::PAGE_INVALID)); }
void RvWizardPanel::firePageValidEvent() { firePageEvent(QString::fromLatin1(RvWizardPageEvent::PAGE_VALID)); }

UICalendarMgr& RvWizardPanel::calendarManager() {
    // The fallback is built once, on the first call that finds no registered manager, and lives to
    // program exit.
    if (auto* registered = ManagerFactory::getUICalendarMgr()) return *registered;
    static UICalendarMgr fallback;
    return fallback;
}

void RvWizardPanel::storeCheckedAccount(Account& account) {
    auto& contacts = ManagerFactory::getUIContactMgr();
    bool known = false;
    // Every stored account of the same type is compared with ==, before saving, so the statistic
    // counts only accounts not yet stored.
    for (const Account& stored : contacts.loadAccounts(account.getAccountType()))
        if (stored == account) known = true;
    if (!known) ManagerFactory::getUIAnalyticsController().trackAsynchronously(QStringLiteral("NEW_ACCOUNT_BYACCOUNTPAGE"));
    contacts.saveAccount(account);
}

QThread* RvWizardPanel::startWorker(std::function<void()> work, std::function<void()> done) {
    QThread* thread = QThread::create(std::move(work));
    // With the page as the context object, Qt runs `done` on the page's thread and drops the call
    // if the page was destroyed first.
    connect(thread, &QThread::finished, this, std::move(done));
    // The thread object is deleted through the event loop after it finishes, so a returned pointer
    // must not be used once `done` has run.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

QString RvWizardPanel::text(const char* key) {
    return BConfiguration::getLocaleString(QString::fromLatin1(key));
}

QLabel* RvWizardPanel::createTitle(const char* key) {
    auto* title = new QLabel(text(key), this);
    title->setFont(RvFont(RvFont::H2).font());
    return title;
}

QLabel* RvWizardPanel::createExplanation(const QString& text) {
    auto* explanation = new QLabel(text, this);
    explanation->setFont(RvFont(RvFont::Point11).font());
    explanation->setWordWrap(true);
    return explanation;
}

RvLabel* RvWizardPanel::createStatusLabel() {
    auto* status = new RvLabel(this);
    QFont bold = RvFont(RvFont::Point11).font();
    bold.setBold(true);
    status->setFont(bold);
    status->setIcon(IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon());
    return status;
}

QLabel* RvWizardPanel::createOfflineNote(const QString& text) {
    auto* note = new QLabel(text, this);
    QFont bold = RvFont(RvFont::Point11).font();
    bold.setBold(true);
    note->setFont(bold);
    ContentPanel::setTextColour(note, Qt::red);
    note->hide();
    return note;
}

std::pair<QLabel*, LinkLabel*> RvWizardPanel::createDuplicateInfo() {
    // The "<html>" prefix makes the label text be read as rich text.
    auto* note = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.synchronize.duplicate_info"), this);
    note->setWordWrap(true);
    auto* link = new LinkLabel(QStringLiteral("<html>") + text("wizard.calendar.synchronize.duplicate_info.link"),
                               IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true, this);
    link->setTextLeftOfImage(true);
    const QString url = URLFactory(URLFactory::EVENT_DUPLICATION).getURL();
    // The URL is captured by value, so the listener keeps it for as long as the link lives.
    link->addActionListener([url](const ActionEvent& e) { URLActionListener(url).actionPerformed(e); });
    return {note, link};
}

std::pair<QPushButton*, QPushButton*> RvWizardPanel::createSelectionButtons(int side, const std::function<void(const QString&)>& action) {
    auto* selectAll = new QPushButton(IconFactory(IconFactory::TREE_SELECT_ALL_16).getIcon(), QString(), this);
    selectAll->setToolTip(text("wizard.calendar.google.select_all.tooltip"));
    auto* clearAll = new QPushButton(IconFactory(IconFactory::TREE_DESELECT_ALL_16).getIcon(), QString(), this);
    clearAll->setToolTip(text("wizard.calendar.google.clear_selection.tooltip"));
    for (auto* b : {selectAll, clearAll}) b->setFixedSize(side, side);
    connect(selectAll, &QPushButton::clicked, this, [action] { action(QStringLiteral("SELECT_ALL_CALENDARS")); });
    connect(clearAll, &QPushButton::clicked, this, [action] { action(QStringLiteral("CLEAR_SELECTION")); });
    return {selectAll, clearAll};
}

void RvWizardPanel::allowOneTick(QListWidget* list, bool& filling, const std::function<void()>& changed) {
    // `filling` is captured by reference, so the flag must outlive the list's connection.
    connect(list, &QListWidget::itemChanged, this, [list, &filling, changed](QListWidgetItem* item) {
        if (filling) return;
        if (item->checkState() == Qt::Checked) {
            // Unticking the others fires itemChanged for each of them; the flag makes those calls
            // return at once, so `changed` runs once per user tick. Unticking an item also reaches
            // `changed`.
            filling = true;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i) != item) list->item(i)->setCheckState(Qt::Unchecked);
            filling = false;
        }
        changed();
    });
}

void RvWizardPanel::tickAll(QListWidget* list, bool& filling, bool ticked) {
    filling = true;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // Clearing unticks every item; ticking skips disabled items and leaves their current state
        // as it is.
        if (!ticked) item->setCheckState(Qt::Unchecked);
        else if (item->flags() & Qt::ItemIsEnabled) item->setCheckState(Qt::Checked);
    }
    // Because the flag was set throughout, no handler installed by allowOneTick ran `changed` for
    // these changes.
    filling = false;
}

} // namespace brelvo
