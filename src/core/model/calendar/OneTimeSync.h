#pragma once

#include <QString>

namespace brelvo {

// Whether a source is imported many times or once (done or still to do); not stored.
enum class OneTimeSync : int { MANY, ONE_TIME_DONE, ONE_TIME_NOT_DONE };

QString getName(OneTimeSync value);

} // namespace brelvo
