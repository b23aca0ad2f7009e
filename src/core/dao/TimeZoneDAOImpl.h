/*
 * Declares the time-zone store, which runs all its statements through the shared Database object.
 */
#pragma once

#include "core/dao/TimeZoneDAO.h"

#include <memory>

namespace brelvo {

class Database;

class TimeZoneDAOImpl : public TimeZoneDAO {
public:
    explicit TimeZoneDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    QList<BrTimeZone> loadTimeZones() override;
    void saveTimeZone(const BrTimeZone& zone) override;

private:
    std::shared_ptr<Database> database_;
};

} // namespace brelvo
