/*
 * Builds the closing page of the connector wizards: a title, an explanation that names the
 * connector, and three radio buttons in one exclusive group. setValues runs when the page is
 * entered. It fills the explanation from either the typed name or the extended connector, and it
 * chooses which buttons show and which is checked by product version. getValues then turns the
 * checked button into at most one flag for the wizard to read.
 */
#include "UI/wizards/calendar/FinishPage.h"

#include "ui/core/utilities/RvFont.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brelvo {

FinishPage::FinishPage(QWidget* parent) : RvWizardPanel(parent) {
    titleLbl_ = new QLabel(text("wizard.calendar.final.title"), this);
    titleLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = new QLabel(this);
    explainLbl_->setWordWrap(true);
    nextOptionLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.final.next_option"), this);
    auto* group = new QButtonGroup(this);
    // Every button joins the same QButtonGroup, so checking one unchecks the other two.
    auto make = [this, group](const char* key) {
        auto* b = new QRadioButton(text(key), this);
        group->addButton(b);
        return b;
    };
    finishRdBtn_ = make("wizard.calendar.final.next_option.done");
    synchronizeRdBtn_ = make("wizard.calendar.final.next_option.sync");
    addSourceRdBtn_ = make("wizard.calendar.final.next_option.add_source");
    // The page is marked last and Back is turned off, so from here the wizard offers only Finish
    // or Cancel.
    setIsLastPage(true);
    setCanPrevious(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explainLbl_);
    layout->addWidget(nextOptionLbl_);
    auto* choices = new QVBoxLayout;
    choices->setSpacing(RBGAP);
    for (auto* b : {finishRdBtn_, synchronizeRdBtn_, addSourceRdBtn_}) choices->addWidget(b);
    layout->addLayout(choices);
    layout->addStretch(1);
}

// Only the sync and add-source choices write a flag. With "done" checked, or nothing checked, the
// map is empty, so a reader must treat a missing key as false.
WizardValues FinishPage::getValues() {
    if (synchronizeRdBtn_->isChecked()) return {{QStringLiteral("user.sync_now"), true}};
    if (addSourceRdBtn_->isChecked()) return {{QStringLiteral("user.add_source"), true}};
    return {};
}

void FinishPage::setValues(const WizardValues& values) {
    firePageValidEvent();
    fireDisableEvent();
    QString name;
    // A typed name is HTML-escaped because it goes into an <html> label. A name taken from the
    // connector being extended is inserted as it stands. With neither key, the placeholder becomes
    // an empty string.
    if (values.contains(QStringLiteral("calendar.name"))) {
        name = values.value(QStringLiteral("calendar.name")).toString().toHtmlEscaped();
    } else if (const auto extended = values.value(QStringLiteral("user.created_calendar")).value<std::shared_ptr<BrCalendar>>()) {
        name = extended->getName();
    }
    QString explanation = text("wizard.calendar.final.explain");
    // Every "<cal_name>" in the localized text is replaced; for example, a text "<cal_name> is
    // ready" with the name "Work" becomes "Work is ready".
    explanation.replace(QStringLiteral("<cal_name>"), name);
    explainLbl_->setText(QStringLiteral("<html>") + explanation + QStringLiteral("</html>"));
    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    // For product versions other than these two, the buttons keep whatever state and visibility
    // they were last given.
    if (getProductVersion() == QStringLiteral("ZOVADIV")) {
        synchronizeRdBtn_->setChecked(true);
        // A reused page offers the choice again to a kind that allows it.
        addSourceRdBtn_->setVisible(kind != QStringLiteral("outlook_google") && kind != QStringLiteral("hub_outlook"));
    } else if (getProductVersion() == QStringLiteral("CALENDAR")) {
        synchronizeRdBtn_->hide();
        finishRdBtn_->setChecked(true);
        // Adding a source is offered only when a multisync type is present, under either of its
        // two key names.
        addSourceRdBtn_->setVisible(values.contains(QStringLiteral("calendar.multisync.type")) ||
                                    values.contains(QStringLiteral("calendar.multisync.type.1")));
    }
}

} // namespace brelvo
