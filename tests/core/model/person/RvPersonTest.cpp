/*
 * Checks RvPerson and its value types Email, Address and PhoneNumber, along with the ordinal and
 * name lookups of the person enums. The setters clean their input: names are trimmed and
 * HTML-escaped, other details are escaped but not trimmed, and text that is already escaped is not
 * escaped again. Equality ignores the case of texts and the order of list members, while differing
 * details make compareTo non-zero. The copy constructor keeps the details and the key but clears
 * the usage data.
 */
#include "core/model/person/RvPerson.h"

#include <gtest/gtest.h>

using namespace brelvo;

// First and last names lose leading and trailing spaces, tabs and newlines before escaping. A null
// first name is stored as an empty string that is not null.
TEST(RvPersonTest, FirstNameIsTrimmedAndEscaped) {
    RvPerson p;
    p.setFirstName(QStringLiteral(" \t<b>Ann</b>\n"));
    EXPECT_EQ(p.getFirstName(), QStringLiteral("&lt;b&gt;Ann&lt;/b&gt;"));
    p.setFirstName(QString());
    EXPECT_FALSE(p.getFirstName().isNull());
    EXPECT_EQ(p.getFirstName(), QString(""));
    p.setLastName(QStringLiteral("  Lee  "));
    EXPECT_EQ(p.getLastName(), QStringLiteral("Lee"));
}

// Unlike names, a null company stays null and notes keep their spaces. Passing the escaped notes
// back in yields the same text, so saving a value over and over does not stack entities.
TEST(RvPersonTest, DetailTextsAreEscapedNotTrimmed) {
    RvPerson p;
    p.setCompany(QString());
    EXPECT_TRUE(p.getCompany().isNull());
    p.setNotes(QStringLiteral(" a<b> "));
    EXPECT_EQ(p.getNotes(), QStringLiteral(" a&lt;b&gt; "));
    p.setNotes(p.getNotes());
    EXPECT_EQ(p.getNotes(), QStringLiteral(" a&lt;b&gt; ")) << "escaping twice changes nothing";

    Address a;
    a.setCountryRegion(QStringLiteral("<Canada>"));
    a.setCity(QStringLiteral("<Ottawa>"));
    EXPECT_EQ(a.getCountryRegion(), QStringLiteral("<Canada>"));
    EXPECT_EQ(a.getCity(), QStringLiteral("&lt;Ottawa&gt;"));
}

// A person built from a name and an address gets one email of type WORK marked as primary, a rank
// of 1 and AUTO for the buddy list. A bare Email is not primary.
TEST(RvPersonTest, Defaults) {
    const RvPerson p(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    EXPECT_EQ(p.getName(), QStringLiteral("Ann"));
    EXPECT_EQ(p.getType(), RvObjectType::PERSON);
    ASSERT_EQ(p.getEmails().size(), 1);
    EXPECT_EQ(p.getEmails()[0].getEmailType(), EmailType::WORK);
    EXPECT_EQ(p.getEmails()[0].getEmailTypeName(), QStringLiteral("WORK"));
    EXPECT_TRUE(p.getEmails()[0].isPrimary());
    EXPECT_EQ(p.getRank(), 1);
    EXPECT_EQ(p.getShowInBuddyList(), AppearInBuddyList::AUTO);
    EXPECT_TRUE(p.getBrelvoUserName().isNull());
    EXPECT_EQ(p.getOutlookSource(), QString(""));
    EXPECT_TRUE(p.getImage().isNull());
    EXPECT_FALSE(Email().isPrimary());
}

// Duplicates are found by exact address alone: the type and the primary flag do not matter, and an
// address that differs only in case is added. setEmail with an address the person already holds
// adds nothing.
TEST(RvPersonTest, AddEmailRejectsOnlyAnExactDuplicateAddress) {
    RvPerson p(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    Email sameAddress(QStringLiteral("ann@example.com"));
    sameAddress.setEmailType(EmailType::HOME);
    sameAddress.setPrimary(false);
    p.addEmail(sameAddress);
    EXPECT_EQ(p.getEmails().size(), 1);
    p.addEmail(Email(QStringLiteral("Ann@Example.com")));
    EXPECT_EQ(p.getEmails().size(), 2);
    p.setEmail(QStringLiteral("ann@example.com"));
    EXPECT_EQ(p.getEmails().size(), 2);
}

TEST(RvPersonTest, PrimaryEmail) {
    RvPerson p(QStringLiteral("Ann"));
    EXPECT_TRUE(p.getPrimaryEmail().isNull());
    Email a(QStringLiteral("a@example.com"));
    a.setPrimary(false);
    Email b(QStringLiteral("b@example.com"));
    p.addEmail(a);
    p.addEmail(b);
    EXPECT_EQ(p.getPrimaryEmail(), QStringLiteral("b@example.com"));
    p.getEmails()[1].setPrimary(false);
    EXPECT_EQ(p.getPrimaryEmail(), QStringLiteral("a@example.com"));
}

// An empty first name is left out together with its separator, giving "Lee" rather than " Lee".
TEST(RvPersonTest, FirstAndLastName) {
    RvPerson p;
    p.setFirstName(QStringLiteral("Ann"));
    p.setLastName(QStringLiteral("Lee"));
    EXPECT_EQ(p.getFirstAndLastName(), QStringLiteral("Ann Lee"));
    p.setFirstName(QString(""));
    EXPECT_EQ(p.getFirstAndLastName(), QStringLiteral("Lee"));
}

// Names and company compare without regard to case, and primary keys take no part, so a and b are
// equal and hash alike. An address on one side only makes compareTo return 1 in both directions,
// which marks inequality rather than an order. Addresses and images compare by value, and an extra
// email breaks equality. Against a Tag of the same name, compareTo returns -1 and equals returns
// false.
TEST(RvPersonTest, EqualityIgnoresCaseOfTextsButNotDetails) {
    RvPerson a(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"));
    RvPerson b(QStringLiteral("ANN LEE"), QStringLiteral("ann@example.com"));
    a.setCompany(QStringLiteral("Acme"));
    b.setCompany(QStringLiteral("ACME"));
    a.setPrimaryKey(1);
    b.setPrimaryKey(2);
    EXPECT_EQ(a.compareTo(b), 0);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());

    b.addAddress(Address(AddressType::HOME));
    EXPECT_EQ(a.compareTo(b), 1);
    EXPECT_EQ(b.compareTo(a), 1) << "differing details are only 'not equal'";
    a.addAddress(Address(AddressType::HOME));
    EXPECT_TRUE(a.equals(b)) << "addresses compare by value";

    b.setImage(QByteArray("jpeg"));
    EXPECT_FALSE(a.equals(b));
    a.setImage(QByteArray("jpeg"));
    EXPECT_TRUE(a.equals(b));

    b.addEmail(Email(QStringLiteral("second@example.com")));
    EXPECT_FALSE(a.equals(b));

    const Tag tag(QStringLiteral("Ann Lee"));
    EXPECT_EQ(a.compareTo(tag), -1);
    EXPECT_FALSE(a.equals(tag));
}

// The same phone numbers in reverse order still give equal persons with equal hashes, so neither
// the comparison nor the hash depends on list order.
TEST(RvPersonTest, ListOrderDoesNotMatterForEqualityOrHash) {
    RvPerson a(QStringLiteral("Ann"));
    RvPerson b(QStringLiteral("Ann"));
    a.getPhoneNumbers() = {PhoneNumber(PhoneNumberType::HOME, QStringLiteral("1")),
                           PhoneNumber(PhoneNumberType::MOBILE, QStringLiteral("2"))};
    b.getPhoneNumbers() = {PhoneNumber(PhoneNumberType::MOBILE, QStringLiteral("2")),
                           PhoneNumber(PhoneNumberType::HOME, QStringLiteral("1"))};
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
}

// The copy constructor keeps the key, names, rank, emails and tags, and takes text that is already
// escaped as it is, but it clears lastUsed and addedFromBrelvo. copy() replaces the other person's
// emails with the source's, yet that person keeps its own name "Bob".
TEST(RvPersonTest, CopyTakesDetailsButNotIdentity) {
    RvPerson source(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
    source.setPrimaryKey(7);
    source.setFirstName(QStringLiteral("Ann"));
    source.setCompany(QStringLiteral("A&amp;B &lt;x&gt;"));
    source.setLastUsed(QDateTime::fromMSecsSinceEpoch(5));
    source.setAddedFromBrelvo(true);
    source.setRank(4);
    source.addTag(Tag(QStringLiteral("work")));

    const RvPerson copied(source);
    EXPECT_EQ(copied.getPrimaryKey(), 7);
    EXPECT_EQ(copied.getFirstName(), QStringLiteral("Ann"));
    EXPECT_EQ(copied.getCompany(), QStringLiteral("A&amp;B &lt;x&gt;")) << "not escaped again";
    EXPECT_EQ(copied.getRank(), 4);
    EXPECT_TRUE(copied.getLastUsed().isNull());
    EXPECT_FALSE(copied.isAddedFromBrelvo());
    EXPECT_EQ(copied.getEmails().size(), 1);
    EXPECT_EQ(copied.getTags().size(), 1);
    EXPECT_TRUE(copied.equals(source));

    RvPerson other(QStringLiteral("Bob"));
    other.addEmail(Email(QStringLiteral("old@example.com")));
    other.copy(source);
    EXPECT_EQ(other.getName(), QStringLiteral("Bob"));
    ASSERT_EQ(other.getEmails().size(), 1);
    EXPECT_EQ(other.getEmails()[0].getEmail(), QStringLiteral("ann@example.com"));
}

// Removing Tag "A" after adding "a" and then "A" leaves "a" in the list. For emails, the primary
// flag takes part in equality: a copy with the flag cleared removes nothing, and only the exact
// email empties the list.
TEST(RvPersonTest, RemoveTakesTheFirstEqualElement) {
    RvPerson p;
    p.addTag(Tag(QStringLiteral("a")));
    p.addTag(Tag(QStringLiteral("A")));
    p.removeTag(Tag(QStringLiteral("A")));
    ASSERT_EQ(p.getTags().size(), 1);
    EXPECT_EQ(p.getTags()[0].getName(), QStringLiteral("a"));

    Email e(QStringLiteral("x@example.com"));
    p.addEmail(e);
    Email different = e;
    different.setPrimary(false);
    p.removeEmail(different);
    EXPECT_EQ(p.getEmails().size(), 1);
    p.removeEmail(e);
    EXPECT_TRUE(p.getEmails().isEmpty());
}

// Two missing numbers are equal even when one has a label. A missing number orders after a present
// one, and the comparison also works when only the other side's number is missing. BUSINESS orders
// before HOME whatever the digits are. When both numbers are missing, MOBILE orders after HOME. A
// default PhoneNumber is of type BUSINESS.
TEST(PhoneNumberTest, OrderAndEquality) {
    const PhoneNumber none1(PhoneNumberType::HOME, QString());
    const PhoneNumber none2(PhoneNumberType::HOME, QStringLiteral("label"), QString());
    const PhoneNumber one(PhoneNumberType::HOME, QStringLiteral("1"));
    EXPECT_TRUE(none1.equals(none2));
    EXPECT_EQ(none1.compareTo(one), 1);
    EXPECT_EQ(one.compareTo(none1), -1) << "no crash when only the other number is missing";
    EXPECT_LT(PhoneNumber(PhoneNumberType::BUSINESS, QStringLiteral("9")).compareTo(one), 0);
    EXPECT_EQ(PhoneNumber(PhoneNumberType::MOBILE, QString()).compareTo(PhoneNumber(PhoneNumberType::HOME, QString())), 1);
    EXPECT_EQ(PhoneNumber().getPhoneNumberType(), PhoneNumberType::BUSINESS);
}

// A label given with the kind takes the place of the kind name.
TEST(AddressTest, KindAndLabel) {
    const Address home(AddressType::HOME);
    EXPECT_EQ(home.getAddressType(), AddressType::HOME);
    EXPECT_EQ(home.getAddressTypeName(), QStringLiteral("BUSINESS"));
    const Address labelled(AddressType::OTHER, QStringLiteral("Cottage"));
    EXPECT_EQ(labelled.getAddressTypeName(), QStringLiteral("Cottage"));
}

// The columns are street, city, state, zip, country, the HTML flag and the expected text. The
// street comes first, then city, state and zip joined by spaces, then the country. In plain text
// an empty street is left out, but in HTML it still leaves a <br>. A street alone keeps a trailing
// newline. Newlines inside a field become spaces, so they cannot break the layout.
TEST(AddressTest, FormattedAddress) {
    struct Case {
        const char* street;
        const char* city;
        const char* state;
        const char* zip;
        const char* country;
        bool html;
        const char* expected;
    };
    const Case cases[] = {
        {"1 Main St", "Springfield", "IL", "62701", "USA", false, "1 Main St\nSpringfield IL 62701\nUSA"},
        {"", "Springfield", "IL", "62701", "USA", false, "Springfield IL 62701\nUSA"},
        {"", "", "", "", "USA", false, "USA"},
        {"", "Springfield", "IL", "62701", "USA", true, "<html><br>Springfield IL 62701<br>USA"},
        {"1 Main St", "", "", "", "", false, "1 Main St\n"},
        {"1 Main St", "Two\nLines", "", "", "Far\nAway", false, "1 Main St\nTwo Lines\nFar Away"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Address a;
        a.setStreet(QString::fromUtf8(c.street));
        a.setCity(QString::fromUtf8(c.city));
        a.setStateProvince(QString::fromUtf8(c.state));
        a.setZipPostal(QString::fromUtf8(c.zip));
        a.setCountryRegion(QString::fromUtf8(c.country));
        EXPECT_EQ(a.getFormattedAddress(c.html), QString::fromUtf8(c.expected));
    }
    // toString joins the fields with single spaces, so the empty state and zip leave three spaces
    // between city and country. getFormattedAddress defaults to plain text.
    Address a;
    a.setCity(QStringLiteral("Springfield"));
    a.setCountryRegion(QStringLiteral("USA"));
    EXPECT_EQ(a.toString(), QStringLiteral("Springfield   USA"));
    EXPECT_EQ(a.getFormattedAddress(), a.getFormattedAddress(false));
}

// The street compares without regard to case, and kind and label take no part, so compareTo gives
// 0. A differing mailing flag makes compareTo return 1 in both directions.
TEST(AddressTest, ViewOrderIgnoresCaseKindAndLabel) {
    Address a(AddressType::HOME);
    Address b(AddressType::OTHER, QStringLiteral("x"));
    a.setStreet(QStringLiteral("Main"));
    b.setStreet(QStringLiteral("MAIN"));
    EXPECT_EQ(a.compareTo(b), 0);
    b.setMailingAddress(true);
    EXPECT_EQ(a.compareTo(b), 1);
    EXPECT_EQ(b.compareTo(a), 1);
}

// Enum values are stored as ordinals. There are 19 phone number types, so ordinal 19 is out of
// range and gives an empty optional.
TEST(PersonEnumsTest, OrdinalsAreTheStoredForm) {
    EXPECT_EQ(emailTypeFromOrdinal(2), EmailType::HOME);
    EXPECT_EQ(addressTypeFromOrdinal(1), AddressType::BUSINESS);
    EXPECT_EQ(phoneNumberTypeFromOrdinal(18), PhoneNumberType::TTYTDD);
    EXPECT_EQ(phoneNumberTypeFromOrdinal(6), PhoneNumberType::BUSINESSFAX);
    EXPECT_FALSE(phoneNumberTypeFromOrdinal(19));
    EXPECT_EQ(appearInBuddyListFromOrdinal(3), AppearInBuddyList::DELETED);
    EXPECT_EQ(phoneNumberTypeFromName(QStringLiteral("HOME2")), PhoneNumberType::HOME2);
    EXPECT_EQ(phoneNumberTypeValues().size(), 19);
}
