/*
 * Keeps a Facebook status field in step with the event bus. The constructor registers the panel as
 * a listener, places the icon button, user name, field and clear mark with position functions, and
 * filters the field's and clear mark's events. Focus entering the field switches to the white
 * framed look and hides the name so the field widens. Focus leaving restores both and fires the
 * field text as a user status update. Incoming bus texts are re-emitted as signals and applied
 * through queued connections, and one shared opener callback decides which set-up window opens.
 */
#include "ui/core/utilities/component/FaceBookStatusPanel.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/utilities/ExplicitLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("FaceBookStatusPanel");

const QColor grayColor(243, 243, 243);
const QColor darkGray(190, 190, 190);

// One opener serves every panel and is replaced by each setSetupOpener call; it stays empty until
// one is installed.
FaceBookStatusPanel::SetupOpener& opener() {
    static FaceBookStatusPanel::SetupOpener instance;
    return instance;
}

// Configured means the "fb.infkey" setting exists and is not empty; an absent key counts as not
// configured.
bool facebookConfigured() {
    const std::optional<QString> key = BConfiguration::getInstance().get(QStringLiteral("fb.infkey"));
    return key && !key->isEmpty();
}

// Sets both Window and Base, so the panel's filled background and the line edit's text area take
// the same colour.
void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

} // namespace

void FaceBookStatusPanel::setSetupOpener(SetupOpener o) { opener() = std::move(o); }

FaceBookStatusPanel::FaceBookStatusPanel(QWidget* parent)
    : QWidget(parent), fbIcon_(IconFactory(IconFactory::ICON_FACEBOOK_14).getIcon()),
      clearIcon_(IconFactory(IconFactory::CLEAR).getIcon()), clearHoverIcon_(IconFactory(IconFactory::CLEAR_HOVER).getIcon()) {
    BrelvoEventHandler::getInstance().addBrelvoEventListener(this);
    setAutoFillBackground(true);

    statusField_ = new RvTextField(this);
    statusField_->setCharLimit(STATUS_LIMIT);
    statusField_->setFrame(false);
    statusField_->installEventFilter(this);
    iconBtn_ = new QPushButton(this);
    iconBtn_->setIcon(fbIcon_);
    iconBtn_->setFixedSize(16, 16);
    iconBtn_->setFlat(true);
    iconBtn_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("facebook.statuspanel.icon.tooltip")));
    iconBtn_->setProperty("actionCommand", QStringLiteral("OPEN_FACEBOOK_CONFIGURATION"));
    connect(iconBtn_, &QPushButton::clicked, this, &FaceBookStatusPanel::openFacebookConfiguration);
    titleLbl_ = new QLabel(QStringLiteral("Facebook Status"), this);
    titleLbl_->hide();
    userLbl_ = new QLabel(this);
    userLbl_->setTextFormat(Qt::PlainText);
    clearLbl_ = new QLabel(this);
    clearLbl_->setPixmap(clearIcon_.pixmap(8, 8));
    clearLbl_->setFixedSize(8, 8);
    clearLbl_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("search.clear")));
    clearLbl_->installEventFilter(this);
    // A zero-sized edit whose only use is to take focus from the status field after Enter, which
    // runs the field's FocusOut handling.
    focusHackField_ = new QLineEdit(this);
    focusHackField_->setFixedSize(0, 0);

    auto* layout = new ExplicitLayout(this);
    QPushButton* button = iconBtn_;
    QLabel* user = userLbl_;
    RvTextField* field = statusField_;
    layout->addWidget(button, {[](const QRect& a) { return QRect(a.left() + 2, a.top() + (a.height() - 16) / 2, 16, 16); }, nullptr});
    // The name sits 23 px from the left (2 margin, 16 icon, 5 gap). While it is hidden it keeps
    // its height but has width 0, so the field moves left into the space.
    auto userRect = [user](const QRect& a) {
        const QSize size = user->isVisible() ? user->sizeHint() : QSize(0, user->sizeHint().height());
        return QRect(QPoint(a.left() + 2 + 16 + 5, a.top() + (a.height() - size.height()) / 2), size);
    };
    layout->addWidget(user, {userRect, nullptr});
    // Example in a 300 × 30 panel with a 50 px name: the name ends at x 72, the field starts at 76
    // and is 300 − 76 − 15 = 209 px wide, leaving 15 px at the right.
    layout->addWidget(field, {[userRect, field](const QRect& a) {
                                  const int x = userRect(a).right() + 1 + 3;
                                  const int h = field->sizeHint().height();
                                  return QRect(x, a.top() + (a.height() - h) / 2, a.width() - (x - a.left()) - 15, h);
                              }, nullptr});
    QLabel* clear = clearLbl_;
    // With the same numbers the field ends at 285, so the 8 × 8 clear mark is placed at x 274,
    // inside the field's right end and vertically centred.
    layout->addWidget(clear, {[userRect](const QRect& a) {
                                  const int x = userRect(a).right() + 1 + 3;
                                  const int right = x + a.width() - (x - a.left()) - 15;
                                  return QRect(right - 8 - 3, a.top() + (a.height() - 8) / 2, 8, 8);
                              }, nullptr});

    // Queued, so the field and label change from the event loop of the panel's thread rather than
    // inside the emitter's call.
    connect(this, &FaceBookStatusPanel::statusArrived, this, [this](const QString& text) { statusField_->setText(text); },
            Qt::QueuedConnection);
    connect(this, &FaceBookStatusPanel::userNameArrived, this,
            [this](const QString& name) { userLbl_->setText(name + QLatin1Char(' ')); }, Qt::QueuedConnection);
    setLook(false);
    if (!facebookConfigured()) setEnabled(false);
}

FaceBookStatusPanel::~FaceBookStatusPanel() { BrelvoEventHandler::getInstance().removeBrelvoEventListener(this); }

void FaceBookStatusPanel::setLook(bool focused) {
    focusedLook_ = focused;
    setBackground(this, focused ? QColor(Qt::white) : grayColor);
    setBackground(statusField_, focused ? QColor(Qt::white) : grayColor);
    update();
}

void FaceBookStatusPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (focusedLook_) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        painter.setPen(darkGray); // the unfocused look: a line along the left edge inside the margins
        painter.drawLine(0, 3, 0, height() - 4);
    }
}

// The hint text stands in the field while it is disabled. Enabling clears the field only if it
// still shows exactly the hint, so a real status is kept.
void FaceBookStatusPanel::setEnabled(bool enabled) {
    const QString hint = BConfiguration::getLocaleString(QStringLiteral("facebook.configuration_hint"));
    if (enabled) {
        if (statusField_->text() == hint) statusField_->setText(QString());
    } else {
        userLbl_->setText(QString());
        statusField_->setText(hint);
    }
    statusField_->setEnabled(enabled);
    clearLbl_->setEnabled(enabled);
}

void FaceBookStatusPanel::openFacebookConfiguration() {
    const bool configured = facebookConfigured();
    UIAnalyticsController::getInstance().trackAsynchronously(
        configured ? QStringLiteral("MANAGE_FACEBOOK_BYSTATUSPANEL") : QStringLiteral("NEW_FACEBOOK_BYSTATUSPANEL"));
    // Configured users get the publishing dialog and others the connection wizard. The analytics
    // event above is sent in either case, even when no opener is installed.
    if (opener()) opener()(configured ? Setup::PublishingDialog : Setup::ConnectionWizard);
    else LOG4CXX_WARN(logger, "No Facebook set-up window is installed");
}

void FaceBookStatusPanel::uiEventOccurred(const BrelvoEvent& event) {
    if (event.type == UIEventType::FACEBOOK_STATUS_UPDATED_EXTERNAL) {
        // Events whose source is not a QString are ignored.
        if (const auto* text = event.sourceAs<QString>()) emit statusArrived(*text);
    } else if (event.type == UIEventType::FACEBOOK_INIT_RETURN_USERNAME) {
        if (const auto* name = event.sourceAs<QString>()) emit userNameArrived(*name);
    }
}

bool FaceBookStatusPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusField_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            setLook(true);
            // Deferred so the select-all runs after the field has processed its own FocusIn.
            QTimer::singleShot(0, statusField_, [field = statusField_] { field->selectAll(); });
            userLbl_->hide();
            layout()->invalidate();
            break;
        case QEvent::FocusOut:
            setLook(false);
            // The text is posted on every focus loss, whether or not it changed.
            BrelvoEventHandler::getInstance().fireEvent(std::any(statusField_->text()),
                                                        UIEventType::FACEBOOK_STATUS_UPDATED_USER);
            userLbl_->show();
            layout()->invalidate();
            break;
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                QTimer::singleShot(0, focusHackField_, [hack = focusHackField_] { hack->setFocus(Qt::OtherFocusReason); });
            break;
        }
        case QEvent::MouseButtonRelease:
            // While the field is disabled, a click on it opens the set-up instead and is consumed.
            if (!statusField_->isEnabled()) {
                openFacebookConfiguration();
                return true;
            }
            break;
        default: break;
        }
    } else if (watched == clearLbl_ && clearLbl_->isEnabled()) {
        switch (event->type()) {
        case QEvent::Enter: clearLbl_->setPixmap(clearHoverIcon_.pixmap(8, 8)); break;
        case QEvent::Leave: clearLbl_->setPixmap(clearIcon_.pixmap(8, 8)); break;
        // Clearing empties the field without posting anything; posting happens only in the
        // FocusOut branch.
        case QEvent::MouseButtonRelease: statusField_->setText(QString()); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brelvo
