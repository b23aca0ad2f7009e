/*
 * Builds the start-up section from three check boxes and maps them to three "true"/"false" keys.
 * The log-on box is hidden on macOS, the minimised box is hidden without a supported tray, and the
 * stay-on-top box is hidden when the product system property equals one particular name.
 */
#include "ui/core/preferences/panels/StartupPanel.h"

#include "core/util/Platform.h"
#include "core/util/SystemProperties.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UITray.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace brelvo {

StartupPanel::StartupPanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.general.startup"));
    // The label key is chosen per platform, even though lines below hide the box on macOS.
    startupCbx_ = new QCheckBox(text(Platform::isMac() ? "preferences.general.startup.default_startup.mac"
                                                       : "preferences.general.startup.default_startup.win"),
                                this);
    minimizedCbx_ = new QCheckBox(text("preferences.general.startup.startup_minimized"), this);
    onTopChk_ = new QCheckBox(text("preferences.general.startup.ontop"), this);
    const UITray* tray = ManagerFactory::getUITray();
    startupCbx_->setVisible(!Platform::isMac());
    // A null tray hides the box just as an unsupported tray does.
    minimizedCbx_->setVisible(tray && tray->isTraySupported());
    // A missing product property reads as an empty string, so the box is shown.
    onTopChk_->setVisible(SystemProperties::get(QStringLiteral("brelvo.product")).value_or(QString()) != QLatin1String("Brelvo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, 5, 0);
    layout->setSpacing(COMPONENT_GAP);
    layout->addWidget(startupCbx_);
    layout->addWidget(minimizedCbx_);
    layout->addWidget(onTopChk_);
    layout->addStretch();
}

QList<QWidget*> StartupPanel::getComponentList() const { return {startupCbx_, minimizedCbx_, onTopChk_}; }

// The answer comes from the platform alone, matching the rule in the constructor, not from the
// widget's current visibility.
bool StartupPanel::startupCbxIsVisible() const { return !Platform::isMac(); }

// Hidden boxes are still written, with their checked state.
QMap<QString, QString> StartupPanel::getValues() const {
    const auto flag = [](const QCheckBox* box) { return box->isChecked() ? QStringLiteral("true") : QStringLiteral("false"); };
    return {{QStringLiteral("startup.default_startup"), flag(startupCbx_)},
            {QStringLiteral("startup.default_minimize"), flag(minimizedCbx_)},
            {QStringLiteral("always_on_top"), flag(onTopChk_)}};
}

void StartupPanel::setValues(const QMap<QString, QString>& values) {
    const auto startup = values.constFind(QStringLiteral("startup.default_startup"));
    // A missing key checks the box. On macOS a stored value always unchecks it.
    startupCbx_->setChecked(startup == values.cend() ? true : (*startup == QLatin1String("true") && !Platform::isMac()));
    // A missing key unchecks the box.
    minimizedCbx_->setChecked(values.value(QStringLiteral("startup.default_minimize")) == QLatin1String("true"));
    const auto onTop = values.constFind(QStringLiteral("always_on_top"));
    // A missing key leaves the box as it was.
    if (onTop != values.cend()) onTopChk_->setChecked(*onTop == QLatin1String("true"));
}

} // namespace brelvo
