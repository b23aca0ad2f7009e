#pragma once

#include "core/util/DesktopLauncher.h"

namespace brelvo {

// The desktop launcher of the running program: web pages go through UrlOpener (the
// user interface's one road to the browser), files to their desktop application.
class DesktopServicesLauncher : public DesktopLauncher {
public:
    bool openUrl(const QUrl& url) override;
    bool openFile(const QUrl& file) override;
};

} // namespace brelvo
