#pragma once

#include "core/source/outlook/OutlookContactTransformation.h"

#include <QList>
#include <QMap>
#include <QString>
#include <memory>

namespace brelvo {

class RvPerson;

// Exchanges contacts with Outlook over the shared connection: reads the contacts of every
// contacts folder and writes a local contact into the default contacts folder (the item
// its Outlook source names, or a new one). Holds no state between calls; the contact
// service reaches it through the core's Outlook access.
class OutlookContactSynchronizer {
public:
    // Every contact of every contacts folder, folder by folder; empty when Outlook cannot
    // be reached. A failure of Outlook part-way gives what was read before it.
    QList<std::shared_ptr<RvPerson>> loadOutlookContacts();
    // The same contacts by their trimmed Outlook source; a later one replaces an earlier.
    QMap<QString, std::shared_ptr<RvPerson>> loadOutlookContactsMap();
    // Writes the contact into Outlook; a new item's id becomes its Outlook source. Raises
    // when Outlook is absent or refuses the item (an id whose item is gone is not recreated).
    void exportContact(RvPerson& person);

private:
    template <typename Add>
    void load(const char* logLine, Add add);

    OutlookContactTransformation outlookContactTransformation;
};

} // namespace brelvo
