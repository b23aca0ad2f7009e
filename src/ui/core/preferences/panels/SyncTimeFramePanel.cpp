/*
 * Shows every SyncInterval in two combo boxes, one worded as before today and one as after. Each
 * item stores the interval's integer as its data. getValues turns each selection into offset text
 * through SyncIntervalHolder; setValues parses the stored text back into an interval and selects
 * the item whose data matches.
 */
#include "ui/core/preferences/panels/SyncTimeFramePanel.h"

#include <QComboBox>
#include <QGridLayout>

namespace brelvo {

SyncTimeFramePanel::SyncIntervalHolder::SyncIntervalHolder(SyncInterval interval, bool pre)
    : syncInt(interval), intString(text(pre ? "sync.interval.modifier.before" : "sync.interval.modifier.after")) {}

QString SyncTimeFramePanel::SyncIntervalHolder::toString() const {
    QString label = getLabel(syncInt);
    // The interval's label carries a "<mod>" placeholder, which the modifier replaces.
    label.replace(QStringLiteral("<mod>"), intString);
    return label;
}

QString SyncTimeFramePanel::SyncIntervalHolder::getValue() const {
    // The pre or post offset is picked by comparing the modifier with the literal "before".
    return intString == QLatin1String("before") ? getPreValue(syncInt) : getPostValue(syncInt);
}

SyncTimeFramePanel::SyncTimeFramePanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.sync.time_frame"));
    QLabel* fromLbl = smallLabel(text("preferences.sync.time_frame.from"), this);
    QLabel* toLbl = smallLabel(text("preferences.sync.time_frame.to"), this);
    syncIntPreCbx_ = new QComboBox(this);
    syncIntPostCbx_ = new QComboBox(this);
    for (const SyncInterval interval : syncIntervalValues()) {
        syncIntPreCbx_->addItem(SyncIntervalHolder(interval, true).toString(), static_cast<int>(interval));
        syncIntPostCbx_->addItem(SyncIntervalHolder(interval, false).toString(), static_cast<int>(interval));
    }
    // Both boxes get the larger of the two size hints, so they line up at one width.
    const QSize larger = syncIntPreCbx_->sizeHint().expandedTo(syncIntPostCbx_->sizeHint());
    syncIntPreCbx_->setMinimumSize(larger);
    syncIntPostCbx_->setMinimumSize(larger);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, 5, 0);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(COMPONENT_GAP);
    grid->addWidget(fromLbl, 0, 0);
    grid->addWidget(syncIntPreCbx_, 0, 1, Qt::AlignLeft);
    // The "to" label is right-aligned, so it ends where the "from" label does.
    grid->addWidget(toLbl, 1, 0, Qt::AlignRight);
    grid->addWidget(syncIntPostCbx_, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

QList<QWidget*> SyncTimeFramePanel::getComponentList() const { return {syncIntPreCbx_, syncIntPostCbx_}; }

QMap<QString, QString> SyncTimeFramePanel::getValues() const {
    const auto value = [](const QComboBox* box, bool pre) {
        // An ordinal that names no interval falls back to ALL.
        const auto interval = syncIntervalFromOrdinal(box->currentData().toInt()).value_or(SyncInterval::ALL);
        return SyncIntervalHolder(interval, pre).getValue();
    };
    return {{QStringLiteral("sync_start_offset"), value(syncIntPreCbx_, true)}, {QStringLiteral("sync_end_offset"), value(syncIntPostCbx_, false)}};
}

void SyncTimeFramePanel::setValues(const QMap<QString, QString>& values) {
    const auto show = [&values](QComboBox* box, const QString& key) {
        const auto stored = values.constFind(key);
        // A missing key selects ALL. If findData finds no item it returns -1, and the box is left
        // with no selection.
        const SyncInterval interval = stored == values.cend() ? SyncInterval::ALL : syncIntervalFromText(*stored);
        box->setCurrentIndex(box->findData(static_cast<int>(interval)));
    };
    show(syncIntPreCbx_, QStringLiteral("sync_start_offset"));
    show(syncIntPostCbx_, QStringLiteral("sync_end_offset"));
}

} // namespace brelvo
