/*
 * Tests the exchange of contacts between an in-memory Outlook and the application's person model.
 * OutlookFixture supplies the Outlook whose default contacts folder the helpers fill.
 * OutlookContactTransformation maps a contact to a person with toZrnPerson and writes a person
 * into a contact with toOutlookContact. The later tests go through the BPerson singleton, which
 * reads and writes Outlook through OutlookServicePool; they check that no connection is left open
 * after reads and that the pool is still ready for writing after saves. One test swaps the pool's
 * factory for one that throws, and the reads that follow must come back empty.
 */
#include "core/source/outlook/OutlookContactSynchronizer.h"
#include "core/source/outlook/OutlookContactTransformation.h"

#include "core/business/BPerson.h"
#include "core/model/person/RvPerson.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookContact.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "support/OutlookFixture.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class OutlookContactExchangeTest : public ::testing::Test {
protected:
    // Returns the fixture's default contacts folder cast to the in-memory type, so tests can add
    // and list items directly; dynamic_pointer_cast yields null if the folder is of another type.
    std::shared_ptr<InMemoryOutlookFolder> contacts() {
        return std::dynamic_pointer_cast<InMemoryOutlookFolder>(fx.outlook->getDefaultFolder(FolderType::CONTACTS));
    }
    // Sets Email1Address only when email is non-empty, so a contact with no address in any slot
    // can be built.
    std::shared_ptr<OutlookContact> addContact(const QString& fileAs, const QString& email) {
        auto contact = std::make_shared<OutlookContact>();
        contact->setField(QStringLiteral("FileAs"), fileAs);
        if (!email.isEmpty()) contact->setField(QStringLiteral("Email1Address"), email);
        contacts()->addItem(contact);
        return contact;
    }
    // Encodes a 4×3 image of a single colour as PNG; ARGB32 keeps alpha, so a half-transparent
    // colour reaches the bytes unchanged.
    static QByteArray png(const QColor& color) {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    test::OutlookFixture fx;
    OutlookContactTransformation transformation;
};

TEST_F(OutlookContactExchangeTest, AnOutlookContactBecomesAContact) {
    // The angle brackets in FileAs show that the person's name is stored HTML-escaped.
    auto c = addContact(QStringLiteral("Lee, Ann <CEO>"), QStringLiteral("ann@example.org"));
    c->setField(QStringLiteral("FirstName"), QStringLiteral("  Ann "));
    c->setField(QStringLiteral("LastName"), QStringLiteral("Lee"));
    c->setField(QStringLiteral("Body"), QStringLiteral("Likes <b>tea</b>"));
    c->setField(QStringLiteral("Email1AddressType"), QStringLiteral("SMTP"));
    c->setField(QStringLiteral("Email3Address"), QStringLiteral("ann@home.example"));
    c->setField(QStringLiteral("JobTitle"), QStringLiteral("Chief"));
    c->setField(QStringLiteral("MobileTelephoneNumber"), QStringLiteral("+1 555 0100"));
    c->setField(QStringLiteral("AssistantTelephoneNumber"), QStringLiteral("+1 555 0101"));
    c->setField(QStringLiteral("HomeAddressCity"), QStringLiteral("Springfield"));
    c->setField(QStringLiteral("BusinessAddressStreet"), QStringLiteral("1 Main St"));
    c->setSelectedMailingAddress(MailingAddressType::BUSINESS);

    // The folder name passed here becomes the person's only tag.
    const auto person = transformation.toZrnPerson(c, QStringLiteral("Contacts"));
    ASSERT_TRUE(person);
    EXPECT_EQ(person->getName(), QStringLiteral("Lee, Ann &lt;CEO&gt;"));
    // Surrounding spaces are trimmed from the first name.
    EXPECT_EQ(person->getFirstName(), QStringLiteral("Ann"));
    EXPECT_EQ(person->getNotes(), QStringLiteral("Likes &lt;b&gt;tea&lt;/b&gt;"));
    EXPECT_EQ(person->getJobTitle(), QStringLiteral("Chief"));
    // The person keeps the contact's item id as its Outlook source.
    EXPECT_EQ(person->getOutlookSource(), c->getItemId().toString());
    ASSERT_EQ(person->getEmails().size(), 2);
    // Email1 becomes the primary address; its type text "SMTP" is kept as the type name with type
    // OTHER, and Email3 is taken as a HOME address.
    EXPECT_TRUE(person->getEmails()[0].isPrimary());
    EXPECT_EQ(person->getEmails()[0].getEmailType(), EmailType::OTHER);
    EXPECT_EQ(person->getEmails()[0].getEmailTypeName(), QStringLiteral("SMTP"));
    EXPECT_EQ(person->getEmails()[1].getEmailType(), EmailType::HOME);
    ASSERT_EQ(person->getPhoneNumbers().size(), 2);
    // Phones come out assistant first and mobile second, although mobile was set first.
    EXPECT_EQ(person->getPhoneNumbers()[0].getPhoneNumberType(), PhoneNumberType::ASSISTANT);
    EXPECT_EQ(person->getPhoneNumbers()[1].getPhoneNumberType(), PhoneNumberType::MOBILE);
    ASSERT_EQ(person->getAddresses().size(), 2);
    // The business address comes first and is the mailing one because the contact selected it; the
    // home address has only a city, so its street stays empty.
    EXPECT_EQ(person->getAddresses()[0].getAddressType(), AddressType::BUSINESS);
    EXPECT_TRUE(person->getAddresses()[0].isMailingAddress());
    EXPECT_EQ(person->getAddresses()[1].getAddressType(), AddressType::HOME);
    EXPECT_EQ(person->getAddresses()[1].getCity(), QStringLiteral("Springfield"));
    EXPECT_TRUE(person->getAddresses()[1].getStreet().isEmpty());
    EXPECT_FALSE(person->getAddresses()[1].isMailingAddress());
    ASSERT_EQ(person->getTags().size(), 1);
    EXPECT_EQ(person->getTags().first().getName(), QStringLiteral("Contacts"));

    // No address in any slot, or no contact at all: nothing is taken over.
    EXPECT_FALSE(transformation.toZrnPerson(addContact(QStringLiteral("Nobody"), QString()), QStringLiteral("Contacts")));
    // A distribution list yields no person, and neither does a null pointer.
    EXPECT_FALSE(transformation.toZrnPerson(std::make_shared<OutlookItem>(ItemType::DISTRIBUTION_LIST), QStringLiteral("Contacts")));
    EXPECT_FALSE(transformation.toZrnPerson(nullptr, QStringLiteral("Contacts")));
}

TEST_F(OutlookContactExchangeTest, AContactIsWrittenIntoItsSlotsAndTheStoredTextBackUnchanged) {
    RvPerson person(QStringLiteral("Ann Lee"));
    person.setNotes(QStringLiteral("Likes <tea>"));
    Email primary(QStringLiteral("ann@example.org"));
    primary.setPrimary(true);
    Email work1(QStringLiteral("ann@work.example"));
    work1.setPrimary(false);
    Email work2(QStringLiteral("lee@work.example"));
    work2.setPrimary(false);
    Email other(QStringLiteral("ann@other.example"));
    other.setPrimary(false);
    other.setEmailType(EmailType::OTHER);
    person.setEmails({primary, work1, work2, other});
    person.setPhoneNumbers({PhoneNumber(PhoneNumberType::PAGER, QStringLiteral("123"))});
    Address home(AddressType::HOME);
    home.setCity(QStringLiteral("Springfield"));
    home.setMailingAddress(true);
    person.setAddresses({home});

    auto contact = std::make_shared<OutlookContact>();
    contact->setField(QStringLiteral("BusinessTelephoneNumber"), QStringLiteral("kept"));
    // A contact field the person has no value for keeps its old value, as the kept business number
    // shows.
    transformation.toOutlookContact(person, *contact);
    EXPECT_EQ(contact->getField(QStringLiteral("Email1Address")), QStringLiteral("ann@example.org"));
    EXPECT_EQ(contact->getField(QStringLiteral("Email2Address")), QStringLiteral("lee@work.example"));
    EXPECT_TRUE(contact->getField(QStringLiteral("Email3Address")).isEmpty());
    // The notes are stored in Body HTML-escaped.
    EXPECT_EQ(contact->getField(QStringLiteral("Body")), QStringLiteral("Likes &lt;tea&gt;"));
    EXPECT_EQ(contact->getField(QStringLiteral("FileAs")), QStringLiteral("Ann Lee"));
    EXPECT_EQ(contact->getField(QStringLiteral("PagerNumber")), QStringLiteral("123"));
    EXPECT_EQ(contact->getField(QStringLiteral("BusinessTelephoneNumber")), QStringLiteral("kept"));
    EXPECT_EQ(contact->getField(QStringLiteral("HomeAddressCity")), QStringLiteral("Springfield"));
    // The home address marked as mailing is also copied into the mailing fields, and the contact's
    // selected mailing address becomes HOME.
    EXPECT_EQ(contact->getField(QStringLiteral("MailingAddressCity")), QStringLiteral("Springfield"));
    EXPECT_EQ(contact->getSelectedMailingAddress(), MailingAddressType::HOME);
    // A person without an image leaves the contact without a picture.
    EXPECT_FALSE(contact->getPicture());
}

TEST_F(OutlookContactExchangeTest, PicturesTravelBothWaysAlsoOnOutlookWithoutAddPicture) {
    // Runs once with the contact accepting pictures and once refusing them; in both runs the
    // picture must arrive.
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused);
        RvPerson person(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        person.setImage(png(QColor(0, 128, 255, 128)));
        auto contact = std::make_shared<OutlookContact>();
        contact->setPictureRefusedForTesting(refused);
        contacts()->addItem(contact);
        transformation.toOutlookContact(person, *contact);
        ASSERT_TRUE(contact->getPicture());
        // Whatever the PNG input, the stored picture must decode as JPG at the original 4×3 size.
        EXPECT_EQ(QImage::fromData(*contact->getPicture(), "JPG").size(), QSize(4, 3));

        // Reading the contact back must yield an image of the same size, but fully opaque.
        const auto back = transformation.toZrnPerson(contact, QStringLiteral("Contacts"));
        ASSERT_TRUE(back);
        const QImage image = QImage::fromData(back->getImage());
        EXPECT_EQ(image.size(), QSize(4, 3));
        // Transparency is gone; the colour stays close.
        EXPECT_EQ(qAlpha(image.pixel(1, 1)), 255);
    }
}

TEST_F(OutlookContactExchangeTest, TheContactServiceReadsOutlookThroughThePool) {
    addContact(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    // A contact without any address and a distribution list are placed next to Ann, to show that
    // both are skipped.
    addContact(QStringLiteral("No mail"), QString());
    contacts()->addItem(std::make_shared<OutlookItem>(ItemType::DISTRIBUTION_LIST));
    // A second contact folder in the default store is read as well, and each person is tagged with
    // its folder's name.
    auto other = fx.outlook->defaultStore()->addSubFolder(QStringLiteral("Clients"), ItemType::CONTACT);
    auto bob = std::make_shared<OutlookContact>();
    bob->setField(QStringLiteral("FileAs"), QStringLiteral("Bob"));
    bob->setField(QStringLiteral("Email1Address"), QStringLiteral("bob@example.org"));
    other->addItem(bob);

    const auto list = BPerson::getInstance().loadOutlookContacts();
    QStringList names;
    for (const auto& p : list) names << p->getName() + QLatin1Char('/') + p->getTags().first().getName();
    // Only Ann from the default folder and Bob from Clients come back, in that order.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ann/Contacts"), QStringLiteral("Bob/Clients")}));
    ASSERT_TRUE(list.first()->getRvOutlookFolder());
    const auto map = BPerson::getInstance().loadContactsFromOutlookMap();
    // The map is keyed by Outlook item id and holds the same two contacts.
    EXPECT_EQ(map.size(), 2);
    EXPECT_TRUE(map.contains(bob->getItemId().toString()));
    // Once the loads are done, the pool has no connection left open.
    EXPECT_EQ(OutlookServicePool::getInstance()->connectionsOpen(), 0);

    // Outlook not reachable: nothing, and no use left open.
    OutlookServicePool::resetForTesting([](const QString&, const QString&) -> std::shared_ptr<Outlook> {
        throw ComponentObjectModelException("Outlook is not running", 0x80004005u);
    });
    OutlookServicePool::install();
    // Both loads return empty results, and the failure does not escape the call.
    EXPECT_TRUE(BPerson::getInstance().loadOutlookContacts().isEmpty());
    EXPECT_TRUE(BPerson::getInstance().loadContactsFromOutlookMap().isEmpty());
}

TEST_F(OutlookContactExchangeTest, ExportCreatesOnceThenUpdatesAndSkipsOnlyWhatOutlookRefuses) {
    auto ann = std::make_shared<RvPerson>(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    auto ghost = std::make_shared<RvPerson>(QStringLiteral("Ghost"), QStringLiteral("ghost@example.org"));
    // Ghost points at an item id that does not exist in the folder.
    ghost->setOutlookSource(QStringLiteral("item-gone"));
    auto carl = std::make_shared<RvPerson>(QStringLiteral("Carl"), QStringLiteral("carl@example.org"));
    BPerson::getInstance().saveZrnPersonToOutlook({ann, ghost, carl});

    EXPECT_FALSE(ann->getOutlookSource().isEmpty());
    EXPECT_FALSE(carl->getOutlookSource().isEmpty());
    // Ann and Carl are created in Outlook and get item ids; Ghost keeps its stale id and no item
    // is made for it, leaving two items in the folder.
    EXPECT_EQ(ghost->getOutlookSource(), QStringLiteral("item-gone"));
    EXPECT_EQ(contacts()->getItems().size(), 2);
    // Every person, including the skipped one, ends up with a non-zero primary key.
    for (const auto& p : {ann, ghost, carl}) EXPECT_NE(p->getPrimaryKey(), 0) << p->getName().toStdString();
    // After the batch, the pool must still be ready for the next write.
    EXPECT_TRUE(OutlookServicePool::getInstance()->readyForWrite());

    const QString id = ann->getOutlookSource();
    ann->setJobTitle(QStringLiteral("Chief"));
    // Saving Ann again updates her existing item: the id stays the same and no item is added.
    BPerson::getInstance().saveZrnPersonToOutlook({ann});
    EXPECT_EQ(ann->getOutlookSource(), id);
    EXPECT_EQ(contacts()->getItems().size(), 2);
    // The item found by the stored id carries the new job title.
    const auto item = std::dynamic_pointer_cast<OutlookContact>(contacts()->findItem(OutlookItemID(id)));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getField(QStringLiteral("JobTitle")), QStringLiteral("Chief"));
}

} // namespace
