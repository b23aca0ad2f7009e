/*
 * A section for time kept before and after an event. Each side has a check box that turns it on,
 * an editable description box and a minutes box. Descriptions are offered by the time-space
 * manager when one exists; the minute boxes offer the list from times() and take at most three
 * characters. Checking a side enables its two boxes through actionPerformed and
 * updateEnabledStates, which setValues also calls after loading. A hidden sync toggle is stored
 * and restored too, but it is not in the component list.
 */
#include "ui/core/preferences/panels/PrePostTimePanel.h"

#include "ui/core/ManagerFactory.h"
#include "ui/core/UITimeSpaceMgr.h"
#include "ui/core/utilities/IntegerDocument.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("PrePostTimePanel");

const QString PRE_DEFAULT = QStringLiteral("pre_time.default");
const QString POST_DEFAULT = QStringLiteral("post_time.default");
const QString PRE_DESCRIPTION = QStringLiteral("pre_time.default_description");
const QString POST_DESCRIPTION = QStringLiteral("post_time.default_description");
const QString PRE_TIME = QStringLiteral("pre_time.default_time");
const QString POST_TIME = QStringLiteral("post_time.default_time");
const QString SYNC_TIME = QStringLiteral("preposttime.sync_time");

// Each flag is written as lowercase true or false, and setValues reads only exactly true as on.
QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// The empty text, never the null one, which the store would keep as no value at all.
QString shownText(const RvAutoCompletionComboBox* box) {
    const QString text = box->currentText();
    return text.isNull() ? QStringLiteral("") : text;
}

// The box offers each value from times() as text. The attached validator and the three-character
// limit govern what can be typed.
RvAutoCompletionComboBox* minutesBox(QWidget* parent) {
    QStringList items;
    for (int minutes : PrePostTimePanel::times()) items << QString::number(minutes);
    auto* box = new RvAutoCompletionComboBox(items, parent);
    box->lineEdit()->setValidator(new IntegerDocument(999, box));
    box->lineEdit()->setMaxLength(3);
    box->setFixedWidth(40);
    // The box starts on the first offered time, 1 minute.
    box->setCurrentIndex(0);
    return box;
}

// A time is a whole number of minutes; a stored text that is none leaves the box as it is.
void showMinutes(RvAutoCompletionComboBox* box, const QMap<QString, QString>& values, const QString& key) {
    // A missing key returns before touching the box. For example, 15 shows as 15, 007 shows as 7,
    // and abc leaves the box unchanged.
    const auto value = values.constFind(key);
    if (value == values.cend()) return;
    bool ok = false;
    const int minutes = value->toInt(&ok);
    if (ok) box->setEditText(QString::number(minutes));
}

// Unlike minutes, a present description is shown as stored, even when empty, and replaces the
// box's text.
void showDescription(RvAutoCompletionComboBox* box, const QMap<QString, QString>& values, const QString& key) {
    const auto value = values.constFind(key);
    if (value != values.cend()) box->setEditText(*value);
}
} // namespace

const QList<int>& PrePostTimePanel::times() {
    // The list is built once on the first call and shared by both minute boxes, which list its
    // values in this order.
    static const QList<int> minutes{1, 2, 3, 5, 10, 15, 20, 30, 45, 60};
    return minutes;
}

PrePostTimePanel::PrePostTimePanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.event.pre_post"));
    QStringList preDescriptions;
    QStringList postDescriptions;
    // Without a manager, both description lists are empty, so the boxes start with no entries to
    // choose from.
    if (UITimeSpaceMgr* manager = ManagerFactory::getUITimeSpaceMgr()) {
        preDescriptions = manager->getPreTimeDescriptions();
        postDescriptions = manager->getPostTimeDescriptions();
    } else {
        LOG4CXX_WARN(logger, "No time-space manager: no descriptions are offered");
    }
    preTimeChk_ = new QCheckBox(text("appointment.advanced.preposttime.pre_time"), this);
    postTimeChk_ = new QCheckBox(text("appointment.advanced.preposttime.post_time"), this);
    preDescCbx_ = new RvAutoCompletionComboBox(preDescriptions, this);
    postDescCbx_ = new RvAutoCompletionComboBox(postDescriptions, this);
    for (RvAutoCompletionComboBox* box : {preDescCbx_, postDescCbx_}) {
        box->setFixedWidth(100);
        // An empty box gets index -1, so nothing is selected rather than a missing first entry.
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    }
    preMinCbx_ = minutesBox(this);
    postMinCbx_ = minutesBox(this);
    syncPrePostBtn_ = new QToolButton(this);
    syncPrePostBtn_->setCheckable(true);
    syncPrePostBtn_->setFixedSize(21, 21);
    // The sync toggle is never shown, yet getValues and setValues still carry its checked state.
    syncPrePostBtn_->setVisible(false);

    // clicked is emitted only for user clicks. Changes made in code rely on setValues calling
    // updateEnabledStates.
    connect(preTimeChk_, &QCheckBox::clicked, this, [this] { actionPerformed(QStringLiteral("PRE_TIME")); });
    connect(postTimeChk_, &QCheckBox::clicked, this, [this] { actionPerformed(QStringLiteral("POST_TIME")); });
    connect(syncPrePostBtn_, &QToolButton::clicked, this, [this] { actionPerformed(QStringLiteral("SYNC_TIME")); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, 5, 0);
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(COMPONENT_GAP);
    // Each row places the check box, the description, the word for, the minutes box and a minutes
    // label in columns 0 to 4.
    const auto row = [&](int r, QCheckBox* check, RvAutoCompletionComboBox* description, RvAutoCompletionComboBox* minutes) {
        grid->addWidget(check, r, 0);
        grid->addWidget(description, r, 1);
        grid->addWidget(smallLabel(text("appointment.advanced.preposttime.for"), this), r, 2);
        grid->addWidget(minutes, r, 3);
        grid->addWidget(smallLabel(QStringLiteral("minutes"), this), r, 4);
    };
    row(0, preTimeChk_, preDescCbx_, preMinCbx_);
    row(1, postTimeChk_, postDescCbx_, postMinCbx_);
    // The sync toggle spans both rows in column 5, and column 6 and row 2 take the spare space.
    grid->addWidget(syncPrePostBtn_, 0, 5, 2, 1);
    grid->setColumnStretch(6, 1);
    grid->setRowStretch(2, 1);
    // Both check boxes start unchecked, so this first call leaves all four boxes disabled.
    updateEnabledStates();
}

QList<QWidget*> PrePostTimePanel::getComponentList() const {
    return {preTimeChk_, postTimeChk_, preDescCbx_, postDescCbx_, preMinCbx_, postMinCbx_};
}

void PrePostTimePanel::actionPerformed(const QString&) { updateEnabledStates(); }

// Each side's two boxes follow only that side's check box; the other side is unaffected.
void PrePostTimePanel::updateEnabledStates() {
    preDescCbx_->setEnabled(preTimeChk_->isChecked());
    preMinCbx_->setEnabled(preTimeChk_->isChecked());
    postDescCbx_->setEnabled(postTimeChk_->isChecked());
    postMinCbx_->setEnabled(postTimeChk_->isChecked());
}

// An empty minutes box stores no time, so the stored one stays.
QMap<QString, QString> PrePostTimePanel::getValues() const {
    // The flags, descriptions and sync state are always in the result. A description may be empty,
    // but shownText keeps it from being null.
    QMap<QString, QString> values{{PRE_DEFAULT, flag(preTimeChk_->isChecked())},
                                  {POST_DEFAULT, flag(postTimeChk_->isChecked())},
                                  {PRE_DESCRIPTION, shownText(preDescCbx_)},
                                  {POST_DESCRIPTION, shownText(postDescCbx_)},
                                  {SYNC_TIME, flag(syncPrePostBtn_->isChecked())}};
    // toInt sets ok on every call, so one flag serves both lines. For example, 45 is stored as 45,
    // 04 as 4, and an empty or non-numeric text stores nothing.
    bool ok = false;
    if (const int minutes = preMinCbx_->currentText().toInt(&ok); ok) values.insert(PRE_TIME, QString::number(minutes));
    if (const int minutes = postMinCbx_->currentText().toInt(&ok); ok) values.insert(POST_TIME, QString::number(minutes));
    return values;
}

void PrePostTimePanel::setValues(const QMap<QString, QString>& values) {
    // A missing flag, or any text but exactly true, unchecks that side.
    preTimeChk_->setChecked(values.value(PRE_DEFAULT) == QLatin1String("true"));
    postTimeChk_->setChecked(values.value(POST_DEFAULT) == QLatin1String("true"));
    showDescription(preDescCbx_, values, PRE_DESCRIPTION);
    showDescription(postDescCbx_, values, POST_DESCRIPTION);
    showMinutes(preMinCbx_, values, PRE_TIME);
    showMinutes(postMinCbx_, values, POST_TIME);
    syncPrePostBtn_->setChecked(values.value(SYNC_TIME) == QLatin1String("true"));
    // Runs after every box is set, because setChecked above emits no clicked signal to trigger
    // actionPerformed.
    updateEnabledStates();
}

} // namespace brelvo
