#pragma once

#include <QString>

namespace brelvo {

// Response of an attendee or of the current user to a meeting.
enum class OutlookResponseStatus : int { NONE, ORGANIZED, TENTATIVE, ACCEPTED, DECLINED, NOT_RESPONDED };

// A person on an Outlook item: the current user, an organiser or an attendee.
struct OutlookRecipient {
    QString name;
    QString address;
    // Required, optional or resource attendee, as Outlook numbers them (1, 2, 3).
    int type = 1;
    OutlookResponseStatus responseStatus = OutlookResponseStatus::NONE;

    const QString& getName() const { return name; }
    const QString& getAddress() const { return address; }
    bool operator==(const OutlookRecipient& other) const = default;
};

} // namespace brelvo
