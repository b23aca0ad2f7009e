#pragma once

#include "core/service/DuskaneProviderService.h"
#include "core/service/UpgradeCheckService.h"
#include "core/synchronize/AbstractSynchronizer.h"

#include <memory>

namespace brelvo {

// The hourly background service: checks for a newer version of the program, tells the
// user interface on the bus and sends the usage report.
class DuskaneProviderSynchronizer : public AbstractSynchronizer {
public:
    static constexpr qint64 FREQUENCY = 3600000;
    static constexpr const char* NAME = "brelvo::DuskaneProviderSynchronizer";

    static std::shared_ptr<DuskaneProviderSynchronizer> getInstance();
    ~DuskaneProviderSynchronizer() override;

protected:
    void synchronize() override;

private:
    DuskaneProviderSynchronizer();

    UpgradeCheckService upgradeCheckService_;
    DuskaneProviderService duskaneProviderService_;
};

} // namespace brelvo
