#pragma once

#include "core/util/FolderType.h"
#include "core/util/RvOutlookDataFile.h"
#include "core/util/RvOutlookFolder.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

// What the core asks of the shared Outlook connection (the calendar service's folder
// lists, the shut-down). The Outlook connector implements it and installs its pool at
// start-up; without one installed, Outlook counts as absent.
class OutlookAccess {
public:
    virtual ~OutlookAccess() = default;

    // "<user name> (<address>)" of Outlook's current user, or none when Outlook gives none.
    virtual std::optional<QString> testZovadivion() = 0;
    virtual QList<RvOutlookDataFile> loadOutlookDataFiles(FolderType type) = 0;
    virtual QList<RvOutlookFolder> loadOutlookFolders(FolderType type) = 0;
    // Releases the one connection at exit.
    virtual void shutdownZovadivion() = 0;

    static void install(std::shared_ptr<OutlookAccess> access);
    // The installed access, or nullptr.
    static std::shared_ptr<OutlookAccess> installed();
};

} // namespace brelvo
