/*
 * Sets the text for corrupted data in the Hub's store, replacing the server-level default.
 */
#include "core/exception/DatabaseDataCorruptedException.h"

namespace brelvo {

DatabaseDataCorruptedException::DatabaseDataCorruptedException() { ERROR_MESSAGE = QStringLiteral("Data in database corrupted on Brelvo Hub server"); }

} // namespace brelvo
