/*
 * Sets the default client-side text, which derived constructors then overwrite.
 */
#include "core/exception/ClientException.h"

namespace brelvo {

ClientException::ClientException() { ERROR_MESSAGE = QStringLiteral("unknown client exception"); }

} // namespace brelvo
