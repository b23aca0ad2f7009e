/*
 * Sets the text for failures inside the Hub client, replacing the client default.
 */
#include "core/exception/ClientInternalException.h"

namespace brelvo {

ClientInternalException::ClientInternalException() { ERROR_MESSAGE = QStringLiteral("Exceptions thrown within class HubClient"); }

} // namespace brelvo
