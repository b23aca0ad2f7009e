#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace brelvo {

// Base of every failure of a Hub call, so callers tell a missing calendar, a refused
// user, a broken connection and a server fault apart without looking at HTTP statuses.
// Each level's constructor stores its own text; the most derived one stays.
class BrelvoHubException : public std::exception {
public:
    virtual QString getMessage() const;
    const char* what() const noexcept override;

protected:
    BrelvoHubException();
    // Keeps what() valid while the object lives.
    void cacheWhat() const;

    QString ERROR_MESSAGE;

private:
    mutable QByteArray what_;
};

} // namespace brelvo
