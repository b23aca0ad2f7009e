#pragma once

#include "core/model/Account.h"
#include "core/model/calendar/CalendarType.h"
#include "core/model/calendar/SyncSource.h"

#include <QList>
#include <memory>

namespace brelvo {

// Reads and writes sync sources. Every source comes inside its loaded connector (the
// returned pointer keeps that calendar alive). The list loads leave out the sources of
// calendars marked deleted; the single look-ups do not. `remove` is the delete operation.
class SyncSourceDAO {
public:
    using SourceList = QList<std::shared_ptr<SyncSource>>;

    virtual ~SyncSourceDAO() = default;
    virtual SourceList load() = 0;
    virtual SourceList load(CalendarType kind) = 0;
    // The writable sources (access level CONTRIBUTOR or higher); the flag changes nothing.
    virtual SourceList load(bool writable) = 0;
    // Of that kind: only writable ones when the flag is set, else all.
    virtual SourceList load(CalendarType kind, bool writable) = 0;
    virtual SourceList loadOnAccount(const Account& account) = 0;
    // The sources whose account has that login and (plain) password; a null password: none stored.
    virtual SourceList loadOnCredentials(const QString& login, const QString& password) = 0;
    // Each null when nothing matches.
    virtual std::shared_ptr<SyncSource> loadOnId(qint64 key) = 0;
    virtual std::shared_ptr<SyncSource> loadOnName(const QString& name) = 0;
    virtual std::shared_ptr<SyncSource> loadOnSource(const QString& address) = 0;
    // Outlook, iCal, local and multi-source kinds lose their account; for the others an
    // unsaved account is replaced by a stored one with equal login and password, so equal
    // credentials share one account row, and the account is saved before the source.
    virtual void save(const std::shared_ptr<SyncSource>& source) = 0;
    // Every source saved as it is, in one transaction.
    virtual void save(const SourceList& sources) = 0;
    virtual void remove(const std::shared_ptr<SyncSource>& source) = 0;
    virtual void removeAll() = 0;
};

} // namespace brelvo
