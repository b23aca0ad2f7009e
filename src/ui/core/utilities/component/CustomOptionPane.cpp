/*
 * Shows modal option boxes and returns the index of the button pressed. Each public method builds
 * an OptionBoxRequest and passes it to ask. When an answerer is installed, ask hands it the
 * request and nothing is shown. Otherwise the box is built and run on the GUI thread, and a caller
 * on another thread is blocked until it closes. When the box is closed without a button, answerOf
 * and safeClosedAnswer turn that into a declining option or a fixed value. The answerer, main view
 * provider and popup position provider are process-wide hooks behind one mutex, and
 * ScopedOptionPaneAnswerer swaps in a recording answerer for its lifetime.
 */
#include "ui/core/utilities/component/CustomOptionPane.h"

#include "core/util/InstallationProperties.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/dialogs/contact/ContactSyncConflictDialog.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "core/business/BConfiguration.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <log4cxx/logger.h>
#include <memory>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CustomOptionPane");

// The mainView and popup position providers run while this non-recursive mutex is held, so a
// provider must not call the hook setters.
QMutex hooksMutex;
// When set, every box is answered by this function and never shown.
OptionPaneAnswerer answerer;
std::function<QWidget*()> mainViewProvider;
std::function<QPoint(QWidget*)> popupPositionProvider;

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// The registered main window unless the shell named another one.
QWidget* mainView() {
    // A null provider falls back to the registered UI view.
    QMutexLocker lock(&hooksMutex);
    return mainViewProvider ? mainViewProvider() : ManagerFactory::getUIView();
}

// A plain or unknown message type gives SP_CustomBase, which the box takes to mean no icon.
QStyle::StandardPixmap iconOf(int messageType) {
    switch (messageType) {
    case CustomOptionPane::ERROR_MESSAGE: return QStyle::SP_MessageBoxCritical;
    case CustomOptionPane::INFORMATION_MESSAGE: return QStyle::SP_MessageBoxInformation;
    case CustomOptionPane::WARNING_MESSAGE: return QStyle::SP_MessageBoxWarning;
    case CustomOptionPane::QUESTION_MESSAGE: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_CustomBase;
    }
}

// The modal box itself: icon, message items, and one button per option.
class OptionBox : public QDialog {
public:
    // The box is parented to the caller's top-level window, not to the caller itself. A null
    // parent gives a free-standing dialog.
    explicit OptionBox(const OptionBoxRequest& request) : QDialog(request.parent ? request.parent->window() : nullptr) {
        setWindowTitle(request.title);
        setModal(true);
        setObjectName(QStringLiteral("CustomOptionPane"));
        auto* outer = new QVBoxLayout(this);
        auto* body = new QHBoxLayout();
        outer->addLayout(body);
        if (iconOf(request.messageType) != QStyle::SP_CustomBase) {
            auto* icon = new QLabel(this);
            icon->setObjectName(QStringLiteral("OptionPane.icon"));
            icon->setPixmap(style()->standardIcon(iconOf(request.messageType)).pixmap(32, 32));
            icon->setAlignment(Qt::AlignTop);
            body->addWidget(icon);
        }
        auto* items = new QVBoxLayout();
        body->addLayout(items, 1);
        auto* message = new QLabel(this);
        message->setObjectName(QStringLiteral("OptionPane.message"));
        message->setFont(RvFont(RvFont::DefaultSmaller).font());
        // A message starting with "<html>", in any case, is rich text and never wrapped by this
        // rule. A plain message wraps only beyond 90 characters, so one of 120 characters wraps
        // and one of 80 does not.
        const bool html = request.message.startsWith(QLatin1String("<html>"), Qt::CaseInsensitive);
        message->setTextFormat(html ? Qt::RichText : Qt::PlainText);
        message->setText(request.message);
        message->setWordWrap(!html && request.message.size() > 90);
        items->addWidget(message);
        // The check is isNull, not isEmpty: a non-null empty text still adds a link.
        if (!request.linkText.isNull()) {
            link_ = new LinkLabel(request.linkText, IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true, this);
            link_->setObjectName(QStringLiteral("OptionPane.link"));
            link_->setTextLeftOfImage(true);
            // The box owns the listener, so it lives as long as the link that holds its raw
            // pointer.
            linkListener_ = std::make_unique<URLActionListener>(request.linkUrl);
            link_->addActionListener(linkListener_.get());
            items->addWidget(link_, 0, Qt::AlignHCenter);
        }
        if (request.content) {
            // The caller's panel is borrowed into the box; showBox's GiveBack takes it back before
            // the box is destroyed.
            request.content->setParent(this);
            items->addWidget(request.content, 1);
        }
        if (request.hasPasswordField) {
            password_ = new QLineEdit(this);
            password_->setObjectName(QStringLiteral("OptionPane.password"));
            password_->setEchoMode(QLineEdit::Password);
            items->addWidget(password_);
        }
        auto* buttons = new QHBoxLayout();
        buttons->addStretch(1);
        outer->addLayout(buttons);
        // Each button records its own index and accepts the dialog. Options listed in
        // disabledOptions stay visible but cannot be pressed.
        for (int i = 0; i < request.options.size(); ++i) {
            auto* button = new QPushButton(request.options[i], this);
            button->setObjectName(QStringLiteral("OptionPane.button.%1").arg(i));
            button->setAutoDefault(true);
            button->setEnabled(!request.disabledOptions.contains(i));
            connect(button, &QPushButton::clicked, this, [this, i] {
                pressed_ = i;
                accept();
            });
            buttons->addWidget(button);
            buttons_.append(button);
        }
        buttons->addStretch(1);
        // An in-range initial option becomes the default button, which Enter presses. An
        // out-of-range value leaves no default.
        if (request.initialOption >= 0 && request.initialOption < buttons_.size()) {
            QPushButton* first = buttons_[request.initialOption];
            first->setDefault(true);
            if (!password_) setFocusProxy(first);
        }
        // A password field, when there is one, takes focus over the default button.
        if (password_) setFocusProxy(password_);
    }

    // Closing the window without a button leaves pressed at CLOSED.
    OptionBoxAnswer answer() const {
        OptionBoxAnswer a;
        a.pressed = pressed_;
        if (password_) a.password = password_->text();
        return a;
    }

private:
    int pressed_ = OptionBoxAnswer::CLOSED;
    QList<QPushButton*> buttons_;
    QLineEdit* password_ = nullptr;
    LinkLabel* link_ = nullptr;
    std::unique_ptr<URLActionListener> linkListener_;
};

OptionBoxAnswer showBox(const OptionBoxRequest& request, bool positioned) {
    // The box lives on the stack, and exec below runs a nested event loop until it closes.
    OptionBox box(request);
    // The caller's panel outlives the box: the caller reads it after the answer.
    struct GiveBack {
        QWidget* content;
        ~GiveBack() {
            if (content) content->setParent(nullptr);
        }
    } giveBack{request.content};
    // The hook sees the box before it is sized or placed.
    if (request.boxCreated) request.boxCreated(&box);
    box.adjustSize();
    if (request.content) {
        // Only boxes that carry a content panel let a UIView parent place them.
        if (const auto* view = qobject_cast<const UIView*>(request.parent)) view->setDialogPosition(&box);
    }
    // The position comes from the installed provider, then from the UI view's popup position, then
    // from the pointer.
    if (positioned) {
        QPoint where;
        {
            QMutexLocker lock(&hooksMutex);
            if (popupPositionProvider) where = popupPositionProvider(&box);
            else if (const UIView* view = ManagerFactory::getUIView()) where = view->getPopupPosition(&box);
        }
        // A null point means no position was given, so a provider that returns (0, 0) also gets
        // the pointer position.
        if (where.isNull()) {
            where = QCursor::pos();
            if (const QScreen* screen = QGuiApplication::screenAt(where)) {
                const QRect area = screen->availableGeometry();
                where.setX(std::min(where.x(), area.right() - box.width()));
                // When the box would come within 10 pixels of the bottom, it opens above the
                // pointer. With the bottom at 1079, a height of 300 and the pointer at y 900, 1210
                // exceeds 1079, so y becomes 598.
                if (where.y() + box.height() + 10 > area.bottom()) where.setY(where.y() - box.height() - 2);
            }
        }
        box.move(where);
    }
    box.exec();
    return box.answer();
}

// Hands the box to the answerer, or shows it on the GUI thread and waits.
OptionBoxAnswer ask(OptionBoxRequest request, bool positioned = false) {
    // The answerer is copied under the lock and called outside it, so it can itself install or
    // replace hooks.
    OptionPaneAnswerer current;
    {
        QMutexLocker lock(&hooksMutex);
        current = answerer;
    }
    if (current) return current(request);
    // Without an application object there is no GUI to show, so the request is answered as closed.
    if (!QCoreApplication::instance()) {
        LOG4CXX_ERROR(logger, "No user interface to show \"" << request.title.toStdString() << "\"; answered as closed");
        return OptionBoxAnswer::closed();
    }
    // The box must be built on the GUI thread. The calling thread blocks until the answer is back,
    // which keeps the by-reference captures valid. The GUI thread must not be waiting on this
    // caller at the time.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        OptionBoxAnswer result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result = showBox(request, positioned); }, Qt::BlockingQueuedConnection);
        return result;
    }
    return showBox(request, positioned);
}

// The answer of a box closed with its window: the option that declines, when the box
// has one; else the given value, unless it names an option that would act, in which
// case no option at all.
int safeClosedAnswer(const QStringList& options, int closedValue) {
    // When the box is closed without a button, the first option whose label reads as cancel or no
    // is the answer. Options {Yes, No, Cancel} give 1. An empty label never counts as declining.
    const QStringList declining = {text("option.cancel"), text("confirm.cancel"), text("option.no")};
    for (int i = 0; i < options.size(); ++i)
        if (!options[i].isEmpty() && declining.contains(options[i])) return i;
    // A value outside the options is returned as it is: with two options, 2 stays 2. An in-range
    // value would name an option that acts, so it becomes CLOSED_OPTION instead.
    if (closedValue < 0 || closedValue >= options.size()) return closedValue;
    return CustomOptionPane::CLOSED_OPTION;
}

int answerOf(const OptionBoxAnswer& a, const QStringList& options, int closedAnswer) {
    // Only a real button index passes through; a closed box gives closedAnswer.
    if (a.pressed >= 0 && a.pressed < options.size()) return a.pressed;
    return closedAnswer;
}

OptionBoxRequest request(const char* operation, QWidget* parent, const QString& title, const QString& message,
                         int messageType, int optionType, const QStringList& options, int initial) {
    OptionBoxRequest r;
    r.operation = QString::fromLatin1(operation);
    r.parent = parent;
    r.title = title;
    r.message = message;
    r.messageType = messageType;
    r.optionType = optionType;
    r.options = options;
    r.initialOption = initial;
    return r;
}

// Thrown before anything is shown, so a bad initial index never reaches the box.
void checkInitial(int initial, const QStringList& options) {
    if (initial < 0 || initial >= options.size())
        throw std::out_of_range("The initial option " + std::to_string(initial) + " is not among the "
                                + std::to_string(options.size()) + " options");
}

// The box is shown over the main view. Closing it maps to a declining option, or to closedValue
// through safeClosedAnswer.
int confirmOverMainView(const char* operation, const QString& message, const QString& title, int initial,
                        const QStringList& options, int messageType, int optionType, int closedValue,
                        bool positioned = false, QList<int> disabled = {}) {
    checkInitial(initial, options);
    OptionBoxRequest r = request(operation, mainView(), title, message, messageType, optionType, options, initial);
    r.disabledOptions = std::move(disabled);
    return answerOf(ask(r, positioned), options, safeClosedAnswer(options, closedValue));
}

} // namespace

int CustomOptionPane::showCalenarConfirmDialog(const QString& name, int initial, const QStringList& options) {
    QString message = text("calendar.source.synchronize.error");
    // The caller's name replaces the "<name>" placeholder in the localized message.
    message.replace(QStringLiteral("<name>"), name);
    return confirmOverMainView("showCalenarConfirmDialog", message, text("calendar.source.synchronize.error.title"),
                               initial, options, INFORMATION_MESSAGE, OK_CANCEL_OPTION, 2);
}

int CustomOptionPane::showConfirmDialog(QWidget* parent, const QString& message, const QString& title) {
    const QStringList options = {text("confirm.ok"), text("confirm.cancel")};
    const OptionBoxRequest r =
        request("showConfirmDialog", parent, title, message, WARNING_MESSAGE, OK_CANCEL_OPTION, options, 0);
    // Closing gives 1, the cancel index, directly and not through safeClosedAnswer.
    return answerOf(ask(r), options, 1);
}

int CustomOptionPane::showQuestionWithContent(QWidget* parent, const QString& message, const QString& title,
                                              QWidget* content) {
    const QStringList options = {text("confirm.ok"), text("confirm.cancel")};
    OptionBoxRequest r =
        request("showQuestionWithContent", parent, title, message, QUESTION_MESSAGE, OK_CANCEL_OPTION, options, 0);
    r.content = content;
    const OptionBoxAnswer answer = ask(r);
    // Cancel is reported as 2, not as its index 1, and closing as CLOSED_OPTION.
    if (answer.pressed == 0) return 0;
    if (answer.pressed == 1) return 2;
    return CLOSED_OPTION;
}

int CustomOptionPane::showConfirmDialog(const QString& message, const QString& title) {
    return showConfirmDialog(mainView(), message, title);
}

// The bool has no effect.
int CustomOptionPane::showConfirmDialog(const QString& message, const QString& title, bool) {
    return showConfirmDialog(message, title);
}

// Despite the name, this shows a message box with a single OK button and returns nothing.
void CustomOptionPane::showConfirmDialog(const QString& message, const QString& title, int messageType) {
    showMessageDialog(mainView(), message, title, messageType);
}

void CustomOptionPane::showMessageDialog(QWidget* parent, const QString& message, const QString& title,
                                         int messageType) {
    // The message type is checked before any box is built; an unknown one throws.
    if (messageType < PLAIN_MESSAGE || messageType > QUESTION_MESSAGE)
        throw std::invalid_argument("Unknown message type " + std::to_string(messageType));
    const QStringList options = {QStringLiteral("OK")};
    ask(request("showMessageDialog", parent, title, message, messageType, DEFAULT_OPTION, options, 0));
}

int CustomOptionPane::showConfirmDialog(const QString& message, const QString& title, int initial, bool positioned,
                                        const QStringList& options) {
    // A positioned box opens near the pointer, and closing it maps to 2 unless a declining option
    // exists. An unpositioned box maps closing to CLOSED_OPTION.
    return confirmOverMainView("showConfirmDialog", message, title, initial, options, WARNING_MESSAGE,
                               OK_CANCEL_OPTION, positioned ? 2 : CLOSED_OPTION, positioned);
}

int CustomOptionPane::showConfirmDialog(const QString& message, const QString& title, int initial,
                                        const QStringList& options) {
    return showConfirmDialog(message, title, initial, false, options);
}

int CustomOptionPane::showConfirmDialog(const QString& message, const QString& title, bool disableRecurrenceChoices,
                                        int initial, const QStringList& options) {
    QList<int> disabled;
    // Options are disabled by their localized labels, so only options whose text exactly matches
    // the two recurrence labels are greyed out.
    if (disableRecurrenceChoices) {
        const QStringList recurrence = {text("appointment.occurrence.all_from_now"), text("appointment.occurrence.all")};
        for (int i = 0; i < options.size(); ++i)
            if (recurrence.contains(options[i])) disabled.append(i);
    }
    return confirmOverMainView("showConfirmDialog", message, title, initial, options, WARNING_MESSAGE,
                               OK_CANCEL_OPTION, 2, false, disabled);
}

int CustomOptionPane::showConfirmOnlyDialog(QWidget* parent, const QString& message, const QString& title) {
    const QStringList options = {text("confirm.ok")};
    // Shows one OK button with the error icon and returns 0 however the box is closed.
    ask(request("showConfirmOnlyDialog", parent, title, message, ERROR_MESSAGE, OK_CANCEL_OPTION, options, 0));
    return 0;
}

std::shared_ptr<RvPerson> CustomOptionPane::showConflictSyncDialog(const std::shared_ptr<RvPerson>& person,
                                                                   const QList<std::shared_ptr<RvPerson>>& outlookContacts) {
    // The panel is a widget: it is made on the GUI thread, whoever asks.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::shared_ptr<RvPerson> result;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result = showConflictSyncDialog(person, outlookContacts); },
            Qt::BlockingQueuedConnection);
        return result;
    }
    // This function owns the panel; the box only borrows it as content and gives it back on
    // return, so selectedContact can still be read after ask.
    auto panel = std::make_unique<ContactSyncConflictDialog>();
    panel->setSyncNoneIcon(IconFactory(IconFactory::CONTACT_SYNC_NONE).getIcon());
    panel->init(person, outlookContacts);
    panel->drawGui();
    panel->resize(600, 420);
    panel->setMinimumSize(600, 420);
    const QStringList options = {text("buddy.sync.conflict_dialog.export_new"), text("buddy.sync.conflict_dialog.export"),
                                 text("buddy.sync.conflict_dialog.cancel")};
    OptionBoxRequest r = request("showConflictSyncDialog", mainView(), text("buddy.sync.conflict_dialog.title"), QString(),
                                 PLAIN_MESSAGE, DEFAULT_OPTION, options, 1);
    r.content = panel.get();
    ContactSyncConflictDialog* raw = panel.get();
    // The panel is told which box holds it before that box is sized and shown.
    r.boxCreated = [raw](QWidget* box) { raw->setParentDialog(box); };
    // Button 0 keeps the given person, button 1 takes the contact chosen in the panel, and
    // cancelling or closing gives nullptr.
    switch (ask(r).pressed) {
    case 0: return person;
    case 1: return panel->selectedContact();
    default: return nullptr;
    }
}

int CustomOptionPane::showCustomConfirmDialog(QWidget* parent, const QString& message, const QString& title,
                                              int initial, int messageType, const QStringList& options) {
    if (messageType < PLAIN_MESSAGE || messageType > QUESTION_MESSAGE)
        throw std::invalid_argument("Unknown message type " + std::to_string(messageType));
    checkInitial(initial, options);
    const OptionBoxRequest r = request("showCustomConfirmDialog", parent, title, message, messageType,
                                       YES_NO_CANCEL_OPTION, options, initial);
    // Closing maps to the first declining label. Failing that, it maps to 2 when there are at most
    // two options and to CLOSED_OPTION when a third option would take index 2.
    return answerOf(ask(r), options, safeClosedAnswer(options, 2));
}

int CustomOptionPane::showGoogleWarningDialog(QWidget* parent) {
    const QStringList options = {text("option.yes"), text("option.no")};
    OptionBoxRequest r = request("showGoogleWarningDialog", parent, text("wizard.calendar.multisync.googlewarn.title"),
                                 text("wizard.calendar.multisync.googlewarn.explain"), WARNING_MESSAGE, YES_NO_OPTION,
                                 options, 0);
    r.linkText = text("wizard.calendar.multisync.googlewarn.link");
    // The link opens the FAQ address and does not close the box. Closing the box answers 1, the no
    // option.
    r.linkUrl = URLFactory(URLFactory::EVENT_DUP_FAQ).getURL();
    return answerOf(ask(r), options, 1);
}

int CustomOptionPane::showNoEditabelCalendarsDialog() {
    const QStringList options = {text("error.dialogs.no_editable_calendars.add_calendar.yes"),
                                 text("error.dialogs.no_editable_calendars.add_calendar.no")};
    const OptionBoxRequest r = request("showNoEditabelCalendarsDialog", mainView(),
                                       text("error.dialogs.no_editable_calendars.title"),
                                       text("error.dialogs.no_editable_calendars.message"), WARNING_MESSAGE,
                                       YES_NO_OPTION, options, 0);
    // Closing gives CLOSED_OPTION rather than the no option.
    return answerOf(ask(r), options, CLOSED_OPTION);
}

bool CustomOptionPane::showPasswordDialog(QWidget* parent) {
    OptionBoxRequest r = request("showPasswordDialog", parent, QStringLiteral("Delete all events"),
                                 QStringLiteral("Enter Password:"), WARNING_MESSAGE, DEFAULT_OPTION,
                                 {QStringLiteral("OK")}, 0);
    r.hasPasswordField = true;
    const OptionBoxAnswer a = ask(r);
    const QString code = InstallationProperties::get(QStringLiteral("maintenance.access_code"));
    // True only when OK was pressed, an access code is configured and the typed text equals it. An
    // empty configured code always gives false, as does closing the box.
    return a.pressed == 0 && !code.isEmpty() && a.password == code;
}

int CustomOptionPane::showYesNoCancelDialog(QWidget* parent, const QString& message, const QString& title) {
    const QStringList options = {text("option.yes"), text("option.no"), text("option.cancel")};
    const OptionBoxRequest r =
        request("showYesNoCancelDialog", parent, title, message, WARNING_MESSAGE, YES_NO_CANCEL_OPTION, options, 0);
    // Closing counts as cancel, index 2.
    return answerOf(ask(r), options, 2);
}

void CustomOptionPane::setMainViewProvider(std::function<QWidget*()> provider) {
    QMutexLocker lock(&hooksMutex);
    // A null provider restores the default registered UI view.
    mainViewProvider = std::move(provider);
}

void CustomOptionPane::setPopupPositionProvider(std::function<QPoint(QWidget*)> provider) {
    QMutexLocker lock(&hooksMutex);
    popupPositionProvider = std::move(provider);
}

// Returns the answerer it replaced, so the caller can put it back later.
OptionPaneAnswerer CustomOptionPane::setAnswerer(OptionPaneAnswerer a) {
    QMutexLocker lock(&hooksMutex);
    OptionPaneAnswerer previous = std::move(answerer);
    answerer = std::move(a);
    return previous;
}

QWidget* CustomOptionPane::buildBoxForTesting(const OptionBoxRequest& r) { return new OptionBox(r); }

ScopedOptionPaneAnswerer::ScopedOptionPaneAnswerer(OptionPaneAnswerer a) {
    // The installed function captures this, so scoped answerers must be destroyed in reverse order
    // of creation, or a dangling one stays installed. Each request is recorded before it is
    // answered, and a null inner answerer answers every box as closed.
    previous_ = CustomOptionPane::setAnswerer([this, a = std::move(a)](const OptionBoxRequest& r) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(r);
        }
        return a ? a(r) : OptionBoxAnswer::closed();
    });
}

ScopedOptionPaneAnswerer::~ScopedOptionPaneAnswerer() { CustomOptionPane::setAnswerer(std::move(previous_)); }

std::vector<OptionBoxRequest> ScopedOptionPaneAnswerer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can read it while more boxes are answered.
    return requests_;
}

int ScopedOptionPaneAnswerer::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(requests_.size());
}

OptionBoxRequest ScopedOptionPaneAnswerer::last() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // With no request recorded yet, this gives a default-constructed request.
    return requests_.empty() ? OptionBoxRequest() : requests_.back();
}

} // namespace brelvo
