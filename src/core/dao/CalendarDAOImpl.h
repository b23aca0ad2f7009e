/*
 * Declares the calendar store, which keeps a shared Database handle and runs every call through
 * it.
 */
#pragma once

#include "core/dao/CalendarDAO.h"

namespace brelvo {

class Database;

class CalendarDAOImpl : public CalendarDAO {
public:
    explicit CalendarDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    QList<std::shared_ptr<BrCalendar>> load() override;
    std::shared_ptr<BrCalendar> load(qint64 key) override;
    void save(const std::shared_ptr<BrCalendar>& calendar) override;
    void remove(const std::shared_ptr<BrCalendar>& calendar) override;

private:
    std::shared_ptr<Database> database_;
};

} // namespace brelvo
