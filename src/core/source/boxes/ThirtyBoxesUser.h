#pragma once

#include <QString>
#include <QTimeZone>

namespace brelvo {

// The 30Boxes user who owns an authorized-user token, from a user-information answer.
class ThirtyBoxesUser {
public:
    ThirtyBoxesUser(qint32 userId, const QString& email, const QString& firstName, const QString& lastName, const QTimeZone& timeZone)
        : userId_(userId), email_(email), firstName_(firstName), lastName_(lastName), timeZone_(timeZone) {}

    qint32 getUserId() const { return userId_; }
    const QString& getEmail() const { return email_; }
    const QString& getFirstName() const { return firstName_; }
    const QString& getLastName() const { return lastName_; }
    const QTimeZone& getTimeZone() const { return timeZone_; }
    // Four lines: id, address, first name and the zone's id.
    QString toString() const;

private:
    qint32 userId_;
    QString email_;
    QString firstName_;
    QString lastName_;
    QTimeZone timeZone_;
};

} // namespace brelvo
