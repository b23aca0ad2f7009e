/*
 * Serves tags, locations and the before/after description lists by forwarding to one HelperDAO
 * bean that the constructor takes from the store context. A single instance is built on first
 * getInstance and is kept until resetForTesting drops it. Only saveTag and the two description
 * lists change data on the way: saveTag trims the name first, and each description list has the
 * localized default texts merged in and is sorted.
 */
#include "core/business/BHelper.h"

#include "core/business/BConfiguration.h"
#include "core/dao/HelperDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/StringUtils.h"

#include <algorithm>
#include <stdexcept>

namespace brelvo {
namespace {

// The instance lives here. getInstance fills it on first use, and resetForTesting empties it so
// the next call builds a fresh service against the context current then.
std::unique_ptr<BHelper>& instance() {
    static std::unique_ptr<BHelper> single;
    return single;
}

} // namespace

BHelper::BHelper() {
    // appContext is null when no context existed at construction, so the manager is asked again.
    // If the constructor throws, single stays empty and the next getInstance retries.
    ApplicationContext* context = appContext ? appContext : AppContextManager::getContext();
    if (!context) throw std::logic_error("BHelper needs the store context");
    helperDAO_ = context->getBean<HelperDAO>("helperDAOTarget");
}

BHelper& BHelper::getInstance() {
    auto& single = instance();
    if (!single) single.reset(new BHelper());
    return *single;
}

void BHelper::resetForTesting() { instance().reset(); }

void BHelper::deleteTag(const Tag& tag) { helperDAO_->deleteTag(tag); }
QList<Tag> BHelper::loadTags() { return helperDAO_->loadTags(); }
QList<Tag> BHelper::loadCalendarTags() { return helperDAO_->loadCalendarTags(); }
QList<Tag> BHelper::loadFacebookTags() { return helperDAO_->loadFacebookTags(); }
QList<Location> BHelper::loadLocations() { return helperDAO_->loadLocations(); }
// The same query as loadLocations, capped at 10 rows.
QList<Location> BHelper::loadTopTenLocations() { return helperDAO_->loadLocations(10); }

void BHelper::saveTag(Tag& tag) {
    tag.setName(StringUtils::trim(tag.getName()));
    helperDAO_->saveTag(tag);
}

QStringList BHelper::withDefaults(QStringList stored, const QStringList& defaultKeys) {
    for (const QString& key : defaultKeys) {
        // The locale text is compared, not the key, so a stored text equal to the current default
        // appears only once.
        const QString text = BConfiguration::getLocaleString(key);
        if (!stored.contains(text)) stored.append(text);
    }
    std::sort(stored.begin(), stored.end(), [](const QString& a, const QString& b) { return StringUtils::compareTo(a, b) < 0; });
    return stored;
}

QStringList BHelper::loadPreDescriptions() {
    return withDefaults(helperDAO_->loadPreDescriptions(),
                        {QStringLiteral("pre_time_description.travel"), QStringLiteral("pre_time_description.prep"),
                         QStringLiteral("pre_time_description.rehearse")});
}

QStringList BHelper::loadPostDescriptions() {
    return withDefaults(helperDAO_->loadPostDescriptions(),
                        {QStringLiteral("post_time_description.travel"), QStringLiteral("post_time_description.clean_up"),
                         QStringLiteral("post_time_description.cocktail")});
}

} // namespace brelvo
