#pragma once

#include <QString>

namespace brelvo {

// The Outlook id of one item (appointment, contact); opaque text.
class OutlookItemID {
public:
    OutlookItemID() = default;
    explicit OutlookItemID(const QString& id) : id_(id) {}
    const QString& toString() const { return id_; }
    bool isEmpty() const { return id_.isEmpty(); }
    bool operator==(const OutlookItemID& other) const = default;

private:
    QString id_;
};

} // namespace brelvo
