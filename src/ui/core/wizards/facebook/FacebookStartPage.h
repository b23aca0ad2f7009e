#pragma once

#include "ui/core/wizards/facebook/FacebookLinkPage.h"

namespace brelvo {

// Opens Facebook's sign-in or sign-up page.
class FacebookStartPage : public FacebookLinkPage {
    Q_OBJECT
public:
    explicit FacebookStartPage(QWidget* parent = nullptr);
};

} // namespace brelvo
