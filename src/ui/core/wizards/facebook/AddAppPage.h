#pragma once

#include "ui/core/wizards/facebook/FacebookLinkPage.h"

namespace brelvo {

// Opens the page of the program's Facebook application, which the user adds.
class AddAppPage : public FacebookLinkPage {
    Q_OBJECT
public:
    // The numeric id of the application's page on Facebook.
    static constexpr const char* APP_PAGE_ID = "2361840512";

    explicit AddAppPage(QWidget* parent = nullptr);
};

} // namespace brelvo
