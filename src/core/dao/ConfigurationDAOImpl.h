/*
 * Binds the ConfigurationDAO interface to a shared Database, whose lifetime the constructor
 * extends; each method reaches the store through the Database's locked calls.
 */
#pragma once

#include "core/dao/ConfigurationDAO.h"

#include <memory>

namespace brelvo {

class Database;

class ConfigurationDAOImpl : public ConfigurationDAO {
public:
    explicit ConfigurationDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    QMap<QString, QString> load() override;
    std::optional<QString> load(const QString& name) override;
    void save(const QString& name, const QString& value) override;
    void save(const QMap<QString, QString>& values) override;

private:
    std::shared_ptr<Database> database_;
};

} // namespace brelvo
