/*
 * Declares the duplicate-removal section. Every widget is exposed through an accessor, including
 * the fixed summary and date/time boxes, which getValues never reads.
 */
#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

// Forward declarations are enough because the header only holds pointers to these widget types.
class QCheckBox;
class QGroupBox;

namespace brelvo {

class LinkLabel;

// Whether a connector clean-up runs when connectors or sources are added, and which
// fields beyond summary and date/time two events must share to count as duplicates.
class DuplicateRemovalPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit DuplicateRemovalPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::DUPLICATION; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    // Overrides the base hook. This panel ignores the command text and only resyncs the enabled
    // state.
    void actionPerformed(const QString& command) override;
    // Public, so a caller can enable or disable the three optional criteria and their label
    // without changing the master box.
    void setEnableAllComponents(bool enabled);

    QCheckBox* removeDupsCheckBox() const { return removeDupsCB_; }
    QCheckBox* summaryCheckBox() const { return summaryCB_; }
    QCheckBox* dateTimeCheckBox() const { return dateTimeCB_; }
    QCheckBox* originalCalendarCheckBox() const { return originalCalCB_; }
    QCheckBox* locationCheckBox() const { return locationCB_; }
    QCheckBox* attendeesCheckBox() const { return attendeesCB_; }
    QLabel* criteriaLabel() const { return criteriaLbl_; }
    LinkLabel* helpLink() const { return helpLink_; }

private:
    // The master switch. Its checked state decides whether the optional criteria are enabled after
    // a click or after setValues.
    QCheckBox* removeDupsCB_;
    QGroupBox* criteriaPnl_;
    QLabel* criteriaLbl_;
    QCheckBox* summaryCB_;
    QCheckBox* dateTimeCB_;
    QCheckBox* originalCalCB_;
    QCheckBox* locationCB_;
    QCheckBox* attendeesCB_;
    LinkLabel* helpLink_;
};

} // namespace brelvo
