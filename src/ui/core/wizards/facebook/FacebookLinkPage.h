#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

class QPushButton;
class QVBoxLayout;

namespace brelvo {

// A Facebook wizard page whose Next opens only once one of its buttons has opened a
// page of Facebook's site in the browser.
class FacebookLinkPage : public RvWizardPanel {
    Q_OBJECT
public:
    using RvWizardPanel::getValues;
    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return buttonClicked_; }
    void setValues(const WizardValues&) override;
    // A button's command opens its page and makes the page valid.
    void actionPerformed(const QString& command);
    QPushButton* button(const QString& command) const;

protected:
    FacebookLinkPage(const char* headerKey, QWidget* parent);
    void addButton(const char* infoKey, const char* buttonKey, const QString& command, const QString& url);
    void addPicture(const QPixmap& picture);
    void finishLayout(const char* continueKey);
    // The address of a page of Facebook's site.
    static QString siteUrl(const QString& path);

private:
    QVBoxLayout* layout_ = nullptr;
    QList<std::pair<QString, QString>> commands_;
    bool buttonClicked_ = false;
};

} // namespace brelvo
