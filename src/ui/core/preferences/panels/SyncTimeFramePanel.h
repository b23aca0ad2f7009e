#pragma once

#include "core/model/calendar/SyncInterval.h"
#include "ui/core/preferences/PreferencesPanel.h"

class QComboBox;

namespace brelvo {

// The window of days around today inside which events are synchronised: one list of
// intervals read as "before today" in the first box and "after today" in the second.
class SyncTimeFramePanel : public PreferencesPanel {
    Q_OBJECT
public:
    // One interval as one of the two boxes shows and writes it.
    struct SyncIntervalHolder {
        SyncInterval syncInt;
        QString intString; // the modifier: "before" or "after"
        SyncIntervalHolder(SyncInterval interval, bool pre);
        QString toString() const;
        // The offset text; empty for ALL.
        QString getValue() const;
    };

    explicit SyncTimeFramePanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::SYNCHRONIZATION; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    QComboBox* preBox() const { return syncIntPreCbx_; }
    QComboBox* postBox() const { return syncIntPostCbx_; }

private:
    QComboBox* syncIntPreCbx_;
    QComboBox* syncIntPostCbx_;
};

} // namespace brelvo
