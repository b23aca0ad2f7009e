#pragma once

#include "core/model/ProductVersion.h"

#include <QString>
#include <memory>

namespace brelvo {

class UpgradeDAO;

// Installs the defaults of a new store and brings an older store up to the current shape,
// one version rung at a time, once per start before anything else reads the store.
// "version" is written last, so a failed start climbs again from where it stood.
class BUpgrade {
public:
    static constexpr const char* CURRENT_VERSION = "2.1.3";

    static BUpgrade& getInstance();

    // Throws when a step whose errors count fails; "version" then keeps its old value.
    void upgrade(ProductVersion version);

    // Tests: drop the instance.
    static void resetForTesting();

private:
    BUpgrade();
    // Completes the login or the user name of Hub accounts from the maker's account service.
    void fixBrelvoAccounts();
    void applyStartAtLogOn();

    std::shared_ptr<UpgradeDAO> upgradeDAO_;
};

} // namespace brelvo
