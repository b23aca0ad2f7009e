#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

class ISyncPullSession;
class ISyncPushSession;
class ISyncSession;

// The way into Apple iCal: opens the bridge's sessions. On a Mac this is the session bridge;
// elsewhere, and in every test, the in-memory Apple iCal. Opening raises ISyncException.
class AppleICalBridge {
public:
    virtual ~AppleICalBridge() = default;

    // `clientId`: the client the bridge keeps pending updates for (none: the default).
    virtual std::unique_ptr<ISyncSession> openSession(const std::optional<QString>& clientId, const QString& sessionId) = 0;
    virtual std::unique_ptr<ISyncPullSession> openPullSession(const std::optional<QString>& clientId,
                                                              const QString& sessionId) = 0;
    virtual std::unique_ptr<ISyncPushSession> openPushSession(const QString& sessionId) = 0;
};

} // namespace brelvo
