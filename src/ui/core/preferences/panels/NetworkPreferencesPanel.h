#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

namespace brelvo {

class ProxyPanel;

// The "Network" page: the proxy section under the page's header; the dialog asks it
// whether the proxy changed and has it test the connection before anything is stored.
class NetworkPreferencesPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit NetworkPreferencesPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override { return components_; }
    PreferenceType getPreferenceType() const override { return PreferenceType::NETWORK; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    bool isProxySettingsChanged();
    bool testZovadivion();
    ProxyPanel* proxyPanel() const { return proxyPanel_; }

protected:
    void layoutPanel() override;

private:
    ProxyPanel* proxyPanel_;
    QList<QWidget*> components_;
};

} // namespace brelvo
