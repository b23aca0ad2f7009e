#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/model/event/Event.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace brelvo {

class BEvent;
class BrCalendar;
class FacebookRestClient;

// Keeps the user's Facebook status in step with the calendar ("is at <event> until
// <time>.", then "is available.") on one worker that works once a minute, and publishes
// the day's agenda as a news item once a day from 08:00. Only connectors whose calendar
// is marked for Facebook take part; with "fb.tag_only" only their Facebook-tagged events.
class FacebookService : public BrelvoEventListener {
public:
    using EventPtr = std::shared_ptr<Event>;
    using EventList = QList<EventPtr>;

    static constexpr qint64 ROUND_MS = 60000;
    // The window in which an event counts as beginning or having just ended.
    static constexpr qint64 MINUTE_MS = 60000;
    static constexpr const char* PUBLISH_DATE_FORMAT = "yy:MM:dd:HH:mm";

    static FacebookService& getInstance();
    ~FacebookService() override;

    // Opens a session: with a one-time code, Facebook's session key for it; without, the
    // stored key. Answers hasAppAdded(); false on any failure.
    bool initializeClient(const QString& authToken);
    // Whether the user has added the application. An invalid session (error 102) stops
    // the worker and forgets the stored session settings.
    bool hasAppAdded();
    bool hasStatusUpdatePermission();
    const QString& getInfiniteKey() const { return infiniteKey_; }
    // Stores the session key enciphered as "fb.infkey".
    void saveInfiniteKey();
    // Full name (true) or first name (false); "" on failure.
    QString getUserName(bool fullName);
    // The current status, trimmed; "" on failure.
    QString getFacebookStatus();
    // Sets the status unless it already reads so.
    void updateStatus(const QString& text, bool clear);

    EventPtr getUpcomingEvent();
    EventPtr getJustFinishedEvent();
    bool eventInProgress();
    // Publishes today's agenda; false when nothing was published (no connector marked for
    // Facebook, or the publication failed, which the next round retries).
    bool publishNewsItem();

    // Starts the worker unless it runs already.
    void synchronizeStatus();
    void stopStatusThread();
    bool isStatusThreadRunning() const;
    // One round of the worker.
    void runStatusRound();

    void uiEventOccurred(const BrelvoEvent& event) override;

    static std::optional<QDateTime> getFacebookLastPublishedDate();
    static void setFacebookLastPublishedDate(const QDateTime& date);
    static bool getFacebookTagOnly();

    bool isFirstSyncRun() const { return isFirstSyncRun_; }

    // Tests: stop the worker, leave the bus, drop the instance.
    static void resetForTesting();

private:
    FacebookService();
    using Query = EventList (BEvent::*)(const BrCalendar&, bool);
    EventList candidates(Query query, bool* anyEnabled = nullptr);
    FacebookRestClient& client();
    void becomeAvailableIfAnnounced();
    void forgetSession();
    void statusLoop();

    QString apiKey_;
    QString apiSecret_;
    QString infiniteKey_;
    std::unique_ptr<FacebookRestClient> client_;
    // The wizard and the worker both use the session.
    std::recursive_mutex clientMutex_;
    std::atomic<bool> isFirstSyncRun_{true};

    mutable std::mutex workerMutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
    std::thread worker_;
};

} // namespace brelvo
