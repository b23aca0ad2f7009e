#pragma once

#include "core/model/Tag.h"

#include <QList>
#include <memory>
#include <optional>

namespace brelvo {

class RvPerson;

// One tag with the contacts that carry it, for the contact views; not stored.
class UIPersonTag {
public:
    UIPersonTag() = default;
    // Keeps the given list and takes the tag's key.
    UIPersonTag(const Tag& tag, const QList<std::shared_ptr<RvPerson>>& persons);

    qint64 getPrimaryKey() const { return primaryKey_; }
    const std::optional<Tag>& getTag() const { return tag_; }
    void setTag(const std::optional<Tag>& tag) { tag_ = tag; }
    QList<std::shared_ptr<RvPerson>>& getZrnPersonList() { return zrnPersonList_; }
    const QList<std::shared_ptr<RvPerson>>& getZrnPersonList() const { return zrnPersonList_; }
    void setZrnPersonList(const QList<std::shared_ptr<RvPerson>>& persons) { zrnPersonList_ = persons; }
    // The tag's text; "" without a tag.
    QString toString() const;

private:
    std::optional<Tag> tag_;
    qint64 primaryKey_ = 0;
    QList<std::shared_ptr<RvPerson>> zrnPersonList_;
};

} // namespace brelvo
