#pragma once

#include "core/business/BObject.h"
#include "core/model/Tag.h"
#include "core/model/event/Location.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace brelvo {

class HelperDAO;

// The tag and location service: tags, the locations used so far, and the choice lists
// of texts for the time before and after an event.
class BHelper : public BObject {
public:
    static BHelper& getInstance();

    void deleteTag(const Tag& tag);
    // The tags that are not calendar tags.
    QList<Tag> loadTags();
    QList<Tag> loadCalendarTags();
    QList<Tag> loadFacebookTags();
    // Most recently used first.
    QList<Location> loadLocations();
    QList<Location> loadTopTenLocations();
    // Trims the name (characters up to U+0020 at both ends), then stores the tag or merges
    // it into the stored tag of that name.
    void saveTag(Tag& tag);
    // The stored texts plus the default ones, each once, in plain text order.
    QStringList loadPreDescriptions();
    QStringList loadPostDescriptions();

    // Tests: drop the instance.
    static void resetForTesting();

private:
    BHelper();
    static QStringList withDefaults(QStringList stored, const QStringList& defaultKeys);

    std::shared_ptr<HelperDAO> helperDAO_;
};

} // namespace brelvo
