#pragma once

#include "core/source/boxes/ThirtyBoxesAttendeeStatus.h"

#include <QString>

namespace brelvo {

// One invitee of a 30Boxes event, as an events answer lists it.
class ThirtyBoxesAttendee {
public:
    // An invitee by address; the answer is UNKNOWN until set.
    explicit ThirtyBoxesAttendee(const QString& email = QString()) : email_(email) {}

    const QString& getThirtyBoxesId() const { return thirtyBoxesId_; }
    void setThirtyBoxesId(const QString& id) { thirtyBoxesId_ = id; }
    // Null when the answer named no user name.
    const QString& getUserName() const { return userName_; }
    void setUserName(const QString& name) { userName_ = name; }
    const QString& getEmail() const { return email_; }
    void setEmail(const QString& email) { email_ = email; }
    ThirtyBoxesAttendeeStatus getStatus() const { return status_; }
    void setStatus(ThirtyBoxesAttendeeStatus status) { status_ = status; }

private:
    QString thirtyBoxesId_;
    QString userName_;
    QString email_;
    ThirtyBoxesAttendeeStatus status_ = ThirtyBoxesAttendeeStatus::UNKNOWN;
};

} // namespace brelvo
