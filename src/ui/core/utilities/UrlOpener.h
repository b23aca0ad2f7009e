#pragma once

#include <QString>
#include <functional>

namespace brelvo {

// Opens a web page in the user's browser for the widgets of this layer. Only
// absolute http and https addresses are opened; anything else is logged and refused.
class UrlOpener {
public:
    // True when the address was handed to the browser.
    static bool open(const QString& url);
    // True for an absolute http or https address with a host.
    static bool isOpenable(const QString& url);

    // Tests: receive the addresses that would be opened instead of starting a browser.
    static void setSinkForTesting(std::function<void(const QString&)> sink);
    static void resetForTesting();
};

} // namespace brelvo
