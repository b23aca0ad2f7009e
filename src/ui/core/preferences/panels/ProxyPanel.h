#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brelvo {

class RvTextField;

// Direct connection or an HTTP proxy: host and port for HTTP and HTTPS, user and
// password, and a test of the connection with the values on screen. The first-run
// proxy dialog shows the same controls in its own mode (`setDialogMode`).
class ProxyPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit ProxyPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::NETWORK; }
    // With the direct connection only "proxy.enabled", so the stored proxy stays; in
    // dialog mode always all seven keys.
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    void actionPerformed(const QString& command) override;
    void setProxyEditable(bool enabled);
    bool isProxySettingsChanged();
    // Opens a connection to the maker's home page, directly or through the proxy on
    // screen; the stored proxy settings are put back afterwards unless `reapplyStored`
    // is false. Never throws.
    bool testZovadivion(bool reapplyStored = true);
    // The first-run dialog's variant: no title, no test row, any "proxy.enabled" but
    // "false" reads as a proxy, and every key is written.
    void setDialogMode(bool dialogMode);

    QRadioButton* directButton() const { return directRdBtn_; }
    QRadioButton* proxyButton() const { return proxyRdBtn_; }
    QCheckBox* sameForAllCheckBox() const { return proxyForAllChk_; }
    RvTextField* httpHostField() const { return proxyHttpHostFld_; }
    RvTextField* httpPortField() const { return proxyHttpPortFld_; }
    RvTextField* httpsHostField() const { return proxyHttpsHostFld_; }
    RvTextField* httpsPortField() const { return proxyHttpsPortFld_; }
    RvTextField* userField() const { return proxyUserFld_; }
    QLineEdit* passwordField() const { return proxyPasswordFld_; }
    QPushButton* testButton() const { return testBtn_; }

private:
    QRadioButton* directRdBtn_;
    QRadioButton* proxyRdBtn_;
    QCheckBox* proxyForAllChk_;
    RvTextField* proxyHttpHostFld_;
    RvTextField* proxyHttpPortFld_;
    RvTextField* proxyHttpsHostFld_;
    RvTextField* proxyHttpsPortFld_;
    RvTextField* proxyUserFld_;
    QLineEdit* proxyPasswordFld_;
    QLabel* testLbl_;
    QPushButton* testBtn_;
    QMap<QString, QString> lastValues_;
    bool dialogMode_ = false;
};

} // namespace brelvo
