#pragma once

#include <QString>

namespace brelvo {

// Asks the maker's web service whether a newer version of the program exists and
// keeps the download address in the settings.
class UpgradeCheckService {
public:
    static constexpr const char* UPGRADE_AVAILABLE = "UPGRADE_AVAILABLE";
    static constexpr const char* NO_UPDATES = "NO_UPDATES";
    static constexpr int UPGRADE_CHECK_PROTOCOL = 1;
    static constexpr const char* PATH = "/DuskaneProvider/UpgradeCheck.do";

    // True when the answer's first line begins with UPGRADE_AVAILABLE and its second
    // line is a web address (then stored as "update_available_url"). Every other
    // answer and every failure gives false; failures log "Unable to check for upgrade".
    bool isUpgradeAvailable();

    // The request's path and query for a product name and version.
    static QString requestPath(const QString& productName, const QString& version);
};

} // namespace brelvo
