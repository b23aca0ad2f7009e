#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

// The iCalendar connector's check of an address typed into the set-up pages (webcal,
// http, https or file; the document must be a VCALENDAR). The connector installs it at
// start-up; the calendar service only forwards to it.
class ICalUrlValidator {
public:
    virtual ~ICalUrlValidator() = default;

    // The address to keep for the feed, or none when it is not an iCalendar feed.
    virtual std::optional<QString> validateURL(const QString& address) = 0;

    static void install(std::shared_ptr<ICalUrlValidator> validator);
    // The installed check, or nullptr.
    static std::shared_ptr<ICalUrlValidator> installed();
};

} // namespace brelvo
