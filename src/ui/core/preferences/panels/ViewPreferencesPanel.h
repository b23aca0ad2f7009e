/*
 * Declares the View page, which owns a CalendarViewPanel and an AgendaViewPanel and presents them
 * as one preferences panel. The accessors return the sections directly. panels_ lets getValues and
 * setValues loop over both sections alike, and components_ keeps their widgets for
 * getComponentList.
 */
#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

namespace brelvo {

class AgendaViewPanel;
class CalendarViewPanel;

// The "View" page: the calendar-view section above the agenda section.
class ViewPreferencesPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit ViewPreferencesPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override { return components_; }
    PreferenceType getPreferenceType() const override { return PreferenceType::VIEW; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    CalendarViewPanel* calendarViewPanel() const { return calendarViewPanel_; }
    AgendaViewPanel* agendaViewPanel() const { return agendaViewPanel_; }

protected:
    void layoutPanel() override;

private:
    CalendarViewPanel* calendarViewPanel_;
    AgendaViewPanel* agendaViewPanel_;
    // The same two objects as the fields above, stored as base pointers so loops treat them alike.
    QList<PreferencesPanel*> panels_;
    QList<QWidget*> components_;
};

} // namespace brelvo
