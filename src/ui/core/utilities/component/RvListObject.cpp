/*
 * Defines the list entry's two constructors; the one-argument form takes the shown text from the
 * object's QVariant::toString result.
 */
#include "ui/core/utilities/component/RvListObject.h"

namespace brelvo {

RvListObject::RvListObject(const QVariant& object) : string_(object.toString()), object_(object) {}

RvListObject::RvListObject(const QString& string, const QVariant& object) : string_(string), object_(object) {}

} // namespace brelvo
