#pragma once

#include "ui/core/wizards/RvWizardController.h"

#include <initializer_list>
#include <memory>

namespace brelvo {

// The base of the two connector wizards (a new connector, one more source for a
// connector): a dialog of fixed size whose pages all report to the wizard, rules that
// are left out when a page is missing, and a use that starts afresh on its first page
// over the middle of the main window.
class ConnectorWizard : public RvWizardController, public RvWizardPageListener {
    Q_OBJECT
public:
    static constexpr int WIDTH = 502;
    static constexpr int HEIGHT = 427;

    ~ConnectorWizard() override;

    RvDialog* getDialog() const { return dialog(); }
    // The connectors stored by the current use.
    const WizardCalendarList& getCalendars() const { return calendarList_; }
    bool isSyncDone() override;

    // The connector stored or extended by the current use (empty until then).
    std::shared_ptr<BrCalendar> finalizedCalendar;

protected:
    // A hidden wizard titled with the text of `titleKey`.
    explicit ConnectorWizard(const char* titleKey);

    // Hands the wizard its pages, hidden, each reporting to the wizard.
    void installPages(const QList<RvWizardPanel*>& pages);
    void rule(RvWizardPanel* from, RvWizardPanel* to, std::initializer_list<Attribute> conditions = {});
    // Forgets the last use: no connector stored, no values, Cancel allowed everywhere.
    void startUse();
    // Shows the wizard on `start`, entered with the wizard's values as its first page.
    void showStartPage(RvWizardPanel* start);
    void userWindowClosing() override;

    WizardCalendarList calendarList_;
    bool calendarsSaved_ = false;
};

} // namespace brelvo
