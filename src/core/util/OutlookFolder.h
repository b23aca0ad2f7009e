#pragma once

#include "core/util/OutlookFolderID.h"

#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

// What the core sees of one folder of the user's Outlook profile. The Outlook layer of
// the connectors implements it (over Outlook itself, or in memory where there is none);
// the folder descriptors hold it without knowing which.
class OutlookFolder {
public:
    virtual ~OutlookFolder() = default;

    virtual QString getName() const = 0;
    virtual OutlookFolderID getFolderId() const = 0;
    // The parent folder; nullptr at the top of a store.
    virtual std::shared_ptr<OutlookFolder> getParentFolder() const = 0;
    // File path of the store that holds the folder, or none.
    virtual std::optional<QString> getStorePath() const = 0;
};

} // namespace brelvo
