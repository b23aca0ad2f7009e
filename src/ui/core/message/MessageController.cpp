/*
 * Builds the message log's view and a context menu holding one "Clear Message Log" item. A
 * right-click in the list opens the menu at the pointer, and choosing the item sends "CLEAR"
 * through actionPerformed, which reports the gesture and empties the model. The menu is a child of
 * the view, so the menu and its action live exactly as long as the view the caller takes over.
 */
#include "ui/core/message/MessageController.h"

#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/message/MessageModel.h"
#include "ui/core/message/MessageView.h"

#include <QAction>
#include <QListView>
#include <QMenu>

namespace brelvo {

MessageController::MessageController(MessageModel* model, QObject* parent) : QObject(parent), model_(model) {
    view_ = new MessageView(model_);
    messageMenu_ = new QMenu(view_);
    messageMenu_->setObjectName(QStringLiteral("messageMenu"));
    // The action's parent is the menu, so the menu deletes it.
    clearMessageLogMnItem_ = new QAction(BConfiguration::getLocaleString(QStringLiteral("calendar.manage.clear_message_log")), messageMenu_);
    clearMessageLogMnItem_->setIcon(IconFactory(IconFactory::CLEAR_MESSAGELOG).getIcon());
    clearMessageLogMnItem_->setObjectName(QStringLiteral("CLEAR"));
    connect(clearMessageLogMnItem_, &QAction::triggered, this, [this] { actionPerformed(QStringLiteral("CLEAR")); });
    messageMenu_->addAction(clearMessageLogMnItem_);
    QListView* list = view_->messageList();
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The context-menu request comes in the list's visible area, whatever the scroll.
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { maybeShowPopup(p); });
}

MessageController::~MessageController() = default;

QWidget* MessageController::getView() const { return view_; }

void MessageController::maybeShowPopup(const QPoint& point) {
    // The point is in the viewport's coordinates, so the viewport, not the list, maps it to the
    // screen. popup returns at once instead of running a modal loop.
    messageMenu_->popup(view_->messageList()->viewport()->mapToGlobal(point));
}

void MessageController::actionPerformed(const QString& command) {
    if (command != QStringLiteral("CLEAR")) return;
    // The analytics tag names the right-click menu as the gesture.
    UIAnalyticsController::getInstance().trackAsynchronously(QStringLiteral("CLEAR_MESSAGE_LOG_BYRCLICKMENU"));
    model_->clearAllMessages();
}

} // namespace brelvo
