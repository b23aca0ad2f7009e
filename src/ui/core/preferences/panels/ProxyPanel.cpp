/*
 * Builds the network preferences section that chooses between a direct connection and a proxy,
 * with host and port rows for HTTP and HTTPS, user and password. setValues keeps the loaded map in
 * lastValues_, fills the fields and calls setProxyEditable, which enables each field from the
 * radio buttons and the same-for-all box. getValues reads the screen back into the same keys, and
 * isProxySettingsChanged compares the two maps. testZovadivion sets the screen's proxy as system
 * properties for one probe and then clears them. setDialogMode changes how the enabled flag is
 * read and written, so it must be called before setValues to affect it.
 */
#include "ui/core/preferences/panels/ProxyPanel.h"

#include "core/business/BConfiguration.h"
#include "core/util/HttpClient.h"
#include "core/util/SystemProperties.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/utilities/IntegerDocument.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

// Used only by testZovadivion, for the case where there is no test address.
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ProxyPanel");

// These seven keys are shared by getValues, setValues and isProxySettingsChanged, so a key renamed
// here changes all three together.
const QString ENABLED = QStringLiteral("proxy.enabled");
const QString HTTP_HOST = QStringLiteral("proxy.http_host");
const QString HTTP_PORT = QStringLiteral("proxy.http_port");
const QString HTTPS_HOST = QStringLiteral("proxy.https_host");
const QString HTTPS_PORT = QStringLiteral("proxy.https_port");
const QString USER = QStringLiteral("proxy.user");
const QString PASSWORD = QStringLiteral("proxy.password");

} // namespace

ProxyPanel::ProxyPanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.network.defaults"));
    directRdBtn_ = new QRadioButton(text("preferences.network.defaults.direct_connection"), this);
    proxyRdBtn_ = new QRadioButton(text("preferences.network.defaults.proxy_connection"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(directRdBtn_);
    group->addButton(proxyRdBtn_);
    // Direct is the starting choice; the constructor ends with setProxyEditable(false) so the
    // fields agree with it.
    directRdBtn_->setChecked(true);
    proxyForAllChk_ = new QCheckBox(text("preferences.network.defaults.proxy.same_for_all"), this);
    // Checked by default, so the HTTPS fields start disabled and follow the HTTP row.
    proxyForAllChk_->setChecked(true);
    // Connected to clicked rather than toggled, so the setChecked calls in setValues do not
    // re-enter actionPerformed; setValues calls setProxyEditable itself.
    connect(directRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("SET_DIRECT")); });
    connect(proxyRdBtn_, &QRadioButton::clicked, this, [this] { actionPerformed(QStringLiteral("SET_PROXY")); });
    connect(proxyForAllChk_, &QCheckBox::clicked, this, [this] { actionPerformed(QStringLiteral("SET_PROXY_FORALL")); });

    proxyHttpHostFld_ = new RvTextField(this);
    proxyHttpPortFld_ = new RvTextField(this);
    proxyHttpsHostFld_ = new RvTextField(this);
    proxyHttpsPortFld_ = new RvTextField(this);
    for (RvTextField* port : {proxyHttpPortFld_, proxyHttpsPortFld_}) {
        // 65535, the largest TCP port number, is passed as the validator's bound.
        port->setValidator(new IntegerDocument(65535, port));
        port->setFixedWidth(45);
    }
    proxyUserFld_ = new RvTextField(16, this);
    proxyPasswordFld_ = new QLineEdit(this);
    proxyPasswordFld_->setEchoMode(QLineEdit::Password);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(COMPONENT_GAP);
    grid->addWidget(smallLabel(text("preferences.network.defaults.proxy.host_http"), this), 0, 0);
    grid->addWidget(proxyHttpHostFld_, 0, 1);
    grid->addWidget(smallLabel(text("preferences.network.defaults.proxy.port"), this), 0, 2);
    grid->addWidget(proxyHttpPortFld_, 0, 3);
    grid->addWidget(smallLabel(text("preferences.network.defaults.proxy.host_https"), this), 1, 0);
    grid->addWidget(proxyHttpsHostFld_, 1, 1);
    grid->addWidget(smallLabel(text("preferences.network.defaults.proxy.port"), this), 1, 2);
    grid->addWidget(proxyHttpsPortFld_, 1, 3);
    grid->addWidget(smallLabel(text("preferences.network.defaults.proxy.user"), this), 2, 0);
    grid->addWidget(proxyUserFld_, 2, 1);
    grid->addWidget(smallLabel(text("preferences.network.defaults.proxy.password"), this), 3, 0);
    grid->addWidget(proxyPasswordFld_, 3, 1);
    // The empty fifth column takes all spare width, so the fields keep their own sizes at the
    // left.
    grid->setColumnStretch(4, 1);

    testLbl_ = smallLabel(text("preferences.network.defaults.test_connection"), this, true);
    testBtn_ = new QPushButton(QStringLiteral("Test Zovadivion"), this);
    connect(testBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("TEST_ZOVADIVION")); });

    auto* layout = new QVBoxLayout(this);
    // The top margin clears the header label's height plus VGAP.
    layout->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, HGAP, 0);
    layout->setSpacing(COMPONENT_GAP);
    layout->addWidget(directRdBtn_);
    layout->addWidget(proxyRdBtn_);
    layout->addSpacing(VGAP - COMPONENT_GAP);
    layout->addWidget(proxyForAllChk_);
    layout->addSpacing(VGAP - COMPONENT_GAP);
    layout->addLayout(grid);
    layout->addSpacing(VGAP - COMPONENT_GAP);
    layout->addWidget(testLbl_);
    layout->addWidget(testBtn_, 0, Qt::AlignRight);
    layout->addStretch();
    // This matches the checked direct button, so every proxy field starts disabled.
    setProxyEditable(false);
}

// Dialog mode also makes getValues write every key, and makes setValues read any "proxy.enabled"
// other than "false" as a proxy.
void ProxyPanel::setDialogMode(bool dialogMode) {
    dialogMode_ = dialogMode;
    headerLbl_->setVisible(!dialogMode);
    testLbl_->setVisible(!dialogMode);
    testBtn_->setVisible(!dialogMode);
    if (dialogMode) layout()->setContentsMargins(HGAP, 0, HGAP, 0);
}

// The test button is left out of this list.
QList<QWidget*> ProxyPanel::getComponentList() const {
    return {directRdBtn_, proxyForAllChk_, proxyHttpHostFld_, proxyHttpPortFld_, proxyHttpsHostFld_,
            proxyHttpsPortFld_, proxyPasswordFld_, proxyRdBtn_, proxyUserFld_};
}

void ProxyPanel::actionPerformed(const QString& command) {
    if (command == QStringLiteral("SET_DIRECT")) {
        setProxyEditable(false);
    } else if (command == QStringLiteral("SET_PROXY")) {
        setProxyEditable(true);
    } else if (command == QStringLiteral("SET_PROXY_FORALL")) {
        // The HTTPS row is editable only with the proxy chosen and same-for-all unchecked. For
        // example, with the proxy chosen and the box just unchecked, both HTTPS fields become
        // enabled.
        const bool separate = !proxyForAllChk_->isChecked() && proxyRdBtn_->isChecked();
        proxyHttpsHostFld_->setEnabled(separate);
        proxyHttpsPortFld_->setEnabled(separate);
    } else if (command == QStringLiteral("TEST_ZOVADIVION")) {
        // The default reapplyStored is true, so the stored proxy settings are put back once the
        // test has run.
        const bool ok = testZovadivion();
        const QString title = text("preferences.network.defaults.test_connection.title");
        if (ok)
            CustomOptionPane::showMessageDialog(this, text("preferences.network.defaults.test_connection.message_success"), title,
                                                CustomOptionPane::INFORMATION_MESSAGE);
        else
            CustomOptionPane::showMessageDialog(this, text("preferences.network.defaults.test_connection.message_error"), title,
                                                CustomOptionPane::ERROR_MESSAGE);
    }
}

void ProxyPanel::setProxyEditable(bool enabled) {
    proxyHttpHostFld_->setEnabled(enabled);
    proxyHttpPortFld_->setEnabled(enabled);
    proxyForAllChk_->setEnabled(enabled);
    // With same-for-all checked, getValues copies the HTTP row into the HTTPS keys, so the HTTPS
    // fields stay disabled.
    const bool https = enabled && !proxyForAllChk_->isChecked();
    proxyHttpsHostFld_->setEnabled(https);
    proxyHttpsPortFld_->setEnabled(https);
    proxyUserFld_->setEnabled(enabled);
    proxyPasswordFld_->setEnabled(enabled);
}

// Direct outside dialog mode gives only {"proxy.enabled": "false"}, which leaves the stored host,
// port and credentials as they are. With same-for-all and HTTP "p:8080", https_host becomes "p"
// and https_port "8080", whatever the HTTPS fields hold.
QMap<QString, QString> ProxyPanel::getValues() const {
    QMap<QString, QString> values;
    const bool proxy = proxyRdBtn_->isChecked();
    values.insert(ENABLED, proxy ? QStringLiteral("true") : QStringLiteral("false"));
    // Returning early keeps the stored proxy fields out of the map when the proxy is off.
    if (!proxy && !dialogMode_) return values;
    values.insert(HTTP_HOST, proxyHttpHostFld_->text());
    values.insert(HTTP_PORT, proxyHttpPortFld_->text());
    const bool same = proxyForAllChk_->isChecked();
    values.insert(HTTPS_HOST, same ? proxyHttpHostFld_->text() : proxyHttpsHostFld_->text());
    values.insert(HTTPS_PORT, same ? proxyHttpPortFld_->text() : proxyHttpsPortFld_->text());
    values.insert(USER, proxyUserFld_->text());
    values.insert(PASSWORD, proxyPasswordFld_->text());
    return values;
}

void ProxyPanel::setValues(const QMap<QString, QString>& values) {
    // Kept as the baseline for isProxySettingsChanged.
    lastValues_ = values;
    const QString enabledText = values.value(ENABLED, QStringLiteral("false"));
    // A missing key reads as "false". In dialog mode a value such as "yes" still counts as a
    // proxy, while normal mode accepts only the exact text "true".
    const bool enabled = dialogMode_ ? enabledText != QLatin1String("false") : enabledText == QLatin1String("true");
    const QString httpHost = values.value(HTTP_HOST), httpPort = values.value(HTTP_PORT);
    const QString httpsHost = values.value(HTTPS_HOST), httpsPort = values.value(HTTPS_PORT);
    // Equal HTTP and HTTPS pairs, including both missing and so both empty, are shown as
    // same-for-all with the HTTPS fields blank.
    if (httpsHost == httpHost && httpsPort == httpPort) {
        proxyForAllChk_->setChecked(true);
        proxyHttpsHostFld_->setText(QString());
        proxyHttpsPortFld_->setText(QString());
    } else {
        proxyHttpsHostFld_->setText(httpsHost);
        proxyHttpsPortFld_->setText(httpsPort);
    }
    (enabled ? proxyRdBtn_ : directRdBtn_)->setChecked(true);
    proxyHttpHostFld_->setText(httpHost);
    proxyHttpPortFld_->setText(httpPort);
    proxyUserFld_->setText(values.value(USER));
    proxyPasswordFld_->setText(values.value(PASSWORD));
    setProxyEditable(enabled);
}

bool ProxyPanel::isProxySettingsChanged() {
    // Missing keys are filled with the defaults getValues would produce, so an absent stored key
    // and an empty field compare equal.
    if (!lastValues_.contains(ENABLED)) lastValues_.insert(ENABLED, QStringLiteral("false"));
    for (const QString& key : {HTTP_HOST, HTTP_PORT, HTTPS_HOST, HTTPS_PORT, USER, PASSWORD})
        if (!lastValues_.contains(key)) lastValues_.insert(key, QString());
    const QMap<QString, QString> onScreen = getValues();
    // A switch between direct and proxy counts as a change whatever the fields hold.
    if (lastValues_.value(ENABLED) != onScreen.value(ENABLED)) return true;
    // Both sides are direct here, so field edits do not count; getValues would not have written
    // them outside dialog mode.
    if (lastValues_.value(ENABLED) == QLatin1String("false")) return false;
    for (const QString& key : {HTTP_HOST, HTTP_PORT, HTTPS_HOST, HTTPS_PORT, USER, PASSWORD}) {
        // A key missing from the screen's map counts as a change.
        if (!onScreen.contains(key) || onScreen.value(key) != lastValues_.value(key)) return true;
    }
    return false;
}

bool ProxyPanel::testZovadivion(bool reapplyStored) {
    // The wait cursor goes on the top-level window, so it covers the whole dialog during the
    // blocking probe.
    QWidget* cursorOwner = window();
    cursorOwner->setCursor(Qt::WaitCursor);
    // Clearing first keeps a stored proxy from carrying the direct probe, or from mixing with the
    // values on screen.
    BConfiguration::clearProxySettings();
    bool ok = false;
    const QString address = URLFactory(URLFactory::BRELVO_HOME).getURL();
    // An empty address returns false without any network attempt.
    if (address.isEmpty()) {
        LOG4CXX_DEBUG(logger, "No test page for this product");
    } else if (!proxyRdBtn_->isChecked()) {
        // 1000 is the limit passed to the probe.
        ok = HttpClient::probe(address, 1000);
    } else {
        const QString host = proxyHttpHostFld_->text();
        const QString portText = proxyHttpPortFld_->text();
        bool portOk = true;
        // Only the HTTP row is tested; the HTTPS fields are ignored. An empty port means 80, "abc"
        // fails toInt, and "70000" fails the range check; the last two return false without a
        // probe, as does an empty host.
        const int port = portText.isEmpty() ? 80 : portText.toInt(&portOk);
        if (!host.isEmpty() && portOk && port >= 0 && port <= 65535) {
            for (const char* scheme : {"http", "https"}) {
                SystemProperties::set(QString::fromLatin1(scheme) + QStringLiteral(".proxyHost"), host);
                SystemProperties::set(QString::fromLatin1(scheme) + QStringLiteral(".proxyPort"), QString::number(port));
            }
            SystemProperties::set(QStringLiteral("proxySet"), QStringLiteral("true"));
            // Credentials are set only when a user name is given, so an empty user probes without
            // authentication.
            if (!proxyUserFld_->text().isEmpty()) BConfiguration::setProxyAuthenticaton(proxyUserFld_->text(), proxyPasswordFld_->text());
            ok = HttpClient::probe(address, 1000);
            // The test's proxy never stays in force on its own.
            BConfiguration::clearProxySettings();
        }
    }
    // With reapplyStored false, the proxy properties stay cleared after the test.
    if (reapplyStored) BConfiguration::getInstance().setProxySettings();
    cursorOwner->unsetCursor();
    return ok;
}

} // namespace brelvo
