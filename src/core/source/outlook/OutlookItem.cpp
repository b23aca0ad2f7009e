/*
 * Keeps an in-memory item's user properties in a map keyed by name. save and remove hand the item
 * to hooks set by the folder that holds it.
 */
#include "core/source/outlook/OutlookItem.h"

#include "core/source/outlook/ComponentObjectModelException.h"

namespace brelvo {

std::optional<QString> OutlookItem::getUserProperty(const QString& name) const {
    const auto it = userProperties_.constFind(name);
    if (it == userProperties_.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

void OutlookItem::setUserProperty(const QString& name, const QString& value) {
    userProperties_.insert(name, value);
}

void OutlookItem::save() {
    // An item whose hooks were never set belongs to no folder, so it raises rather than silently
    // doing nothing.
    if (!saver_) {
        throw ComponentObjectModelException("The item belongs to no folder", 0x80004005u);
    }
    saver_(*this);
}

void OutlookItem::remove() {
    if (!remover_) {
        throw ComponentObjectModelException("The item belongs to no folder", 0x80004005u);
    }
    remover_(*this);
}

} // namespace brelvo
