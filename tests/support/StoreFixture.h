#pragma once

#include "support/ScopedEnv.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

namespace brelvo {
class ApplicationContext;
class Database;
} // namespace brelvo

namespace brelvo::test {

// A fresh store in a temporary home folder, set as the process's store context, with
// the product property set. Everything is torn down again, singletons included.
class StoreFixture {
public:
    StoreFixture();
    ~StoreFixture();
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    ApplicationContext& context();
    Database& database();
    // Runs statements on the store, and reads the first column of a query's first row.
    void exec(const std::string& sql);
    long long scalar(const std::string& sql);
    QString home() const { return home_.path(); }

    // Drops every per-process service that holds data-access objects, so the next test
    // builds them over its own store.
    static void resetServices();

private:
    QTemporaryDir home_;
    ScopedEnv homeEnv_;
    ScopedEnv profileEnv_;
    // The product the process ran as before: later tests in the same process rely on it.
    std::optional<QString> productBefore_;
};

} // namespace brelvo::test
