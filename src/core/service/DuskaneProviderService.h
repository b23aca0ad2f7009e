#pragma once

#include <QMap>
#include <QSizeF>
#include <QString>
#include <functional>

namespace brelvo {

// The small usage report sent to the maker every round of the hourly service. It
// carries aggregates only: how many sync sources of each kind exist, the system, the
// screen size, the product and version, the user's country. No address, login or
// password ever leaves the machine through it.
class DuskaneProviderService {
public:
    static constexpr int STATS_PROTOCOL = 1;
    static constexpr const char* PATH = "/DuskaneProvider/Stats.do";
    static constexpr const char* RUNTIME_VERSION_KEY = "runtimeVersion";

    // Counts of sync sources by kind name; installed by the calendar service.
    using SourceSummary = std::function<QMap<QString, int>()>;
    static void setSourceSummary(SourceSummary summary);
    // The screen size in pixels; installed by the user interface (the core has no screen).
    static void setScreenSizeProvider(std::function<QSizeF()> provider);

    // Sends one report; a failure logs "Stat service error" and is not retried.
    void sendStats();

    // The report's entries: "calendars" (the number of sync sources) and
    // "calendars.<KIND>" per kind, "os", RUNTIME_VERSION_KEY, "screenHeight",
    // "screenWidth", "productName", "versionNumber", "userCountry".
    QMap<QString, QString> statsMap() const;
    // The report as sent: one "key=value" line per entry, UTF-8.
    static QByteArray encode(const QMap<QString, QString>& map);

    static void resetForTesting();
};

} // namespace brelvo
