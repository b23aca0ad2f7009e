/*
 * Sets the text for the Hub's internal error answer, replacing the server default.
 */
#include "core/exception/InternalServerErrorException.h"

namespace brelvo {

InternalServerErrorException::InternalServerErrorException() { ERROR_MESSAGE = QStringLiteral("Internal server error in Brelvo Hub"); }

} // namespace brelvo
