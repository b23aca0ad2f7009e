/*
 * Shows the proxy section under the Network header. Values, the change check and testZovadivion
 * are all forwarded to the section, and its results are returned unchanged.
 */
#include "ui/core/preferences/panels/NetworkPreferencesPanel.h"

#include "ui/core/preferences/panels/ProxyPanel.h"

namespace brelvo {

NetworkPreferencesPanel::NetworkPreferencesPanel(QWidget* parent) : PreferencesPanel(parent), proxyPanel_(new ProxyPanel(this)) {
    showHeader(text("preferences.network"), text("preferences.network.description"), headerIcon(PreferenceType::NETWORK));
    components_ = proxyPanel_->getComponentList();
}

QMap<QString, QString> NetworkPreferencesPanel::getValues() const { return proxyPanel_->getValues(); }
void NetworkPreferencesPanel::setValues(const QMap<QString, QString>& values) { proxyPanel_->setValues(values); }
bool NetworkPreferencesPanel::isProxySettingsChanged() { return proxyPanel_->isProxySettingsChanged(); }
bool NetworkPreferencesPanel::testZovadivion() { return proxyPanel_->testZovadivion(); }
// The proxy section gets a fixed height of 300 pixels and a 5-pixel margin on each side.
void NetworkPreferencesPanel::layoutPanel() { proxyPanel_->setGeometry(5, componentTop, width() - 10, 300); }

} // namespace brelvo
