/*
 * Converts between Outlook contact items and RvPerson contacts in both directions. toZrnPerson
 * reads an item's named fields, its three e-mail slots, three address kinds, nineteen phone fields
 * and its picture attachment into a new RvPerson. toOutlookContact writes a person's values back
 * into the same fields and then attaches the picture. The kPhones and kAddresses tables are shared
 * by both directions, so a phone or address kind maps to the same Outlook field names on reading
 * and on writing. The picture passes through a file in a temporary directory.
 */
#include "core/source/outlook/OutlookContactTransformation.h"

#include "core/model/Tag.h"
#include "core/model/person/RvPerson.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/OutlookContact.h"
#include "core/util/Clock.h"
#include "core/util/StringUtils.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <log4cxx/logger.h>
#include <utility>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("OutlookContactTransformation");

// The nineteen phone fields of a contact, in the order they are read.
const std::pair<PhoneNumberType, const char*> kPhones[] = {
    {PhoneNumberType::ASSISTANT, "AssistantTelephoneNumber"}, {PhoneNumberType::BUSINESS, "BusinessTelephoneNumber"},
    {PhoneNumberType::BUSINESS2, "Business2TelephoneNumber"}, {PhoneNumberType::BUSINESSFAX, "BusinessFaxNumber"},
    {PhoneNumberType::CALLBACK, "CallbackTelephoneNumber"},   {PhoneNumberType::CAR, "CarTelephoneNumber"},
    {PhoneNumberType::COMPANY, "CompanyMainTelephoneNumber"}, {PhoneNumberType::HOME, "HomeTelephoneNumber"},
    {PhoneNumberType::HOME2, "Home2TelephoneNumber"},         {PhoneNumberType::HOMEFAX, "HomeFaxNumber"},
    {PhoneNumberType::ISDN, "ISDNNumber"},                    {PhoneNumberType::MOBILE, "MobileTelephoneNumber"},
    {PhoneNumberType::OTHER, "OtherTelephoneNumber"},         {PhoneNumberType::OTHERFAX, "OtherFaxNumber"},
    {PhoneNumberType::PAGER, "PagerNumber"},                  {PhoneNumberType::PRIMARY, "PrimaryTelephoneNumber"},
    {PhoneNumberType::RADIO, "RadioTelephoneNumber"},         {PhoneNumberType::TELEX, "TelexNumber"},
    {PhoneNumberType::TTYTDD, "TTYTDDTelephoneNumber"},
};

// Prefix of a postal address kind's five fields, and Outlook's name for the kind.
const std::tuple<AddressType, const char*, MailingAddressType> kAddresses[] = {
    {AddressType::BUSINESS, "BusinessAddress", MailingAddressType::BUSINESS},
    {AddressType::HOME, "HomeAddress", MailingAddressType::HOME},
    {AddressType::OTHER, "OtherAddress", MailingAddressType::OTHER},
};

// Turns the Latin-1 field names of the tables into QString keys for OutlookContact's getField.
QString field(const OutlookContact& contact, const char* name) { return contact.getField(QString::fromLatin1(name)); }
void setField(OutlookContact& contact, const char* name, const QString& value) { contact.setField(QString::fromLatin1(name), value); }
// Builds an address field name from a kind's prefix and a suffix, e.g. "HomeAddress" + "City"
// gives "HomeAddressCity".
void setField(OutlookContact& contact, const QString& prefix, const char* suffix, const QString& value) {
    contact.setField(prefix + QLatin1String(suffix), value);
}

// Each of the three slots yields one Email only when its address is non-empty. For example, with
// Email1 empty and Email2 "a@b" the list holds one WORK address that is not primary. An empty list
// makes toZrnPerson return no contact.
QList<Email> createdEmailList(const OutlookContact& contact) {
    struct Slot {
        const char* address;
        const char* type;
        EmailType kind;
        bool primary;
    };
    // Slot 1 is the only one marked primary; its kind is OTHER, while slots 2 and 3 are WORK and
    // HOME.
    static const Slot kSlots[] = {{"Email1Address", "Email1AddressType", EmailType::OTHER, true},
                                 {"Email2Address", "Email2AddressType", EmailType::WORK, false},
                                 {"Email3Address", "Email3AddressType", EmailType::HOME, false}};
    QList<Email> emails;
    for (const Slot& slot : kSlots) {
        const QString address = field(contact, slot.address);
        if (address.isEmpty()) continue;
        Email email(address);
        email.setEmailType(slot.kind);
        email.setPrimary(slot.primary);
        email.setEmailTypeName(field(contact, slot.type));
        emails.append(email);
    }
    return emails;
}

QList<Address> createAddressList(const OutlookContact& contact) {
    QList<Address> addresses;
    for (const auto& [kind, prefix, mailing] : kAddresses) {
        const QString p = QString::fromLatin1(prefix);
        const QString street = contact.getField(p + QStringLiteral("Street"));
        const QString city = contact.getField(p + QStringLiteral("City"));
        const QString country = contact.getField(p + QStringLiteral("Country"));
        const QString postal = contact.getField(p + QStringLiteral("PostalCode"));
        const QString state = contact.getField(p + QStringLiteral("State"));
        // A kind is skipped only when all five of its fields are empty, so a contact with just a
        // city still yields an address of that kind.
        if (street.isEmpty() && city.isEmpty() && country.isEmpty() && postal.isEmpty() && state.isEmpty()) continue;
        Address address(kind);
        address.setStreet(street);
        address.setCity(city);
        address.setStateProvince(state);
        address.setZipPostal(postal);
        address.setCountryRegion(country);
        // Exactly the address whose kind matches the contact's selected mailing address is flagged
        // as the mailing address.
        address.setMailingAddress(contact.getSelectedMailingAddress() == mailing);
        addresses.append(address);
    }
    return addresses;
}

QList<PhoneNumber> createPhoneNumberList(const OutlookContact& contact) {
    QList<PhoneNumber> numbers;
    for (const auto& [kind, name] : kPhones) {
        const QString number = field(contact, name);
        // Phone fields left empty produce no entry, so the list is in table order and holds at
        // most nineteen numbers.
        if (!number.isEmpty()) numbers.append(PhoneNumber(kind, number));
    }
    return numbers;
}

// A primary e-mail goes to slot 1. Otherwise a WORK e-mail goes to slot 2 and a HOME one to slot
// 3, and any other e-mail is not written. When two e-mails map to the same slot, the later one
// overwrites the earlier. Slots with no matching e-mail keep what the item held.
void setContactEmails(const RvPerson& person, OutlookContact& contact) {
    for (const Email& email : person.getEmails()) {
        if (email.isPrimary()) {
            setField(contact, "Email1Address", email.getEmail());
            setField(contact, "Email1AddressType", email.getEmailTypeName());
        } else if (email.getEmailType() == EmailType::WORK) {
            setField(contact, "Email2Address", email.getEmail());
            setField(contact, "Email2AddressType", email.getEmailTypeName());
        } else if (email.getEmailType() == EmailType::HOME) {
            setField(contact, "Email3Address", email.getEmail());
            setField(contact, "Email3DisplayName", email.getEmailTypeName());
        }
    }
}

void setContactAddresses(const RvPerson& person, OutlookContact& contact) {
    for (const Address& address : person.getAddresses()) {
        // The mailing address is also copied into the MailingAddress fields, and the selected
        // mailing kind is set from its type. Any type other than BUSINESS or HOME selects OTHER.
        // When several addresses are flagged as mailing, the last one wins.
        if (address.isMailingAddress()) {
            setField(contact, "MailingAddressStreet", address.getStreet());
            setField(contact, "MailingAddressCity", address.getCity());
            setField(contact, "MailingAddressState", address.getStateProvince());
            setField(contact, "MailingAddressPostalCode", address.getZipPostal());
            setField(contact, "MailingAddressCountry", address.getCountryRegion());
            contact.setSelectedMailingAddress(address.getAddressType() == AddressType::BUSINESS ? MailingAddressType::BUSINESS
                                              : address.getAddressType() == AddressType::HOME  ? MailingAddressType::HOME
                                                                                                : MailingAddressType::OTHER);
        }
        // Each address is also written to the prefixed fields of its own kind. An address type not
        // listed in kAddresses writes nothing here.
        for (const auto& [kind, prefix, mailing] : kAddresses) {
            if (kind != address.getAddressType()) continue;
            const QString p = QString::fromLatin1(prefix);
            setField(contact, p, "Street", address.getStreet());
            setField(contact, p, "City", address.getCity());
            setField(contact, p, "State", address.getStateProvince());
            setField(contact, p, "PostalCode", address.getZipPostal());
            setField(contact, p, "Country", address.getCountryRegion());
        }
    }
}

void setContactPhoneNumbers(const RvPerson& person, OutlookContact& contact) {
    for (const PhoneNumber& number : person.getPhoneNumbers()) {
        // Each number is written to the field of its kind. Two numbers of the same kind leave only
        // the later one, and a kind missing from kPhones is dropped.
        for (const auto& [kind, name] : kPhones) {
            if (kind == number.getPhoneNumberType()) setField(contact, name, number.getPhoneNumber());
        }
    }
}

// The picture goes through a file, as Outlook takes and gives attachments; the file lives
// in a private directory of its own and goes with it.
void addImageToRvPerson(const OutlookContact& contact, RvPerson& person) {
    for (const OutlookAttachment& attachment : contact.getAttachments()) {
        // Only attachments stored by value and named PICTURE_NAME are taken as the picture. If
        // several match, the last one that converts successfully becomes the image.
        if (!attachment.isByValue() || attachment.getFileName() != OutlookContact::PICTURE_NAME) continue;
        try {
            // QTemporaryDir removes the directory and the saved file when it goes out of scope at
            // the end of each pass.
            QTemporaryDir dir;
            if (!dir.isValid()) throw std::runtime_error("No private directory for the picture");
            const QString path = dir.filePath(OutlookContact::PICTURE_NAME);
            attachment.saveAsFile(path);
            QImage image;
            if (!image.load(path)) throw std::runtime_error("The picture cannot be read");
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The picture is stored on the person as PNG bytes, whatever format Outlook held it
            // in.
            if (!image.save(&buffer, "PNG")) throw std::runtime_error("The picture cannot be kept");
            person.setImage(bytes);
        } catch (const std::exception& e) {
            // A picture that fails to convert is only logged at debug level; the rest of the
            // person is kept and the remaining attachments are still tried.
            LOG4CXX_DEBUG(logger, "Error encountered while trying to save contact image " << e.what());
        }
    }
}

void addImageToOutlookContact(const RvPerson& person, OutlookContact& contact) {
    // A person with no image bytes leaves the item's attachments untouched.
    if (person.getImage().isEmpty()) return;
    // The directory is declared before the try, so the JPEG file still exists while the fallback
    // attachment in the inner catch is created.
    QTemporaryDir dir;
    try {
        QImage picture;
        if (!picture.loadFromData(person.getImage())) throw std::runtime_error("The contact's picture cannot be read");
        // JPEG has no transparency: the picture goes onto an opaque canvas first.
        QImage canvas(picture.size(), QImage::Format_RGB32);
        // Transparent pixels of the source end up black, because the picture is drawn over a
        // canvas already filled with black.
        canvas.fill(Qt::black);
        {
            QPainter painter(&canvas);
            painter.drawImage(0, 0, picture);
        }
        if (!dir.isValid()) throw std::runtime_error("No private directory for the picture");
        const QString path = dir.filePath(OutlookContact::PICTURE_NAME);
        if (!canvas.save(path, "jpg")) throw std::runtime_error("The picture cannot be written as JPEG");
        try {
            contact.addPicture(path);
        } catch (const ComponentObjectModelException&) {
            LOG4CXX_DEBUG(logger, "The addPicture method is only functional with Outlook 2003 or newer");
            // When addPicture raises a ComponentObjectModelException, the same JPEG file is added
            // through createAttachment instead.
            contact.createAttachment(path, true);
        }
    } catch (const std::exception& e) {
        // Any failure with the picture is logged and swallowed, so toOutlookContact still returns
        // the item with its other fields written.
        LOG4CXX_DEBUG(logger, "Error trying to save image to Outlook contacts " << e.what());
    }
}

} // namespace

// Returns null in three cases: the item is not an OutlookContact, its item type is not CONTACT, or
// it has no e-mail address at all.
std::shared_ptr<RvPerson> OutlookContactTransformation::toZrnPerson(const std::shared_ptr<OutlookItem>& item, const QString& tagName) {
    const auto contact = std::dynamic_pointer_cast<OutlookContact>(item);
    if (!contact || contact->getItemType() != ItemType::CONTACT) return nullptr;
    const QList<Email> emails = createdEmailList(*contact);
    if (emails.isEmpty()) return nullptr;

    auto person = std::make_shared<RvPerson>();
    // The trimmed item id becomes the person's Outlook source. exportContact uses this id to find
    // the same item again.
    person->setOutlookSource(contact->getItemId().toString().trimmed());
    person->setName(field(*contact, "FileAs"));
    // Only the first and last names are trimmed; every other text field is copied exactly as
    // Outlook gives it.
    person->setFirstName(field(*contact, "FirstName").trimmed());
    person->setLastName(field(*contact, "LastName").trimmed());
    person->setTitle(field(*contact, "Title"));
    person->setMiddleName(field(*contact, "MiddleName"));
    person->setSuffix(field(*contact, "Suffix"));
    person->setNotes(field(*contact, "Body"));
    person->setJobTitle(field(*contact, "JobTitle"));
    person->setCompany(field(*contact, "CompanyName"));
    person->setWebsite(field(*contact, "WebPage"));
    person->setDepartment(field(*contact, "Department"));
    person->setOffice(field(*contact, "OfficeLocation"));
    person->setProfession(field(*contact, "Profession"));
    person->setManager(field(*contact, "ManagerName"));
    person->setAssistant(field(*contact, "AssistantName"));
    person->setSpouse(field(*contact, "Spouse"));
    person->setEmails(emails);
    person->setAddresses(createAddressList(*contact));
    person->setPhoneNumbers(createPhoneNumberList(*contact));
    person->setLastUpdated(contact->getLastModificationTime());
    // The sync time is the current clock, while the update time is the item's own last
    // modification time.
    person->setLastSynchronized(Clock::now());
    person->addTag(Tag(tagName));
    // The picture is read last, so an attachment failure, which is swallowed, cannot affect any
    // field set before it.
    addImageToRvPerson(*contact, *person);
    return person;
}

// Each scalar field receives the person's value, empty or not. E-mails, addresses and phones only
// overwrite the slots the person has entries for.
OutlookContact& OutlookContactTransformation::toOutlookContact(const RvPerson& person, OutlookContact& contact) {
    setField(contact, "Title", person.getTitle());
    setField(contact, "FirstName", person.getFirstName());
    setField(contact, "MiddleName", person.getMiddleName());
    setField(contact, "LastName", person.getLastName());
    setField(contact, "Suffix", person.getSuffix());
    setField(contact, "Body", person.getNotes());
    setField(contact, "FileAs", person.getName());
    setContactPhoneNumbers(person, contact);
    setContactAddresses(person, contact);
    setContactEmails(person, contact);
    setField(contact, "JobTitle", person.getJobTitle());
    setField(contact, "CompanyName", person.getCompany());
    setField(contact, "WebPage", person.getWebsite());
    setField(contact, "Department", person.getDepartment());
    setField(contact, "OfficeLocation", person.getOffice());
    setField(contact, "Profession", person.getProfession());
    setField(contact, "ManagerName", person.getManager());
    setField(contact, "AssistantName", person.getAssistant());
    setField(contact, "Spouse", person.getSpouse());
    // The picture comes last, so the fields are already written even if attaching the image fails.
    addImageToOutlookContact(person, contact);
    return contact;
}

} // namespace brelvo
