#pragma once

#include "core/model/Tag.h"
#include "core/model/event/Location.h"

#include <QList>
#include <QStringList>

namespace brelvo {

// Reads and writes tags and locations and the choice lists of pre- and post-action texts.
class HelperDAO {
public:
    virtual ~HelperDAO() = default;
    // Most recently used first.
    virtual QList<Location> loadLocations() = 0;
    virtual QList<Location> loadLocations(int max) = 0;
    // The tags that are not calendar tags.
    virtual QList<Tag> loadTags() = 0;
    virtual QList<Tag> loadFacebookTags() = 0;
    virtual QList<Tag> loadCalendarTags() = 0;
    // A tag whose name is stored already updates the stored tag's flags (the given object
    // stays unsaved); otherwise the tag is inserted and takes its new key.
    virtual void saveTag(Tag& tag) = 0;
    // Refused by the store while an event, calendar, contact or filter uses the tag.
    virtual void deleteTag(const Tag& tag) = 0;
    // The distinct texts events carry, without the absent one.
    virtual QStringList loadPreDescriptions() = 0;
    virtual QStringList loadPostDescriptions() = 0;
};

} // namespace brelvo
