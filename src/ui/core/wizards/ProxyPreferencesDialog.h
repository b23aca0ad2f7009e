#pragma once

#include <QDialog>
#include <QMap>

class QPushButton;

namespace brelvo {

class ProxyPanel;

// The proxy settings of a first start, before anything else is set up: the proxy
// controls of the network page, accepted only after a successful connection test and
// then stored and put in force at once.
class ProxyPreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog over `owner`, shows it and returns when it has closed.
    explicit ProxyPreferencesDialog(QWidget* owner);
    // Builds the dialog without showing it.
    ProxyPreferencesDialog(QWidget* owner, bool show);

    void actionPerformed(const QString& command);
    bool testZovadivion();
    void saveSettings();
    ProxyPanel* proxyPanel() const { return panel_; }
    QPushButton* okButton() const { return okBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }

private:
    void init();
    void setValues();

    QMap<QString, QString> values_;
    ProxyPanel* panel_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

} // namespace brelvo
