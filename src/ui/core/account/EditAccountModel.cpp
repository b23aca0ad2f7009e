/*
 * Reads the working account's password, returning empty when no encrypted value is stored and
 * logging and returning empty when deciphering throws.
 */
#include "ui/core/account/EditAccountModel.h"

#include <log4cxx/logger.h>

namespace brelvo {

namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("EditAccountModel");
} // namespace

QString EditAccountModel::getPassword() const {
    if (account_.getEncryptedPassword().isEmpty()) return QString();
    try {
        return account_.getPassword();
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "The stored password cannot be read: " << e.what());
        return QString();
    }
}

} // namespace brelvo
