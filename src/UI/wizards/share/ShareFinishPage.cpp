/*
 * Shows the share wizard's last page, with no way back. setValues works out which connector name
 * to display and puts it, bold and HTML-escaped, into the explanation text. getValues always asks
 * the wizard to open the permissions page and to synchronise.
 */
#include "UI/wizards/share/ShareFinishPage.h"

#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"

#include <QVBoxLayout>

namespace brelvo {
namespace {
// Gives an empty name when the key is missing, the list is empty or its first entry is null.
QString firstName(const WizardValues& values, const char* key) {
    const auto list = values.value(QString::fromLatin1(key)).value<WizardCalendarList>();
    return list.isEmpty() || !list.first() ? QString() : list.first()->getName();
}
} // namespace

ShareFinishPage::ShareFinishPage(QWidget* parent) : RvWizardPanel(parent) {
    setIsLastPage(true);
    setCanPrevious(false);
    const QFont textFont = RvFont(RvFont::Point11).font();
    headerLbl_ = new RvLabel(text("wizard.share.finish.header"), this);
    headerLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = new RvLabel(this);
    explainLbl_->setTextFormat(Qt::RichText);
    explainLbl_->setWordWrap(true);
    explainLbl_->setFont(textFont);
    // The html prefix makes the label treat the localised text as markup.
    finishExplainLbl_ = new RvLabel(QStringLiteral("<html>") + text("wizard.share.finish.finish_explain"), this);
    finishExplainLbl_->setTextFormat(Qt::RichText);
    finishExplainLbl_->setWordWrap(true);
    finishExplainLbl_->setFont(textFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 10);
    layout->setSpacing(0);
    layout->addWidget(headerLbl_);
    layout->addSpacing(VGAP);
    layout->addWidget(explainLbl_);
    layout->addSpacing(20);
    layout->addWidget(finishExplainLbl_);
    layout->addStretch(1);
}

WizardValues ShareFinishPage::getValues() {
    return {{QStringLiteral("user.open_permissions"), true}, {QStringLiteral("user.sync_now"), true}};
}

void ShareFinishPage::setValues(const WizardValues& values) {
    // Precedence: hub_outlook and hub_google take the first entry of their own list, even when
    // that yields an empty name. Otherwise calendar.name is used whenever the key exists, and only
    // then the connector's own name. Example: hub_google with an empty google list shows an empty
    // name and does not fall back.
    const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
    QString name;
    if (kind == QStringLiteral("hub_outlook")) {
        name = firstName(values, "outlook.calendar_list");
    } else if (kind == QStringLiteral("hub_google")) {
        name = firstName(values, "google.calendar_list");
    } else if (values.contains(QStringLiteral("calendar.name"))) {
        name = values.value(QStringLiteral("calendar.name")).toString();
    } else if (const auto calendar = values.value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>()) {
        name = calendar->getName();
    }
    QString explain = text("wizard.share.finish.explain");
    // Escaping keeps characters such as < or & in a name from becoming markup; every placeholder
    // occurrence is replaced.
    explain.replace(QStringLiteral("<original_name>"), QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b>"));
    explainLbl_->setText(QStringLiteral("<html>") + explain + QStringLiteral("</html>"));
}

} // namespace brelvo
