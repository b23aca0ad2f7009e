/*
 * Declares the Duplication page. It creates one section panel as its Qt child, forwards values to
 * it, and exposes the section through duplicateRemovalPanel.
 */
#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

namespace brelvo {

class DuplicateRemovalPanel;

// The "Duplication" page: the duplicate-removal section under the page's header.
class DuplicateRemovalPreferencesPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit DuplicateRemovalPreferencesPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override { return components_; }
    PreferenceType getPreferenceType() const override { return PreferenceType::DUPLICATION; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    DuplicateRemovalPanel* duplicateRemovalPanel() const { return panel_; }

protected:
    void layoutPanel() override;

private:
    DuplicateRemovalPanel* panel_;
    // Copied from the section at construction and returned unchanged by getComponentList.
    QList<QWidget*> components_;
};

} // namespace brelvo
