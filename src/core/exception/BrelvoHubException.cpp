/*
 * Base Hub failure with a generic text. what() converts the current getMessage(), the most derived
 * override, into UTF-8 kept inside the object.
 */
#include "core/exception/BrelvoHubException.h"

namespace brelvo {

BrelvoHubException::BrelvoHubException() { ERROR_MESSAGE = QStringLiteral("unknown exception from BrelvoHub"); }

QString BrelvoHubException::getMessage() const { return ERROR_MESSAGE; }

void BrelvoHubException::cacheWhat() const { what_ = getMessage().toUtf8(); }

const char* BrelvoHubException::what() const noexcept {
    // Rebuilt on each call, so an earlier pointer lasts only until the next what() call.
    cacheWhat();
    return what_.constData();
}

} // namespace brelvo
