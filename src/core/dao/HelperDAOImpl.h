/*
 * Declares the HelperDAO implementation, which holds a shared Database handle and overrides the
 * location, tag and description queries; two private helpers take a condition or a column name as
 * plain C strings.
 */
#pragma once

#include "core/dao/HelperDAO.h"

#include <memory>

namespace brelvo {

class Database;

class HelperDAOImpl : public HelperDAO {
public:
    explicit HelperDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    QList<Location> loadLocations() override;
    QList<Location> loadLocations(int max) override;
    QList<Tag> loadTags() override;
    QList<Tag> loadFacebookTags() override;
    QList<Tag> loadCalendarTags() override;
    void saveTag(Tag& tag) override;
    void deleteTag(const Tag& tag) override;
    QStringList loadPreDescriptions() override;
    QStringList loadPostDescriptions() override;

private:
    QList<Tag> tagsWhere(const char* condition);
    QStringList distinctTexts(const char* column);

    std::shared_ptr<Database> database_;
};

} // namespace brelvo
