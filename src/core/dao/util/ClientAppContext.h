#pragma once

#include "core/dao/util/IAppContext.h"
#include "core/dao/util/StoreLock.h"

#include <QString>
#include <memory>

namespace brelvo {

class ApplicationContext;

// The store context of the program: finds the database file, locks and opens it,
// brings its schema up to date and serves the data-access objects by bean id.
//   normal:  <base>/<product>/data/data, base = USERPROFILE (existing dir) or home
//   debug:   data/data under the working directory
class ClientAppContext : public IAppContext {
public:
    // Throws std::runtime_error "Unable to determine product version" without a product
    // property, and std::runtime_error when the store cannot be locked or opened.
    ClientAppContext();
    ~ClientAppContext() override;

    ApplicationContext* getApplicationContext() override;
    void shutdown() override;

    // Where the store lies for the current properties and environment.
    static QString databaseFile();

private:
    std::unique_ptr<ApplicationContext> appContext_;
    StoreLock lock_;
};

} // namespace brelvo
