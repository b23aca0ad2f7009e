/*
 * Shows the connector a wizard is about to create or extend, as a table of its sources with type,
 * name and location. setValues rebuilds that connector from the wizard's values: either two new
 * sources for a new connector, or a copy of an existing connector with one more source. getValues
 * hands the connector back to the wizard under calendar.
 */
#include "UI/wizards/calendar/CalendarConfirmationPage.h"

#include "UI/wizards/calendar/CalendarWizard.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace brelvo {
namespace {
// Turns a missing source into an exception naming the kind and the index, so no null source
// reaches the connector or the table.
std::shared_ptr<SyncSource> requiredSource(const QString& type, const WizardValues& values, int index) {
    auto source = CalendarWizard::createMultiSyncCalendarSource(type, values, index);
    if (!source) throw std::runtime_error("No " + type.toStdString() + " source was chosen for side " + std::to_string(index));
    return source;
}
} // namespace

CalendarConfirmationPage::CalendarConfirmationPage(QWidget* parent) : RvWizardPanel(parent) {
    duplicateUrl_ = URLFactory(URLFactory::EVENT_DUPLICATION).getURL();
    titleLbl_ = new QLabel(text("wizard.calendar.confirm.title"), this);
    titleLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = new QLabel(this);
    explainLbl_->setFont(RvFont(RvFont::Default).font());
    explainLbl_->setWordWrap(true);
    sourceTable_ = new QTreeWidget(this);
    sourceTable_->setColumnCount(3);
    sourceTable_->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Location")});
    sourceTable_->setRootIsDecorated(false);
    sourceTable_->setFixedHeight(230);
    sourceTable_->header()->setStretchLastSection(true);
    duplicateLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.synchronize.duplicate_info"), this);
    duplicateLbl_->setWordWrap(true);
    duplicateLnk_ = new LinkLabel(QStringLiteral("<html>") + text("wizard.calendar.synchronize.duplicate_info.link"),
                                  IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), this);
    // The listener captures a copy of the address, not the page.
    const QString url = duplicateUrl_;
    duplicateLnk_->addActionListener([url](const ActionEvent& e) { URLActionListener(url).actionPerformed(e); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explainLbl_);
    layout->addWidget(sourceTable_);
    auto* hint = new QHBoxLayout;
    hint->setSpacing(3);
    hint->addWidget(duplicateLbl_, 1);
    hint->addWidget(duplicateLnk_);
    layout->addLayout(hint);
    layout->addStretch(1);
}

WizardValues CalendarConfirmationPage::getValues() {
    return {{QStringLiteral("calendar"), QVariant::fromValue(calendar_)}};
}

// Any n above 0 returns the connector; 0 or a negative n puts an empty string under calendar
// instead.
WizardValues CalendarConfirmationPage::getValues(int n) {
    if (n > 0) return getValues();
    return {{QStringLiteral("calendar"), QString()}};
}

void CalendarConfirmationPage::setValues(const WizardValues& values) {
    // When the wizard was opened on an existing connector, that connector becomes the base for the
    // extend branch below.
    const auto extended = values.value(QStringLiteral("user.created_calendar")).value<std::shared_ptr<BrCalendar>>();
    if (extended) calendar_ = extended;
    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    const QString name = values.value(QStringLiteral("calendar.name")).toString();
    struct Sides {
        const char* kind;
        const char* first;
        const char* second;
    };
    // Each fixed kind names its two source kinds, and both are built with index 0; for example,
    // hub_outlook yields an outlook source first and a hub source second.
    static const Sides fixed[] = {{"outlook_google", "outlook", "google"},       {"appleical_google", "appleical", "google"},
                                  {"hub_outlook", "outlook", "hub"},             {"outlook_thirtyboxes", "outlook", "thirtyboxes"},
                                  {"hub_appleical", "appleical", "hub"},         {"appleical_thirtyboxes", "appleical", "thirtyboxes"}};
    QString explanation = text("wizard.calendar.confirm.explain");
    bool built = false;
    std::shared_ptr<SyncSource> first;
    std::shared_ptr<SyncSource> second;
    if (kind == QStringLiteral("multisync")) {
        // A multisync connector reads each side's kind from its own key and builds the two sides
        // with indexes 1 and 2.
        first = requiredSource(values.value(QStringLiteral("calendar.multisync.type.1")).toString(), values, 1);
        second = requiredSource(values.value(QStringLiteral("calendar.multisync.type.2")).toString(), values, 2);
        built = true;
    } else {
        for (const auto& f : fixed) {
            if (kind != QLatin1String(f.kind)) continue;
            first = requiredSource(QString::fromLatin1(f.first), values, 0);
            second = requiredSource(QString::fromLatin1(f.second), values, 0);
            built = true;
        }
    }
    // A new connector starts enabled with its two sources in order. The name is HTML-escaped
    // before it goes into the explanation, which is shown as rich text.
    if (built) {
        calendar_ = std::make_shared<BrCalendar>();
        calendar_->setName(name);
        calendar_->setEnabled(true);
        calendar_->getSyncSources().append(first);
        calendar_->getSyncSources().append(second);
        explanation.replace(QStringLiteral("<cal_name>"), name.toHtmlEscaped());
    } else if (calendar_) {
        // Extending builds a new BrCalendar by copying the base, then appends one source of the
        // kind under calendar.multisync.type, built with index 0.
        calendar_ = std::make_shared<BrCalendar>(*calendar_);
        calendar_->getSyncSources().append(
            requiredSource(values.value(QStringLiteral("calendar.multisync.type")).toString(), values, 0));
        calendar_->setEnabled(true);
        explanation.replace(QStringLiteral("<cal_name>"), calendar_->getName());
    }
    explainLbl_->setText(QStringLiteral("<html>") + explanation + QStringLiteral("</html>"));
    // If calendar_ is still null, the table keeps its previous rows, yet the page is still
    // declared valid.
    if (calendar_) showSources(BrCalendar(*calendar_));
    firePageValidEvent();
}

void CalendarConfirmationPage::showSources(const BrCalendar& calendar) {
    sourceTable_->clear();
    for (const auto& source : calendar.getSyncSources()) {
        const auto kind = source->getCalendarType();
        // A source without a calendar type gets an empty Type cell; the tooltip repeats the
        // location, which the stretched last column may cut off.
        auto* row = new QTreeWidgetItem(sourceTable_, {kind ? getName(*kind) : QString(), source->getName(), source->getSource()});
        row->setToolTip(2, source->getSource());
    }
    sourceTable_->scrollToTop();
}

} // namespace brelvo
