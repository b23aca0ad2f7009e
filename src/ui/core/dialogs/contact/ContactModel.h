#pragma once

#include "core/model/person/RvPerson.h"
#include "ui/core/dialogs/contact/ObservableModel.h"

#include <memory>

namespace brelvo {

// The editing model of the contact editor: it writes straight into the contact it was
// given, keeps a pristine copy taken at construction to tell whether the contact was
// edited and to put the old values back, and tells the editor's views about tag changes.
class ContactModel : public ObservableModel {
public:
    using PersonPtr = std::shared_ptr<RvPerson>;

    static constexpr const char* UPDATE_TAG = "UPDATE_TAG";

    // An empty new contact.
    ContactModel();
    // Throws std::invalid_argument for a null contact.
    explicit ContactModel(PersonPtr person);

    const PersonPtr& getPerson() const { return model_; }
    void setPerson(PersonPtr person);
    // Swaps the edited contact and marks the model; the pristine copy stays that of the first.
    void changePerson(PersonPtr person);
    // The edited contact differs from the pristine copy (RvPerson::compareTo).
    bool hasPersonChanged() const;
    // The edited contact takes the pristine values again, except its display, first and
    // last name (RvPerson::copy does not carry them).
    void resetToOriginalPerson();
    const RvPerson& getOriginalPerson() const { return *originalPerson_; }

    bool isAttendee() const { return model_->isAttendee(); }
    bool isAuthor() const { return model_->isAuthor(); }

    QString getFirstName() const;
    QString getLastName() const;
    QString getName() const { return model_->getName(); }
    QString getTitle() const { return model_->getTitle(); }
    QString getMiddleName() const { return model_->getMiddleName(); }
    QString getSuffix() const { return model_->getSuffix(); }
    QString getJobTitle() const { return model_->getJobTitle(); }
    QString getCompany() const { return model_->getCompany(); }
    QString getDepartment() const { return model_->getDepartment(); }
    QString getOffice() const { return model_->getOffice(); }
    QString getManager() const { return model_->getManager(); }
    QString getAssistant() const { return model_->getAssistant(); }
    QString getProfession() const { return model_->getProfession(); }
    QString getSpouse() const { return model_->getSpouse(); }
    QString getNotes() const { return model_->getNotes(); }
    QString getWebsite() const { return model_->getWebsite(); }
    QString getOutlookSource() const { return model_->getOutlookSource(); }
    const QByteArray& getImage() const { return model_->getImage(); }
    // The contact's own lists.
    QList<Email>& getEmails() { return model_->getEmails(); }
    QList<PhoneNumber>& getPhoneNumbers() { return model_->getPhoneNumbers(); }
    QList<Address>& getAddresses() { return model_->getAddresses(); }
    QList<Tag>& getTagList() { return model_->getTags(); }

    // The text setters escape "<" and ">" (the contact's own setters) and mark the model;
    // the first and last name are trimmed as well, null becoming "".
    void setFirstName(const QString& text);
    void setLastName(const QString& text);
    void setTitle(const QString& text);
    void setMiddleName(const QString& text);
    void setSuffix(const QString& text);
    void setCompany(const QString& text);
    void setDepartment(const QString& text);
    void setOffice(const QString& text);
    void setManager(const QString& text);
    void setAssistant(const QString& text);
    void setProfession(const QString& text);
    void setSpouse(const QString& text);
    void setNotes(const QString& text);
    void setWebsite(const QString& text);
    void setOutlookSource(const QString& text);
    // These two do not mark the model.
    void setJobTitle(const QString& text);
    void setName(const QString& text);
    void setImage(const QByteArray& image);
    void setEmails(const QList<Email>& emails);
    void setPhoneNumbers(const QList<PhoneNumber>& numbers);
    void setAddresses(const QList<Address>& addresses);
    void setShowInBuddyList(AppearInBuddyList state);
    void addAddress(const Address& address);
    void addEmail(const Email& email);
    // Appends the tag unless one of exactly that name is there; then notifies UPDATE_TAG.
    void addTag(const Tag& tag);
    // Removes every tag equal to one of `tags`; always notifies UPDATE_TAG.
    void removeTags(const QList<Tag>& tags);

private:
    void setMarking(void (RvPerson::*setter)(const QString&), const QString& text);

    PersonPtr model_;
    std::unique_ptr<RvPerson> originalPerson_;
};

} // namespace brelvo
