/*
 * Sets the fixed text for the Hub rejecting request data, replacing the client-level default.
 */
#include "core/exception/BadInputException.h"

namespace brelvo {

BadInputException::BadInputException() { ERROR_MESSAGE = QStringLiteral("Bad input data from client/data corrupted during transmission"); }

} // namespace brelvo
