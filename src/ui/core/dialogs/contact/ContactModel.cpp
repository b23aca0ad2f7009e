/*
 * Wraps a shared contact for the contact editor: every setter writes straight into that contact,
 * and most of them then call setChanged() so observers can tell that an edit happened. A copy of
 * the contact, taken once at construction, is the baseline for hasPersonChanged() and the source
 * that resetToOriginalPerson() copies back from. Tag edits also send UPDATE_TAG to observers,
 * always after setChanged(). Because the contact is shared, anyone else holding the same pointer
 * sees each edit at once.
 */
#include "ui/core/dialogs/contact/ContactModel.h"

#include <algorithm>
#include <stdexcept>

namespace brelvo {

// Delegates so that a new empty contact gets its pristine copy the same way a given one does.
ContactModel::ContactModel() : ContactModel(std::make_shared<RvPerson>()) {}

ContactModel::ContactModel(PersonPtr person) : model_(std::move(person)) {
    // Must run before the copy below dereferences model_.
    if (!model_) throw std::invalid_argument("A contact model needs a contact");
    // Taken only here: neither setPerson nor changePerson refreshes it, so after a swap
    // hasPersonChanged() compares the new contact against the first contact's values.
    originalPerson_ = std::make_unique<RvPerson>(*model_);
}

void ContactModel::setPerson(PersonPtr person) {
    // A null argument is ignored, and unlike changePerson this does not mark the model.
    if (person) model_ = std::move(person);
}

void ContactModel::changePerson(PersonPtr person) {
    if (!person) return;
    model_ = std::move(person);
    setChanged();
}

// Any non-zero compareTo result counts as a change.
bool ContactModel::hasPersonChanged() const { return model_->compareTo(*originalPerson_) != 0; }

// Copies into the existing object rather than replacing model_, so every holder of the shared
// pointer sees the reset values; the model is not marked.
void ContactModel::resetToOriginalPerson() { model_->copy(*originalPerson_); }

QString ContactModel::getFirstName() const {
    const QString& name = model_->getFirstName();
    // A contact with no first name set yields a non-null "" rather than a null QString, so callers
    // testing isNull() get false.
    return name.isNull() ? QString(QLatin1String("")) : name;
}

QString ContactModel::getLastName() const {
    const QString& name = model_->getLastName();
    return name.isNull() ? QString(QLatin1String("")) : name;
}

void ContactModel::setFirstName(const QString& text) {
    model_->setFirstName(text);
    setChanged();
}

void ContactModel::setLastName(const QString& text) {
    model_->setLastName(text);
    setChanged();
}

// The one helper behind the thirteen text setters below: it calls the given RvPerson setter on the
// held contact, then marks the model.
void ContactModel::setMarking(void (RvPerson::*setter)(const QString&), const QString& text) {
    ((*model_).*setter)(text);
    setChanged();
}

void ContactModel::setTitle(const QString& text) { setMarking(&RvPerson::setTitle, text); }
void ContactModel::setMiddleName(const QString& text) { setMarking(&RvPerson::setMiddleName, text); }
void ContactModel::setSuffix(const QString& text) { setMarking(&RvPerson::setSuffix, text); }
void ContactModel::setCompany(const QString& text) { setMarking(&RvPerson::setCompany, text); }
void ContactModel::setDepartment(const QString& text) { setMarking(&RvPerson::setDepartment, text); }
void ContactModel::setOffice(const QString& text) { setMarking(&RvPerson::setOffice, text); }
void ContactModel::setManager(const QString& text) { setMarking(&RvPerson::setManager, text); }
void ContactModel::setAssistant(const QString& text) { setMarking(&RvPerson::setAssistant, text); }
void ContactModel::setProfession(const QString& text) { setMarking(&RvPerson::setProfession, text); }
void ContactModel::setSpouse(const QString& text) { setMarking(&RvPerson::setSpouse, text); }
void ContactModel::setNotes(const QString& text) { setMarking(&RvPerson::setNotes, text); }
void ContactModel::setWebsite(const QString& text) { setMarking(&RvPerson::setWebsite, text); }
void ContactModel::setOutlookSource(const QString& text) { setMarking(&RvPerson::setOutlookSource, text); }

// Neither this setter, setName, nor setShowInBuddyList marks the model, so these edits alone raise
// no change to observers.
void ContactModel::setJobTitle(const QString& text) { model_->setJobTitle(text); }

void ContactModel::setName(const QString& text) { model_->setName(text); }

void ContactModel::setImage(const QByteArray& image) {
    model_->setImage(image);
    setChanged();
}

void ContactModel::setEmails(const QList<Email>& emails) {
    model_->setEmails(emails);
    setChanged();
}

void ContactModel::setPhoneNumbers(const QList<PhoneNumber>& numbers) {
    model_->setPhoneNumbers(numbers);
    setChanged();
}

void ContactModel::setAddresses(const QList<Address>& addresses) {
    model_->setAddresses(addresses);
    setChanged();
}

void ContactModel::setShowInBuddyList(AppearInBuddyList state) { model_->setShowInBuddyList(state); }

void ContactModel::addAddress(const Address& address) {
    model_->addAddress(address);
    setChanged();
}

void ContactModel::addEmail(const Email& email) {
    model_->addEmail(email);
    setChanged();
}

void ContactModel::addTag(const Tag& tag) {
    // Names are compared with QString ==, which is exact and case-sensitive. On a match the method
    // returns without marking or notifying.
    for (const Tag& present : model_->getTags()) {
        if (present.getName() == tag.getName()) return;
    }
    model_->addTag(tag);
    setChanged();
    notifyObservers(QString::fromLatin1(UPDATE_TAG));
}

void ContactModel::removeTags(const QList<Tag>& tags) {
    // A reference into the contact's own list, so the erase below edits the contact in place.
    QList<Tag>& list = model_->getTags();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&tags](const Tag& t) {
                                  // Matches with Tag::equals, whereas addTag matches only by name.
                                  return std::any_of(tags.begin(), tags.end(), [&t](const Tag& r) { return t.equals(r); });
                              }),
               list.end());
    // Marks and notifies even when nothing was removed, e.g. for an empty `tags` list.
    setChanged();
    notifyObservers(QString::fromLatin1(UPDATE_TAG));
}

} // namespace brelvo
