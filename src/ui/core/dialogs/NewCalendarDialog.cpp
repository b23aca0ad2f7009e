/*
 * Builds the shared body of the new-calendar dialogs. The constructor creates the explanation, the
 * name row and the Save and Cancel buttons from locale keys under one prefix, and a subclass
 * positions them with placeCommonRows. Key releases in the name field pass through eventFilter to
 * nameKeyReleased, which enables Save only for a usable name and makes exactly one button the
 * default. Button presses and closing the window become ActionEvents that send hands to every
 * registered listener; Save carries whatever command setMode last set.
 */
#include "ui/core/dialogs/NewCalendarDialog.h"

#include "core/business/BConfiguration.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "core/util/StringUtils.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace brelvo {
namespace {

// Looks up the display string for a locale bundle key.
QString text(const QString& key) { return BConfiguration::getLocaleString(key); }

} // namespace

NewCalendarDialog::NewCalendarDialog(RvDialog* parent, const QString& keyPrefix, const QSize& size)
    : RvDialog(parent, text(keyPrefix + QStringLiteral(".title")), true), saveCommand_(QStringLiteral("SAVE_CHANGES")) {
    setFixedSize(size);
    ContentPanel::apply(this);

    // The "<html>" prefix together with RichText lets the bundle text carry markup.
    explainLbl_ = new QLabel(QStringLiteral("<html>") + text(keyPrefix + QStringLiteral(".explain")), this);
    explainLbl_->setTextFormat(Qt::RichText);
    explainLbl_->setWordWrap(true);
    nameLbl_ = new QLabel(text(keyPrefix + QStringLiteral(".name")), this);
    nameLbl_->setTextFormat(Qt::PlainText);
    QFont bold = nameLbl_->font();
    bold.setBold(true);
    nameLbl_->setFont(bold);
    nameFld_ = new RvTextField(30, this);
    nameFld_->setCharLimit(255);
    nameFld_->installEventFilter(this);
    saveBtn_ = new QPushButton(text(QStringLiteral("appointment.save")), this);
    // Save starts disabled and Cancel is the default, so an empty field cannot be saved until a
    // key release enables Save.
    saveBtn_->setEnabled(false);
    cancelBtn_ = new QPushButton(text(QStringLiteral("appointment.cancel")), this);
    cancelBtn_->setDefault(true);
    connect(saveBtn_, &QPushButton::clicked, this, [this] { send(saveCommand_, saveBtn_); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { send(QStringLiteral("CLOSE_DIALOG"), cancelBtn_); });
    // Focusing waits for the event loop, so it runs after the constructor returns; the QPointer
    // skips the call if the field is destroyed in the meantime.
    QTimer::singleShot(0, nameFld_, [field = QPointer<RvTextField>(nameFld_)] {
        if (field) field->setFocus();
    });
}

void NewCalendarDialog::centreOnParent() {
    // Moves the dialog so that its centre matches the centre of the parent's geometry; without a
    // parent widget the position is left alone.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
}

int NewCalendarDialog::placeCommonRows() {
    auto* layout = new ExplicitLayout(this);
    // The explanation wraps, so its height is measured at the inner width; for example, a dialog
    // 400 wide gives 400 - 2*10 = 380.
    const int explainHeight = explainLbl_->heightForWidth(width() - 2 * BORDER_GAP);
    // The larger of the wrapped height and the size hint is kept, so a one-line text still gets
    // its natural height; for example, 48 and 16 give explainBottom = 10 + 48 = 58.
    const int explainBottom = BORDER_GAP + std::max(explainHeight, explainLbl_->sizeHint().height());
    layout->addWidget(explainLbl_, {[explainBottom](const QRect& r) {
                                        return QRect(BORDER_GAP, BORDER_GAP, r.width() - 2 * BORDER_GAP, explainBottom - BORDER_GAP);
                                    }, nullptr});
    const QSize nameSize = nameLbl_->sizeHint();
    const int rowTop = explainBottom + VGAP;
    const int fieldHeight = nameFld_->sizeHint().height();
    // Sizes are read once here and captured by value, so later text or font changes do not move
    // these rows.
    layout->addWidget(nameLbl_, {[=](const QRect&) { return QRect(BORDER_GAP, rowTop, nameSize.width(), nameSize.height()); }, nullptr});
    layout->addWidget(nameFld_, {[=](const QRect& r) {
                                     // The field starts one HGAP right of the label and stretches
                                     // to BORDER_GAP short of the right edge.
                                     const int left = BORDER_GAP + nameSize.width() + HGAP;
                                     return QRect(left, rowTop, r.width() - BORDER_GAP - left, fieldHeight);
                                 },
                                 nullptr});
    const QSize cancelSize = cancelBtn_->sizeHint();
    const QSize saveSize = saveBtn_->sizeHint();
    // Cancel sits in the bottom-right corner, BORDER_GAP from both edges.
    layout->addWidget(cancelBtn_, {[=](const QRect& r) {
                                       return QRect(r.width() - BORDER_GAP - cancelSize.width(), r.height() - BORDER_GAP - cancelSize.height(),
                                                    cancelSize.width(), cancelSize.height());
                                   },
                                   nullptr});
    layout->addWidget(saveBtn_, {[=](const QRect& r) {
                                     // Save goes HGAP to the left of Cancel and shares Cancel's
                                     // top, so buttons of different heights stay top-aligned.
                                     const int cancelLeft = r.width() - BORDER_GAP - cancelSize.width();
                                     return QRect(cancelLeft - HGAP - saveSize.width(), r.height() - BORDER_GAP - cancelSize.height(),
                                                  saveSize.width(), saveSize.height());
                                 },
                                 nullptr});
    // This is the bottom of the name row. With explainBottom 58, rowTop is 63, and a 22-tall field
    // beside a 16-tall label gives 85; subclasses place their own rows below it.
    return rowTop + std::max(fieldHeight, nameSize.height());
}

void NewCalendarDialog::addActionListeners(ActionListener* listener) {
    // A null listener is ignored.
    if (listener) listenerList_.push_back(listener);
}

void NewCalendarDialog::removeActionListeners(ActionListener* listener) {
    // Removes every entry equal to the listener; an unknown listener leaves the list as it is.
    listenerList_.erase(std::remove(listenerList_.begin(), listenerList_.end(), listener), listenerList_.end());
}

QString NewCalendarDialog::getCalendarName() const { return StringUtils::trim(nameFld_->text()); }

void NewCalendarDialog::setMode(const QString& command) { saveCommand_ = command; }

void NewCalendarDialog::dispose() {
    // After this, key releases in the name field no longer reach nameKeyReleased while the base
    // class tears the dialog down.
    nameFld_->removeEventFilter(this);
    RvDialog::dispose();
}

void NewCalendarDialog::send(const QString& command, QObject* source) {
    ActionEvent event;
    event.source = source;
    event.actionCommand = command;
    // The time is in milliseconds since the epoch, read when the command is sent.
    event.when = QDateTime::currentMSecsSinceEpoch();
    // A listener may dispose the dialog: work on a copy of the list.
    const std::vector<ActionListener*> listeners = listenerList_;
    for (ActionListener* listener : listeners) listener->actionPerformed(event);
}

bool NewCalendarDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameFld_ && event->type() == QEvent::KeyRelease) nameKeyReleased(static_cast<QKeyEvent*>(event)->key());
    // The event is only observed, never consumed: the base filter still decides, so the field
    // receives every key.
    return RvDialog::eventFilter(watched, event);
}

void NewCalendarDialog::closeRvDialog() {
    // Escape: the opener hears of it as of Cancel.
    send(QStringLiteral("CLOSE_DIALOG"), this);
    // Listeners hear the close before the base class closes the dialog, with the dialog itself as
    // source rather than the Cancel button.
    RvDialog::closeRvDialog();
}

void NewCalendarDialog::nameKeyReleased(int key) {
    // Escape changes neither button.
    if (key == Qt::Key_Escape) return;
    const QString typed = nameFld_->text();
    // The default group name never enables Save; any other non-empty text does, and an empty field
    // leaves Save as it was.
    if (typed == QLatin1String("new_group")) {
        saveBtn_->setEnabled(false);
    } else if (!typed.isEmpty()) {
        saveBtn_->setEnabled(true);
    }
    // Exactly one button is the default: Save while it is enabled, otherwise Cancel.
    saveBtn_->setDefault(saveBtn_->isEnabled());
    cancelBtn_->setDefault(!saveBtn_->isEnabled());
}

} // namespace brelvo
