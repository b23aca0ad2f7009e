#pragma once

#include "core/exception/ServerException.h"

#include <QStringList>

namespace brelvo {

// The Hub (or Outlook) did not find the calendars asked for; carries their addresses.
class CalendarNotFoundException : public ServerException {
public:
    explicit CalendarNotFoundException(const QString& calendarUri);
    explicit CalendarNotFoundException(const QStringList& calendarUris);

    // The fixed text, CR LF, then every address followed by CR LF.
    QString getMessage() const override;
    // The first address; empty when the list is empty.
    QString getCalendarUri() const;
    const QStringList& getCalendarUris() const { return _calendarUris; }

private:
    QStringList _calendarUris;
};

} // namespace brelvo
