/*
 * Pairs one tag with the contacts that carry it. The key is copied from the tag when the object is
 * built, and toString falls back to an empty string when no tag is held.
 */
#include "core/model/person/UIPersonTag.h"

#include "core/model/person/RvPerson.h"

namespace brelvo {

UIPersonTag::UIPersonTag(const Tag& tag, const QList<std::shared_ptr<RvPerson>>& persons)
    : tag_(tag), primaryKey_(tag.getPrimaryKey()), zrnPersonList_(persons) {}

QString UIPersonTag::toString() const { return tag_ ? tag_->toString() : QString(QLatin1String("")); }

} // namespace brelvo
