#pragma once

#include "ui/core/listener/ActionListener.h"
#include "ui/core/utilities/component/RvDialog.h"

#include <optional>

class QLabel;
class QPushButton;

namespace brelvo {

class LinkLabel;

// The About box: logo of the running edition, version (with the build when there is one),
// legal lines and links to the maker's pages, over a background picture. Fixed size,
// modal over the main window; OK closes it.
class AboutSplashScreen : public RvDialog, public ActionListener {
    Q_OBJECT
public:
    static constexpr int TOP_GAP = 85;
    static constexpr int VGAP = 10;

    explicit AboutSplashScreen(const std::optional<QString>& version = std::nullopt, QWidget* owner = nullptr);

    void actionPerformed(const ActionEvent& event) override;

    QLabel* versionLabel() const { return versionLbl_; }
    QLabel* logoLabel() const { return owlLbl_; }
    LinkLabel* termsLink() const { return termsUseLnkLbl_; }
    LinkLabel* websiteLink() const { return visitWebsiteLnkLbl_; }
    QPushButton* okButton() const { return okBtn_; }

private:
    void init(const std::optional<QString>& version);
    void drawGui();

    QLabel* backgroundLbl_ = nullptr;
    QLabel* owlLbl_ = nullptr;
    QLabel* versionLbl_ = nullptr;
    QLabel* rightsLbl_ = nullptr;
    QLabel* copyrightLbl_ = nullptr;
    LinkLabel* termsUseLnkLbl_ = nullptr;
    LinkLabel* visitWebsiteLnkLbl_ = nullptr;
    QPushButton* okBtn_ = nullptr;
};

} // namespace brelvo
