/*
 * Binds the filter store to a shared Database, and every call goes through its connection or
 * transaction helpers. The class holds no other state.
 */
#pragma once

#include "core/dao/FilterDAO.h"

namespace brelvo {

class Database;

class FilterDAOImpl : public FilterDAO {
public:
    explicit FilterDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    FilterList load() override;
    FilterList load(bool enabled) override;
    void save(const std::shared_ptr<Filter>& filter) override;
    void remove(const Filter& filter) override;

private:
    std::shared_ptr<Database> database_;
};

} // namespace brelvo
