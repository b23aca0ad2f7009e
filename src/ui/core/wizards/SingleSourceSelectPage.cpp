/*
 * Adapts the multi-source kind page to a single choice stored under "nav.calendar_type". The value
 * "singlesource" is mapped to Hub or Google, and the page moves forward by itself when an imported
 * Hub address is present.
 */
#include "ui/core/wizards/SingleSourceSelectPage.h"

#include <QRadioButton>
#include <QTimer>

namespace brelvo {

SingleSourceSelectPage::SingleSourceSelectPage(QWidget* parent)
    : MultiSourceSelectPage(0, QStringLiteral("wizard.calendar.singlesource"), parent) {}

WizardValues SingleSourceSelectPage::getValues() { return {{QStringLiteral("nav.calendar_type"), selectedType()}}; }

WizardValues SingleSourceSelectPage::getValues(int n) {
    // Forward moves report the chosen kind, and backward moves report an empty value for it.
    if (n > 0) return getValues();
    return {{QStringLiteral("nav.calendar_type"), QString()}};
}

void SingleSourceSelectPage::setValues(const WizardValues& values) {
    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    QRadioButton* chosen = button(kind);
    bool advance = false;
    // For "singlesource", Hub is picked when an imported address is present and Google otherwise.
    if (kind == QStringLiteral("singlesource")) {
        advance = values.contains(QStringLiteral("hub.imported_url"));
        chosen = button(advance ? QStringLiteral("hub") : QStringLiteral("google"));
    }
    // Unknown or empty kinds fall back to Google.
    selectAndClick(chosen ? chosen : button(QStringLiteral("google")));
    applyOnlineState();
    // An imported Hub address needs no choice: the page moves on once it is shown.
    if (advance) QTimer::singleShot(0, this, [this] { fireNextPage(); });
}

bool SingleSourceSelectPage::isPageValid() { return continueWizard(); }

} // namespace brelvo
