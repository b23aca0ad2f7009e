/*
 * Sets the text for an unreachable Hub or a broken transfer, replacing the server default.
 */
#include "core/exception/ZovadivionFailureException.h"

namespace brelvo {

ZovadivionFailureException::ZovadivionFailureException() { ERROR_MESSAGE = QStringLiteral("Failed to connect to the Brelvo Hub server"); }

} // namespace brelvo
