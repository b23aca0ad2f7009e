/*
 * Sets the default server-side text, which derived constructors then overwrite.
 */
#include "core/exception/ServerException.h"

namespace brelvo {

ServerException::ServerException() { ERROR_MESSAGE = QStringLiteral("unknown server exception"); }

} // namespace brelvo
