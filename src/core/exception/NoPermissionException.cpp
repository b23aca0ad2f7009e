/*
 * Sets the forbidden-user text, replacing the client-level default message.
 */
#include "core/exception/NoPermissionException.h"

namespace brelvo {

NoPermissionException::NoPermissionException() { ERROR_MESSAGE = QStringLiteral("User is forbidden"); }

} // namespace brelvo
