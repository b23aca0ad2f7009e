/*
 * Builds a fixed-size modal dialog around the shared proxy panel and loads it from the whole
 * configuration. On OK it saves and applies the panel's values only when the panel's connection
 * test passes; a failed test shows an error and leaves the dialog open. Cancel rejects without
 * saving, and any other command is passed on to the panel.
 */
#include "ui/core/wizards/ProxyPreferencesDialog.h"

#include "core/business/BConfiguration.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/preferences/panels/ProxyPanel.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelvo {

namespace {
QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }
} // namespace

ProxyPreferencesDialog::ProxyPreferencesDialog(QWidget* owner) : ProxyPreferencesDialog(owner, true) {}

ProxyPreferencesDialog::ProxyPreferencesDialog(QWidget* owner, bool show) : QDialog(owner) {
    setModal(true);
    init();
    setValues();
    // Values are loaded before the modal run, so the panel opens showing the stored settings.
    if (show) ModalRunner::run(this);
}

void ProxyPreferencesDialog::init() {
    setGeometry(400, 290, 460, 300);
    // The fixed size matches the geometry, so the dialog cannot be resized.
    setFixedSize(460, 300);
    setWindowTitle(text("preferences.network.defaults"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    auto* header = new QLabel(text("preferences.network.defaults.proxy_header"), this);
    header->setTextFormat(Qt::PlainText);
    header->setFont(RvFont(RvFont::H1).font());
    panel_ = new ProxyPanel(this);
    panel_->setDialogMode(true);
    okBtn_ = new QPushButton(text("confirm.ok"), this);
    cancelBtn_ = new QPushButton(text("confirm.cancel"), this);
    connect(okBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("OK")); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("CANCEL")); });
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(okBtn_);
    buttons->addWidget(cancelBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(header);
    layout->addWidget(panel_, 1);
    layout->addLayout(buttons);
}

void ProxyPreferencesDialog::setValues() {
    // The panel receives every configuration entry, not only the proxy ones.
    values_ = BConfiguration::getInstance().getAll();
    panel_->setValues(values_);
}

bool ProxyPreferencesDialog::testZovadivion() { return panel_->testZovadivion(false); }

void ProxyPreferencesDialog::saveSettings() {
    auto& conf = BConfiguration::getInstance();
    // The panel's values are written first so that setProxySettings puts the new ones in force.
    conf.setAll(panel_->getValues());
    conf.setProxySettings();
}

void ProxyPreferencesDialog::actionPerformed(const QString& command) {
    if (command == QStringLiteral("OK")) {
        // The test runs on the values still in the panel, before anything is saved, so a failure
        // leaves the stored settings untouched.
        if (testZovadivion()) {
            saveSettings();
            done(QDialog::Accepted);
        } else {
            CustomOptionPane::showMessageDialog(this, QStringLiteral("There was an error establishing an Internet connection."),
                                                QStringLiteral("Proxy Validation Error"), CustomOptionPane::ERROR_MESSAGE);
        }
    } else if (command == QStringLiteral("CANCEL")) {
        done(QDialog::Rejected);
    } else {
        panel_->actionPerformed(command);
    }
}

} // namespace brelvo
