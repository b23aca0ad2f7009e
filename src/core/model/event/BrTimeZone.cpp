/*
 * Rebuilds a stored time zone's VTIMEZONE from its iCalendar text and owns every libical result
 * through a freeing shared pointer.
 */
#include "core/model/event/BrTimeZone.h"

#include <stdexcept>

namespace brelvo {

IcalComponentPtr makeIcalComponentPtr(icalcomponent* component) {
    return IcalComponentPtr(component, [](icalcomponent* c) {
        if (c) icalcomponent_free(c);
    });
}

IcalComponentPtr BrTimeZone::toVTimeZone() const {
    const QByteArray text = tzString_.toUtf8();
    // Empty text skips the parser and throws just like unparsable text.
    icalcomponent* root = text.isEmpty() ? nullptr : icalparser_parse_string(text.constData());
    if (!root) throw std::runtime_error("Unable to parse time zone text of '" + tzId_.toStdString() + "'");
    auto owner = makeIcalComponentPtr(root);
    if (icalcomponent_isa(root) == ICAL_VTIMEZONE_COMPONENT) return owner;
    icalcomponent* zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT);
    if (!zone) return nullptr;
    // The zone is a child of root, and owner frees root on return, so a clone is handed out
    // instead.
    return makeIcalComponentPtr(icalcomponent_new_clone(zone));
}

} // namespace brelvo
