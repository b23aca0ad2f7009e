/*
 * A small shadowed pop-up for naming a tree node: init creates the widgets, and drawGui lays them
 * into a grey header and a white body. Key events on the name field and mouse events on the close
 * label arrive through eventFilter; keys go first to the dialog's own handlers and then to the
 * registered KeyListeners. keyReleased enables Save only when the text differs from the default
 * group name and from the name given to setText. It also stores the text for getNewName and picks
 * defaultBtn_, the button that Enter presses. Save, Cancel, Escape and the close label all reach
 * the ActionListeners through send.
 */
#include "ui/core/dialogs/TreeNodeEditDialog.h"

#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelvo {

namespace {
// Grey used to fill the header, the same as the rgb(105,105,105) in drawGui's style sheets.
const QColor mainColor(105, 105, 105);
const QString CANCEL_COMMAND = QStringLiteral("CLOSE_DIALOG");
// The name a new group gets; saving it again is no change.
const QString DEFAULT_GROUP_NAME = QStringLiteral("new_group");
// Fixed pop-up size of 275 by 140, passed to both base constructors.
const QSize windowSize(275, 140);

// Close-label icons are drawn at 12 by 12, the label's fixed size.
QPixmap closePixmap(IconFactory::Value icon) { return IconFactory(icon).getIcon().pixmap(12, 12); }
} // namespace

TreeNodeEditDialog::TreeNodeEditDialog(RvDialog* owner, QPoint location) : RvShadowWindow(owner, location, windowSize) {
    // init must come first, because drawGui reparents and lays out the widgets it creates.
    init();
    drawGui();
}

TreeNodeEditDialog::TreeNodeEditDialog(QPoint location) : RvShadowWindow(location, windowSize) {
    init();
    drawGui();
}

void TreeNodeEditDialog::init() {
    titleLbl_ = new QLabel(this);
    titleLbl_->setTextFormat(Qt::PlainText);
    QFont bold = titleLbl_->font();
    bold.setBold(true);
    titleLbl_->setFont(bold);
    titleLbl_->setStyleSheet(QStringLiteral("color: white;"));
    closeLbl_ = new QLabel(this);
    closeLbl_->setPixmap(closePixmap(IconFactory::CLOSE));
    closeLbl_->setFixedSize(12, 12);
    // Through this filter the close label swaps to its hover icon and turns a click into Cancel.
    closeLbl_->installEventFilter(this);
    nameFld_ = new RvTextField(30, this);
    nameFld_->setCharLimit(255);
    nameFld_->installEventFilter(this);
    saveBtn_ = new QPushButton(BConfiguration::getLocaleString(QStringLiteral("appointment.save")), this);
    // Save starts disabled, and Cancel is the Enter target until a key release finds a new name.
    saveBtn_->setEnabled(false);
    cancelBtn_ = new QPushButton(BConfiguration::getLocaleString(QStringLiteral("appointment.cancel")), this);
    // Neither button takes the default role by itself; Enter is handled in eventFilter, which
    // presses defaultBtn_.
    for (QPushButton* button : {saveBtn_, cancelBtn_}) button->setAutoDefault(false);
    connect(saveBtn_, &QPushButton::clicked, this, [this] { send(saveBtn_, saveCommand_); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { send(cancelBtn_, CANCEL_COMMAND); });
    defaultBtn_ = cancelBtn_;
}

void TreeNodeEditDialog::drawGui() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("groupPanel"));
    // The object name limits the border rule to this panel, so child widgets do not inherit it.
    panel->setStyleSheet(QStringLiteral("#groupPanel { border: 1px solid rgb(105,105,105); }"));
    auto* headerPanel = new QWidget(panel);
    headerPanel->setFixedHeight(20);
    headerPanel->setAutoFillBackground(true);
    QPalette header = headerPanel->palette();
    header.setColor(QPalette::Window, mainColor);
    headerPanel->setPalette(header);
    auto* bodyPanel = new QWidget(panel);
    bodyPanel->setAutoFillBackground(true);
    QPalette body = bodyPanel->palette();
    body.setColor(QPalette::Window, Qt::white);
    bodyPanel->setPalette(body);

    auto* headerRow = new QHBoxLayout(headerPanel);
    headerRow->setContentsMargins(HGAP, 2, HGAP, 0);
    // The labels were created with the window as parent; moving them into the header lets its
    // layout place them.
    titleLbl_->setParent(headerPanel);
    closeLbl_->setParent(headerPanel);
    headerRow->addWidget(titleLbl_, 1, Qt::AlignLeft | Qt::AlignTop);
    headerRow->addWidget(closeLbl_, 0, Qt::AlignVCenter);

    auto* nameLbl = new QLabel(BConfiguration::getLocaleString(QStringLiteral("calendar.editDialog.name")), bodyPanel);
    nameLbl->setTextFormat(Qt::PlainText);
    QFont bold = nameLbl->font();
    bold.setBold(true);
    nameLbl->setFont(bold);
    nameLbl->setStyleSheet(QStringLiteral("color: rgb(105,105,105);"));
    nameFld_->setParent(bodyPanel);
    saveBtn_->setParent(bodyPanel);
    cancelBtn_->setParent(bodyPanel);
    // Save is at least as wide as Cancel, so the two buttons look matched.
    saveBtn_->setMinimumWidth(cancelBtn_->sizeHint().width());
    auto* grid = new QGridLayout(bodyPanel);
    grid->setContentsMargins(HGAP, 2 * VGAP, HGAP, VGAP);
    grid->setHorizontalSpacing(HGAP);
    grid->addWidget(nameLbl, 0, 0);
    // The field spans columns 1 to 3. Because column 1 and the empty row 1 stretch, the buttons
    // end up in the bottom-right of the body.
    grid->addWidget(nameFld_, 0, 1, 1, 3);
    grid->setRowStretch(1, 1);
    grid->addWidget(saveBtn_, 2, 2);
    grid->addWidget(cancelBtn_, 2, 3);
    grid->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(headerPanel);
    column->addWidget(bodyPanel, 1);
    add(panel);
}

void TreeNodeEditDialog::addActionListeners(ActionListener* listener) {
    // Null and repeated listeners are ignored, so each listener hears a command once.
    if (listener && !listenerList_.contains(listener)) listenerList_.append(listener);
}

// Removes every occurrence; an unknown listener changes nothing.
void TreeNodeEditDialog::removeActionListeners(ActionListener* listener) { listenerList_.removeAll(listener); }

void TreeNodeEditDialog::addKeyListeners(KeyListener* listener) {
    if (listener && !keyListeners_.contains(listener)) keyListeners_.append(listener);
}

void TreeNodeEditDialog::setMode(const QString& command) { saveCommand_ = command; }

void TreeNodeEditDialog::setText(const QString& name) {
    // Stored as the name to compare against, so retyping the same name keeps Save off.
    nodeName_ = name;
    saveBtn_->setEnabled(false);
    nameFld_->setText(name);
    nameFld_->setFocus();
    nameFld_->setReadOnly(false);
}

void TreeNodeEditDialog::setTitle(const QString& title) { titleLbl_->setText(title); }

void TreeNodeEditDialog::dispose() {
    closeLbl_->removeEventFilter(this);
    nameFld_->removeEventFilter(this);
    keyListeners_.clear();
    // Action listeners are kept; only the key listeners and the two event filters are dropped
    // before closing.
    close();
}

void TreeNodeEditDialog::send(QObject* source, const QString& command) {
    // The event carries the ACTION_PERFORMED id, the command and the time in milliseconds since
    // the epoch.
    const ActionEvent event{source, ActionEvent::ACTION_PERFORMED, command, QDateTime::currentMSecsSinceEpoch(), 0};
    // A listener may remove itself while it hears the command.
    const QList<ActionListener*> listeners = listenerList_;
    for (ActionListener* listener : listeners) listener->actionPerformed(event);
}

// Cancel from Escape or from the close label carries the dialog as source and the same command as
// the Cancel button.
void TreeNodeEditDialog::sendCancel() { send(this, CANCEL_COMMAND); }

bool TreeNodeEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameFld_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The dialog's own handler runs before the registered listeners.
            keyPressed(key);
            for (KeyListener* listener : keyListeners_) listener->keyPressed(key);
            // keyTyped goes out only when the key produced a printable character, so arrow or
            // modifier keys reach keyPressed but not keyTyped.
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                for (KeyListener* listener : keyListeners_) listener->keyTyped(key);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter presses Save or Cancel according to the last key release; returning true
                // keeps the field from also handling the key.
                defaultBtn_->click();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            keyReleased(key);
            for (KeyListener* listener : keyListeners_) listener->keyReleased(key);
        }
    } else if (watched == closeLbl_) {
        switch (event->type()) {
        case QEvent::Enter: closeLbl_->setPixmap(closePixmap(IconFactory::CLOSE_HOVER)); break;
        case QEvent::Leave: closeLbl_->setPixmap(closePixmap(IconFactory::CLOSE)); break;
        case QEvent::MouseButtonRelease:
            // Cancel fires only when the mouse button is released over the label, so pressing and
            // dragging off cancels nothing.
            if (closeLbl_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) sendCancel();
            break;
        default: break;
        }
    }
    // All other events, and key events not consumed above, go on to the base filter.
    return RvShadowWindow::eventFilter(watched, event);
}

void TreeNodeEditDialog::keyPressed(QKeyEvent*) {}

void TreeNodeEditDialog::keyTyped(QKeyEvent*) {}

void TreeNodeEditDialog::keyReleased(QKeyEvent* event) {
    // Escape sends Cancel, yet the text is still checked below.
    if (event->key() == Qt::Key_Escape) sendCancel();
    const QString text = nameFld_->text();
    // Save goes off for the default group name or the unchanged name; any other non-empty text
    // enables it, and an empty field leaves Save as it was. For example, when editing "Work",
    // typing "Work" keeps Save off and "Work2" turns it on.
    if (text == DEFAULT_GROUP_NAME || (nodeName_ && text == *nodeName_)) saveBtn_->setEnabled(false);
    else if (!text.isEmpty()) saveBtn_->setEnabled(true);
    defaultBtn_ = saveBtn_->isEnabled() ? saveBtn_ : cancelBtn_;
    // Recorded even while Save is off, so getNewName returns the text seen at the last key
    // release.
    groupName_ = text;
}

} // namespace brelvo
