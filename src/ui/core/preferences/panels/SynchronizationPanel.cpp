/*
 * Builds the synchronisation-defaults section: a frequency box filled from SyncTimes and a
 * five-step speed slider. getValues writes the frequency's minutes and the speed as 1 to 5.
 * setValues maps both back, and throws on a speed that is not a number.
 */
#include "ui/core/preferences/panels/SynchronizationPanel.h"

#include "ui/core/preferences/panels/SyncTimes.h"
#include "ui/core/utilities/RvFont.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSlider>
#include <stdexcept>

namespace brelvo {

SynchronizationPanel::SynchronizationPanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.sync.defaults"));
    QLabel* synchLbl = smallLabel(text("preferences.sync.defaults.synchronize_calendars"), this);
    QLabel* speedLbl = smallLabel(text("preferences.sync.defaults.synchronization_speed"), this);
    QLabel* explainLbl = smallLabel(text("preferences.sync.defaults.synchronization_speed.explain"), this, true);
    synchCbx_ = new QComboBox(this);
    synchCbx_->setObjectName(QStringLiteral("SYNC_TIME"));
    // Items are added in SyncTimes order, so a box index equals the enum ordinal; setValues relies
    // on this.
    for (const SyncTimes t : SyncTimes::values()) synchCbx_->addItem(t.getText());
    synchCbx_->setCurrentIndex(0);
    synchSpeedSld_ = new QSlider(Qt::Horizontal, this);
    // A range of 0 to 40 with steps of 10 gives five positions. The default of 20 is written as
    // speed "3".
    synchSpeedSld_->setRange(0, 40);
    synchSpeedSld_->setValue(20);
    synchSpeedSld_->setFont(RvFont(RvFont::Normal).font());
    synchSpeedSld_->setTickInterval(10);
    synchSpeedSld_->setSingleStep(10);
    synchSpeedSld_->setPageStep(10);
    synchSpeedSld_->setTickPosition(QSlider::TicksBelow);
    // Snap to the ticks: only five values are meaningful.
    connect(synchSpeedSld_, &QSlider::sliderReleased, this, [this] {
        // Rounding to the nearest ten: 17 becomes 20 and 34 becomes 30. This runs only when a drag
        // is released; keyboard and page steps of 10 already move from tick to tick.
        synchSpeedSld_->setValue((synchSpeedSld_->value() + 5) / 10 * 10);
    });
    auto* ticks = new QWidget(this);
    auto* tickRow = new QHBoxLayout(ticks);
    tickRow->setContentsMargins(0, 0, 0, 0);
    tickRow->addWidget(smallLabel(text("preferences.sync.defaults.synchronization_speed.low"), ticks));
    tickRow->addStretch();
    tickRow->addWidget(smallLabel(text("preferences.sync.defaults.synchronization_speed.high"), ticks));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, 5, 0);
    grid->setHorizontalSpacing(HGAP);
    grid->addWidget(synchLbl, 0, 0, Qt::AlignTop);
    grid->addWidget(synchCbx_, 0, 1, Qt::AlignLeft);
    grid->addWidget(speedLbl, 1, 0, Qt::AlignTop);
    grid->addWidget(synchSpeedSld_, 1, 1);
    grid->addWidget(ticks, 2, 1);
    grid->addWidget(explainLbl, 3, 1);
    grid->setRowStretch(4, 1);
}

QList<QWidget*> SynchronizationPanel::getComponentList() const { return {synchCbx_, synchSpeedSld_}; }

QMap<QString, QString> SynchronizationPanel::getValues() const {
    QMap<QString, QString> values;
    // The key is looked up by the shown text. If the text is not in the table, "sync_time" is left
    // out.
    if (const auto minutes = SyncTimes::getValueForLabel(synchCbx_->currentText())) values.insert(QStringLiteral("sync_time"), *minutes);
    // For example, slider value 30 gives 30 / 10 + 1 = "4".
    values.insert(QStringLiteral("sync_speed"), QString::number(synchSpeedSld_->value() / 10 + 1));
    return values;
}

void SynchronizationPanel::setValues(const QMap<QString, QString>& values) {
    const auto time = values.constFind(QStringLiteral("sync_time"));
    if (time != values.cend()) {
        const auto all = SyncTimes::values();
        for (int i = 0; i < all.size(); ++i) {
            // Matching is on the minutes text, so an unknown value leaves the current selection.
            if (all[i].getTime() == *time) {
                synchCbx_->setCurrentIndex(i);
                break;
            }
        }
    }
    const QString speed = values.value(QStringLiteral("sync_speed"));
    if (!speed.isEmpty()) {
        bool ok = false;
        const int steps = speed.toInt(&ok);
        // A missing or empty speed leaves the slider as it is; non-numeric text throws
        // std::invalid_argument to the caller.
        if (!ok) throw std::invalid_argument("sync_speed is not a number: " + speed.toStdString());
        // "3" gives 20. QSlider clamps results outside 0 to 40, so "9" lands on 40.
        synchSpeedSld_->setValue(10 * steps - 10);
    }
}

} // namespace brelvo
