#pragma once

#include <memory>

class QString;

namespace brelvo {

class OutlookContact;
class OutlookItem;
class RvPerson;

// Converts between Outlook contact items and the program's contacts, pictures included.
// Stateless; the contact exchange holds one and opens the connection itself.
class OutlookContactTransformation {
public:
    // A new contact from the item, tagged with `tagName` (the name of the item's folder);
    // none for an absent item, an item that is no contact, or a contact without any
    // e-mail address. Failures of Outlook reach the caller, except those of the picture.
    std::shared_ptr<RvPerson> toZrnPerson(const std::shared_ptr<OutlookItem>& item, const QString& tagName);
    // Writes what the contact holds into the item (fields it has no entry for keep their
    // value) and returns the item; the caller saves it.
    OutlookContact& toOutlookContact(const RvPerson& person, OutlookContact& contact);
};

} // namespace brelvo
