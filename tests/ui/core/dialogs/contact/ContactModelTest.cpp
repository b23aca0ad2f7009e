/*
 * Tests ContactModel, AddressModel and the title and suffix lists directly, without widgets.
 * ContactModel writes its setters straight into the caller's RvPerson, trimming and escaping the
 * text, and marks itself changed for some fields. Observers hear about a change only when
 * notifyObservers runs, which also clears the mark. A pristine copy taken at construction drives
 * hasPersonChanged and resetToOriginalPerson. The Recorder observer logs each update with its
 * model and argument, so tests can count deliveries.
 */
#include "ui/core/dialogs/contact/ContactModel.h"

#include "ui/core/dialogs/contact/AddressModel.h"
#include "ui/core/dialogs/contact/SuffixType.h"
#include "ui/core/dialogs/contact/TitleType.h"

#include <gtest/gtest.h>

namespace brelvo {
namespace {

class Recorder : public ModelObserver {
public:
    void update(ObservableModel* model, const QVariant& argument) override { heard.append({model, argument}); }
    QList<std::pair<ObservableModel*, QVariant>> heard;
};

// Builds a fresh contact with name, company and notes set, so every case starts from the same
// known values.
std::shared_ptr<RvPerson> person() {
    auto p = std::make_shared<RvPerson>(QStringLiteral("Jo"), QStringLiteral("jo@example.org"));
    p->setFirstName(QStringLiteral("Jo"));
    p->setCompany(QStringLiteral("Acme"));
    p->setNotes(QStringLiteral("met at the fair"));
    return p;
}

// A model built with no contact holds an empty one whose names are empty but not null. Passing a
// null contact throws invalid_argument.
TEST(ContactModelTest, EmptyModelHoldsAnUnchangedEmptyContact) {
    ContactModel model;
    ASSERT_NE(model.getPerson(), nullptr);
    EXPECT_EQ(model.getFirstName(), QString(""));
    EXPECT_FALSE(model.getFirstName().isNull());
    EXPECT_EQ(model.getLastName(), QString(""));
    EXPECT_FALSE(model.hasPersonChanged());
    EXPECT_FALSE(model.hasChanged());
    EXPECT_THROW(ContactModel(nullptr), std::invalid_argument);
}

TEST(ContactModelTest, SettersWriteIntoTheCallersContactEscapedAndMarkAsListed) {
    // Text setters escape "<" and ">" but leave existing entities alone. Names are trimmed, and a
    // null name is stored as empty, while notes keep their blanks. The job title and the display
    // name are written but do not mark the model changed.
    struct Case {
        const char* what;
        std::function<void(ContactModel&)> set;
        std::function<QString(const RvPerson&)> read;
        QString want;
        bool marks;
    } cases[] = {
        {"company escaped", [](ContactModel& m) { m.setCompany("A<b>C"); }, [](const RvPerson& p) { return p.getCompany(); },
         "A&lt;b&gt;C", true},
        {"escaping is not repeated", [](ContactModel& m) { m.setCompany("A&lt;b&gt;C"); },
         [](const RvPerson& p) { return p.getCompany(); }, "A&lt;b&gt;C", true},
        {"first name trimmed", [](ContactModel& m) { m.setFirstName("  Ann  "); },
         [](const RvPerson& p) { return p.getFirstName(); }, "Ann", true},
        {"null first name stored empty", [](ContactModel& m) { m.setFirstName(QString()); },
         [](const RvPerson& p) { return p.getFirstName(); }, "", true},
        {"last name trimmed and escaped", [](ContactModel& m) { m.setLastName(" <Lee> "); },
         [](const RvPerson& p) { return p.getLastName(); }, "&lt;Lee&gt;", true},
        {"notes keep blanks", [](ContactModel& m) { m.setNotes(" x "); }, [](const RvPerson& p) { return p.getNotes(); },
         " x ", true},
        {"job title does not mark", [](ContactModel& m) { m.setJobTitle("<CEO>"); },
         [](const RvPerson& p) { return p.getJobTitle(); }, "&lt;CEO&gt;", false},
        {"display name does not mark", [](ContactModel& m) { m.setName("J<o"); }, [](const RvPerson& p) { return p.getName(); },
         "J&lt;o", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto contact = person();
        ContactModel model(contact);
        Recorder recorder;
        model.addObserver(&recorder);
        c.set(model);
        EXPECT_EQ(c.read(*contact), c.want);
        EXPECT_EQ(model.hasChanged(), c.marks);
        // Marking alone delivers nothing; a notification delivers once and clears the mark.
        EXPECT_TRUE(recorder.heard.isEmpty());
        // The first notifyObservers delivers once only when the model was marked and clears the
        // mark, so the second call delivers nothing.
        model.notifyObservers();
        EXPECT_EQ(recorder.heard.size(), c.marks ? 1 : 0);
        EXPECT_FALSE(model.hasChanged());
        model.notifyObservers();
        EXPECT_EQ(recorder.heard.size(), c.marks ? 1 : 0);
    }
}

TEST(ContactModelTest, AddTagIgnoresAKnownNameAndTellsEveryObserverOnce) {
    const auto contact = person();
    contact->addTag(Tag(QStringLiteral("friends")));
    ContactModel model(contact);
    Recorder first, second;
    model.addObserver(&first);
    model.addObserver(&second);
    // Registering the same observer twice still makes it hear each change once.
    model.addObserver(&first); // registered once only

    // A tag whose name is already on the contact is ignored, with no change and no update. Names
    // are compared case-sensitively, so "Friends" is added and each observer hears "UPDATE_TAG"
    // once.
    model.addTag(Tag(QStringLiteral("friends")));
    EXPECT_EQ(contact->getTags().size(), 1);
    EXPECT_FALSE(model.hasChanged());
    EXPECT_TRUE(first.heard.isEmpty());

    model.addTag(Tag(QStringLiteral("Friends"))); // names compare exactly
    EXPECT_EQ(contact->getTags().size(), 2);
    ASSERT_EQ(first.heard.size(), 1);
    ASSERT_EQ(second.heard.size(), 1);
    EXPECT_EQ(first.heard[0].first, &model);
    EXPECT_EQ(first.heard[0].second.toString(), QStringLiteral("UPDATE_TAG"));

    // Even an empty removal notifies, taking the count from 1 to 2. The next call removes by exact
    // name, keeping "Friends".
    model.removeTags({});
    EXPECT_EQ(first.heard.size(), 2);
    model.removeTags({Tag(QStringLiteral("friends"))});
    ASSERT_EQ(contact->getTags().size(), 1);
    EXPECT_EQ(contact->getTags()[0].getName(), QStringLiteral("Friends"));
    EXPECT_EQ(first.heard.size(), 3);
}

TEST(ContactModelTest, ChangeDetectionAndResetFollowThePristineCopy) {
    const auto contact = std::make_shared<RvPerson>();
    // A null company in the pristine copy means that setting "Acme" afterwards is not counted as a
    // change.
    contact->setCompany(QString()); // absent in the pristine copy
    contact->setNotes(QStringLiteral("old notes"));
    contact->setOffice(QStringLiteral("B12"));
    ContactModel model(contact);

    model.setCompany(QStringLiteral("Acme"));
    EXPECT_FALSE(model.hasPersonChanged()) << "a value for an absent text is no change by itself";

    model.setNotes(QStringLiteral("new notes"));
    model.setOffice(QStringLiteral("C7"));
    EXPECT_TRUE(model.hasPersonChanged());
    // The reset restores notes and office from the pristine copy. It does not restore the first
    // name, so after the later setFirstName the contact still counts as changed.
    model.resetToOriginalPerson();
    EXPECT_FALSE(model.hasPersonChanged());
    EXPECT_EQ(contact->getNotes(), QStringLiteral("old notes"));
    EXPECT_EQ(contact->getOffice(), QStringLiteral("B12"));

    // The names are not carried back by a reset.
    model.setFirstName(QStringLiteral("Changed"));
    model.resetToOriginalPerson();
    EXPECT_EQ(contact->getFirstName(), QStringLiteral("Changed"));
    EXPECT_TRUE(model.hasPersonChanged());
}

TEST(ContactModelTest, ChangePersonComparesTheNewContactWithTheFirstOnesCopy) {
    const auto first = person();
    ContactModel model(first);
    auto other = person();
    other->setNotes(QStringLiteral("other notes"));
    // changePerson swaps in the new contact but keeps the first contact's pristine copy. So
    // other's notes count as a change, and a reset writes the first contact's notes into other.
    model.changePerson(other);
    EXPECT_EQ(model.getPerson(), other);
    EXPECT_TRUE(model.hasChanged());
    EXPECT_TRUE(model.hasPersonChanged());
    model.resetToOriginalPerson();
    EXPECT_EQ(other->getNotes(), QStringLiteral("met at the fair"));
    EXPECT_EQ(first->getNotes(), QStringLiteral("met at the fair"));
}

TEST(ContactModelTest, ListOperationsChangeTheContactAndCountAsChanges) {
    const auto contact = person();
    ContactModel model(contact);
    Address home(AddressType::HOME);
    home.setCity(QStringLiteral("Springfield"));
    // Trace: the added address is a change and setAddresses({}) undoes it. The added e-mail makes
    // 2, and setEmails from the original undoes that. A phone list is a change until
    // setPhoneNumbers({}) returns everything to the pristine state.
    model.addAddress(home);
    EXPECT_EQ(contact->getAddresses().size(), 1);
    EXPECT_TRUE(model.hasPersonChanged());
    model.setAddresses({});
    model.addEmail(Email(QStringLiteral("second@example.org")));
    EXPECT_EQ(contact->getEmails().size(), 2);
    model.setEmails(model.getOriginalPerson().getEmails());
    model.setPhoneNumbers({PhoneNumber(PhoneNumberType::MOBILE, QStringLiteral("555"))});
    EXPECT_TRUE(model.hasPersonChanged());
    model.setPhoneNumbers({});
    EXPECT_FALSE(model.hasPersonChanged());
}

TEST(AddressModelTest, EditsAWorkingCopyAndIgnoresTheKindWhenComparing) {
    Address original(AddressType::BUSINESS);
    original.setCity(QStringLiteral("Springfield"));
    AddressModel model(original);
    // Changing the kind marks the model but is ignored when comparing with the original address.
    model.setAddressType(AddressType::HOME);
    EXPECT_FALSE(model.hasPersonChanged());
    EXPECT_TRUE(model.hasChanged());

    model.setCity(QStringLiteral("A<B"));
    model.setCountryRegion(QStringLiteral("C<D"));
    // The city is escaped but the country or region is stored as typed. Edits go to a working
    // copy, so the original keeps "Springfield".
    EXPECT_EQ(model.getCity(), QStringLiteral("A&lt;B"));
    EXPECT_EQ(model.getCountryRegion(), QStringLiteral("C<D"));
    EXPECT_TRUE(model.hasPersonChanged());
    EXPECT_EQ(model.getOriginalAddress().getCity(), QStringLiteral("Springfield"));
}

TEST(NameListsTest, TitlesAndSuffixesInTheirFixedOrder) {
    EXPECT_EQ(titleTypeList(), QStringList({"Dr.", "Miss", "Mr.", "Mrs.", "Ms.", "Prof."}));
    EXPECT_EQ(suffixTypeList(), QStringList({"I", "II", "III", "Jr.", "Sr."}));
    // titleTypeFromName matches the enum name "MRS", not the display text "Mrs.". getTitle gives a
    // suffix's display text.
    EXPECT_EQ(titleTypeFromName(QStringLiteral("MRS")), TitleType::MRS);
    EXPECT_EQ(titleTypeFromName(QStringLiteral("Mrs.")), std::nullopt);
    EXPECT_EQ(getTitle(SuffixType::JR), QStringLiteral("Jr."));
    EXPECT_EQ(suffixTypeValues().size(), 5);
}

} // namespace
} // namespace brelvo
