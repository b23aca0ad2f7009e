#pragma once

#include "core/model/Tag.h"
#include "core/model/person/AbstractPerson.h"
#include "core/model/person/Address.h"
#include "core/model/person/AppearInBuddyList.h"
#include "core/model/person/Email.h"
#include "core/model/person/PhoneNumber.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <memory>

namespace brelvo {

class RvOutlookFolder;

// A contact: organisers, authors and attendees of events, and the contacts exchanged
// with Outlook. It owns its e-mail addresses, phone numbers and postal addresses; tags
// are shared with the rest of the store. Free texts are kept with "<" and ">" escaped.
class RvPerson : public AbstractPerson {
public:
    RvPerson();
    explicit RvPerson(const QString& name);
    // That display name and one WORK, primary e-mail address.
    RvPerson(const QString& name, const QString& email);
    // Display, first and last names, key, then everything copy() takes over; last use
    // and the "added from Brelvo" mark start from their defaults.
    RvPerson(const RvPerson& other);
    RvPerson& operator=(const RvPerson& other) = delete;

    std::shared_ptr<AbstractPerson> clone() const override;

    // Takes over the details of `other` (not its names, key, last use or "added from
    // Brelvo" mark); the lists are replaced by the other's elements.
    void copy(const RvPerson& other);

    // Kind, names, then the other texts ignoring case (each skipped when either side
    // is missing); then 1 when the pictures or the detail lists differ. Not an order:
    // equality only, never sort with it.
    int compareTo(const RvObject& other) const override;
    // True only for another RvPerson whose compareTo gives 0.
    bool equals(const RvObject& other) const override;
    std::int32_t hashCode() const override;
    QString toString() const override { return getName(); }

    QString getPrimaryEmail() const override;
    void setEmail(const QString& address) override;
    // Appends unless an e-mail with exactly the same address (letter case counts) is there.
    void addEmail(const Email& email);
    void addAddress(const Address& address) { addresses_.append(address); }
    void addTag(const Tag& tag) { tags_.append(tag); }
    // Each removes the first element equal to the given one.
    void removeEmail(const Email& email);
    void removeAddress(const Address& address);
    void removeTag(const Tag& tag);

    QList<Email>& getEmails() { return emails_; }
    const QList<Email>& getEmails() const { return emails_; }
    void setEmails(const QList<Email>& emails) { emails_ = emails; }
    QList<PhoneNumber>& getPhoneNumbers() { return phoneNumbers_; }
    const QList<PhoneNumber>& getPhoneNumbers() const { return phoneNumbers_; }
    void setPhoneNumbers(const QList<PhoneNumber>& numbers) { phoneNumbers_ = numbers; }
    QList<Address>& getAddresses() { return addresses_; }
    const QList<Address>& getAddresses() const { return addresses_; }
    void setAddresses(const QList<Address>& addresses) { addresses_ = addresses; }
    QList<Tag>& getTags() { return tags_; }
    const QList<Tag>& getTags() const { return tags_; }
    void setTags(const QList<Tag>& tags) { tags_ = tags; }

    // Escaping setters: null stays null, "<" and ">" are escaped, nothing is trimmed.
    const QString& getTitle() const { return title_; }
    void setTitle(const QString& text);
    const QString& getMiddleName() const { return middleName_; }
    void setMiddleName(const QString& text);
    const QString& getSuffix() const { return suffix_; }
    void setSuffix(const QString& text);
    const QString& getJobTitle() const { return jobTitle_; }
    void setJobTitle(const QString& text);
    const QString& getWebsite() const { return website_; }
    void setWebsite(const QString& text);
    const QString& getCompany() const { return company_; }
    void setCompany(const QString& text);
    const QString& getDepartment() const { return department_; }
    void setDepartment(const QString& text);
    const QString& getOffice() const { return office_; }
    void setOffice(const QString& text);
    const QString& getProfession() const { return profession_; }
    void setProfession(const QString& text);
    const QString& getManager() const { return manager_; }
    void setManager(const QString& text);
    const QString& getAssistant() const { return assistant_; }
    void setAssistant(const QString& text);
    const QString& getSpouse() const { return spouse_; }
    void setSpouse(const QString& text);
    const QString& getNotes() const { return notes_; }
    void setNotes(const QString& text);
    // The Outlook entry id of the contact item; "" when it has none.
    const QString& getOutlookSource() const { return outlookSource_; }
    void setOutlookSource(const QString& text);
    // The contact's user name on the Hub; not stored.
    const QString& getBrelvoUserName() const { return brelvoUserName_; }
    void setBrelvoUserName(const QString& text);

    // The picture as encoded image data (JPEG in the store); null without one.
    const QByteArray& getImage() const { return image_; }
    void setImage(const QByteArray& image) { image_ = image; }

    const QDateTime& getLastUpdated() const { return lastUpdated_; }
    void setLastUpdated(const QDateTime& time) { lastUpdated_ = time; }
    const QDateTime& getLastUsed() const { return lastUsed_; }
    void setLastUsed(const QDateTime& time) { lastUsed_ = time; }
    const QDateTime& getLastSynchronized() const { return lastSynchronized_; }
    void setLastSynchronized(const QDateTime& time) { lastSynchronized_ = time; }

    AppearInBuddyList getShowInBuddyList() const { return showInBuddyList_; }
    void setShowInBuddyList(AppearInBuddyList value) { showInBuddyList_ = value; }
    bool isAddedFromBrelvo() const { return addedFromBrelvo_; }
    void setAddedFromBrelvo(bool value) { addedFromBrelvo_ = value; }
    // List rank computed by the contact service; not stored.
    qint32 getRank() const { return rank_; }
    void setRank(qint32 rank) { rank_ = rank; }
    bool isAttendee() const { return isAttendee_; }
    void setAttendee(bool value) { isAttendee_ = value; }
    bool isAuthor() const { return isAuthor_; }
    void setAuthor(bool value) { isAuthor_ = value; }
    // The Outlook folder the contact came from; not stored.
    const std::shared_ptr<RvOutlookFolder>& getRvOutlookFolder() const { return rvOutlookFolder_; }
    void setRvOutlookFolder(const std::shared_ptr<RvOutlookFolder>& folder) { rvOutlookFolder_ = folder; }

private:
    QString title_ = QLatin1String("");
    QString middleName_ = QLatin1String("");
    QString suffix_ = QLatin1String("");
    QString jobTitle_ = QLatin1String("");
    QString website_ = QLatin1String("");
    QByteArray image_;
    QString company_ = QLatin1String("");
    QString department_ = QLatin1String("");
    QString office_ = QLatin1String("");
    QString profession_ = QLatin1String("");
    QString manager_ = QLatin1String("");
    QString assistant_ = QLatin1String("");
    QString spouse_ = QLatin1String("");
    QString notes_ = QLatin1String("");
    QString outlookSource_ = QLatin1String("");
    QDateTime lastUpdated_;
    AppearInBuddyList showInBuddyList_ = AppearInBuddyList::AUTO;
    bool addedFromBrelvo_ = false;
    QDateTime lastUsed_;
    QDateTime lastSynchronized_;
    QList<Email> emails_;
    QList<PhoneNumber> phoneNumbers_;
    QList<Address> addresses_;
    QList<Tag> tags_;
    qint32 rank_ = 1;
    std::shared_ptr<RvOutlookFolder> rvOutlookFolder_;
    QString brelvoUserName_;
    bool isAttendee_ = false;
    bool isAuthor_ = false;
};

} // namespace brelvo
