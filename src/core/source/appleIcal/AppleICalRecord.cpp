/*
 * Reads, replaces and removes the bridge's single-valued X- properties of a libical component,
 * matching names without regard to case. Every accessor goes through one scan that first collects
 * the matching properties into a list. Because of this, removal frees properties from that list
 * rather than while libical's own property cursor is walking the component.
 */
#include "core/source/appleIcal/AppleICalRecord.h"

#include <QList>

namespace brelvo {
namespace {

QList<icalproperty*> named(icalcomponent* component, const char* name) {
    QList<icalproperty*> result;
    // A null component yields no matches, so get returns none and remove does nothing.
    if (!component) return result;
    for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        const char* xName = icalproperty_get_x_name(p);
        if (xName && qstricmp(xName, name) == 0) result << p;
    }
    return result;
}

} // namespace

std::optional<QString> AppleICalRecord::get(icalcomponent* component, const char* name) {
    const QList<icalproperty*> found = named(component, name);
    if (found.isEmpty()) return std::nullopt;
    const char* value = icalproperty_get_x(found.first());
    // A property that is present but has no value gives an empty string rather than none, so
    // callers can still tell it exists.
    return value ? QString::fromUtf8(value) : QString();
}

void AppleICalRecord::set(icalcomponent* component, const char* name, const QString& value) {
    remove(component, name);
    icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(component, p);
}

void AppleICalRecord::remove(icalcomponent* component, const char* name) {
    for (icalproperty* p : named(component, name)) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
}

QString AppleICalRecord::getOr(icalcomponent* component, const char* name, const char* fallback) {
    const std::optional<QString> value = get(component, name);
    // An empty value counts as missing. For example, LOCAL_ID "" and RECORD_ID "abc" give "abc",
    // and both absent give an empty string.
    if (value && !value->isEmpty()) return *value;
    return get(component, fallback).value_or(QString());
}

} // namespace brelvo
