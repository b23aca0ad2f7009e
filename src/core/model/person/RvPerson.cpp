/*
 * Implements RvPerson's copying, its equality and hash, its e-mail handling and its text setters.
 * compareTo checks the kind and names, then the other texts ignoring case, then the picture, then
 * the four detail lists compared without regard to order. hashCode mixes names and texts by
 * case-folded hashes, the picture bytes, and order-free sums for the lists. The setters pass free
 * texts through StringUtils::removeHTMLFromString before storing them. getPrimaryEmail takes the
 * first primary address, and addEmail stores each exact address only once.
 */
#include "core/model/person/RvPerson.h"

#include "core/util/StringUtils.h"

namespace brelvo {
namespace {
QString escaped(const QString& text) { return StringUtils::removeHTMLFromString(text); }

std::uint32_t foldedHash(const QString& text) {
    // Case folding lets texts that compareToIgnoreCase finds equal hash alike. A null text adds 0.
    return text.isNull() ? 0u : static_cast<std::uint32_t>(StringUtils::caseFoldedHashCode(text));
}

// A null picture gives 0. Otherwise the hash starts at 1 and, for each byte read as signed,
// multiplies by 31 and adds the byte. For example, the single byte 1 gives 31 + 1 = 32.
std::uint32_t bytesHash(const QByteArray& bytes) {
    if (bytes.isNull()) return 0u;
    std::uint32_t h = 1;
    for (const char b : bytes) h = 31 * h + static_cast<std::uint32_t>(static_cast<signed char>(b));
    return h;
}

// The detail lists compare as multisets (same size, every element found in the other),
// so their hash ignores the order too.
template <typename T, typename Hash>
std::uint32_t listHash(const QList<T>& list, Hash hash) {
    // The unsigned sum wraps modulo 2^32 and does not depend on order, so [a, b] and [b, a] give
    // the same value.
    std::uint32_t h = 0;
    for (const T& element : list) h += static_cast<std::uint32_t>(hash(element));
    return h;
}

// The sizes must match, and then each of mine must be found somewhere in theirs. Copies are not
// counted, so [a, a, b] against [a, b, b] passes.
template <typename T, typename Equal>
bool containsAll(const QList<T>& mine, const QList<T>& theirs, Equal equal) {
    if (mine.size() != theirs.size()) return false;
    for (const T& element : mine) {
        bool found = false;
        for (const T& candidate : theirs) {
            if (equal(candidate, element)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

// Removes only the first match and leaves the list unchanged when nothing matches.
template <typename T, typename Equal>
void removeFirst(QList<T>& list, const T& value, Equal equal) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (equal(list[i], value)) {
            list.removeAt(i);
            return;
        }
    }
}

bool sameTag(const Tag& a, const Tag& b) { return a.equals(b); }
} // namespace

RvPerson::RvPerson() = default;

RvPerson::RvPerson(const QString& name) { setName(name); }

RvPerson::RvPerson(const QString& name, const QString& email) {
    setName(name);
    emails_.append(Email(email));
}

// The base copies the names and key first, then copy() takes the details. Because `other` is a
// different object, copy's self-check never stops it here.
RvPerson::RvPerson(const RvPerson& other) : AbstractPerson(other) { copy(other); }

// The new object gets its own QList values, so its detail lists can be edited without touching
// this contact.
std::shared_ptr<AbstractPerson> RvPerson::clone() const { return std::make_shared<RvPerson>(*this); }

void RvPerson::copy(const RvPerson& other) {
    // Copying onto itself does nothing.
    if (&other == this) return;
    middleName_ = other.middleName_;
    assistant_ = other.assistant_;
    brelvoUserName_ = other.brelvoUserName_;
    company_ = other.company_;
    department_ = other.department_;
    jobTitle_ = other.jobTitle_;
    manager_ = other.manager_;
    notes_ = other.notes_;
    office_ = other.office_;
    outlookSource_ = other.outlookSource_;
    profession_ = other.profession_;
    spouse_ = other.spouse_;
    suffix_ = other.suffix_;
    title_ = other.title_;
    website_ = other.website_;
    lastSynchronized_ = other.lastSynchronized_;
    lastUpdated_ = other.lastUpdated_;
    isAttendee_ = other.isAttendee_;
    isAuthor_ = other.isAuthor_;
    image_ = other.image_;
    showInBuddyList_ = other.showInBuddyList_;
    // The folder pointer is shared, not cloned.
    rvOutlookFolder_ = other.rvOutlookFolder_;
    rank_ = other.rank_;
    addresses_ = other.addresses_;
    emails_ = other.emails_;
    phoneNumbers_ = other.phoneNumbers_;
    tags_ = other.tags_;
}

int RvPerson::compareTo(const RvObject& other) const {
    // Any object that is not a person gives -1, whichever side it is on.
    if (other.getType() != RvObjectType::PERSON) return -1;
    if (const int byNames = compareNames(other); byNames != 0) return byNames;
    const auto* that = dynamic_cast<const RvPerson*>(&other);
    // An object of kind PERSON that is not an RvPerson counts as equal once the names match;
    // equals() catches this case.
    if (!that) return 0;

    // The two arrays run in parallel, so an entry added to one must go at the same position in the
    // other.
    const QString* mine[] = {&middleName_, &jobTitle_,   &company_,   &title_,     &suffix_,
                             &website_,    &department_, &office_,    &manager_,   &assistant_,
                             &profession_, &spouse_,     &notes_};
    const QString* theirs[] = {&that->middleName_, &that->jobTitle_,   &that->company_, &that->title_,
                               &that->suffix_,     &that->website_,    &that->department_,
                               &that->office_,     &that->manager_,    &that->assistant_,
                               &that->profession_, &that->spouse_,     &that->notes_};
    for (size_t i = 0; i < std::size(mine); ++i) {
        // A text is skipped only when one side is null. The fields start as "", and the setters
        // keep null as null.
        if (mine[i]->isNull() || theirs[i]->isNull()) continue;
        if (const int c = StringUtils::compareToIgnoreCase(*mine[i], *theirs[i]); c != 0) return c;
    }

    // Null and empty pictures count as different here, even though QByteArray's == alone treats
    // them as equal.
    if (image_.isNull() != that->image_.isNull() || image_ != that->image_) return 1;

    // Each list is checked with containsAll. Any difference returns 1, whichever side is compared
    // first.
    if (!containsAll(emails_, that->emails_, [](const Email& a, const Email& b) { return a.equals(b); })) return 1;
    if (!containsAll(phoneNumbers_, that->phoneNumbers_, [](const PhoneNumber& a, const PhoneNumber& b) { return a.equals(b); })) return 1;
    if (!containsAll(addresses_, that->addresses_, [](const Address& a, const Address& b) { return a.equals(b); })) return 1;
    if (!containsAll(tags_, that->tags_, sameTag)) return 1;
    return 0;
}

bool RvPerson::equals(const RvObject& other) const {
    // The cast is needed because compareTo gives 0 for an object of kind PERSON that is not an
    // RvPerson.
    return dynamic_cast<const RvPerson*>(&other) != nullptr && compareTo(other) == 0;
}

std::int32_t RvPerson::hashCode() const {
    std::uint32_t h = 17;
    h = 37 * h + static_cast<std::uint32_t>(ordinal(requireType()));
    h = 37 * h + foldedHash(getName());
    h = 37 * h + foldedHash(getFirstName());
    h = 37 * h + foldedHash(getLastName());
    h = 37 * h + static_cast<std::uint32_t>(rank_);
    for (const QString* text : {&middleName_, &jobTitle_, &company_, &website_, &department_, &office_, &manager_,
                                &assistant_, &profession_, &spouse_, &notes_}) {
        h = 37 * h + foldedHash(*text);
    }
    h = 37 * h + bytesHash(image_);
    h = 37 * h + listHash(emails_, [](const Email& e) { return e.hashCode(); });
    h = 37 * h + listHash(phoneNumbers_, [](const PhoneNumber& p) { return p.hashCode(); });
    h = 37 * h + listHash(addresses_, [](const Address& a) { return a.hashCode(); });
    h = 37 * h + listHash(tags_, [](const Tag& t) { return t.hashCode(); });
    return static_cast<std::int32_t>(h);
}

// With no e-mails the result is a null QString. For example, [a (not primary), b (primary)] gives
// b, and a list with no primary address gives the first address.
QString RvPerson::getPrimaryEmail() const {
    if (emails_.isEmpty()) return QString();
    for (const Email& e : emails_) {
        if (e.isPrimary()) return e.getEmail();
    }
    return emails_.first().getEmail();
}

// Adds a WORK address marked primary and keeps the existing ones, so a list can end up with more
// than one primary address. getPrimaryEmail then takes the first of them.
void RvPerson::setEmail(const QString& address) { addEmail(Email(address)); }

void RvPerson::addEmail(const Email& email) {
    for (const Email& existing : emails_) {
        // The test is exact and case-sensitive, so "A@x" and "a@x" are both kept. A duplicate is
        // dropped whole, along with its kind, label and primary flag.
        if (existing.getEmail().isNull() == email.getEmail().isNull() && existing.getEmail() == email.getEmail()) return;
    }
    emails_.append(email);
}

void RvPerson::removeEmail(const Email& email) {
    removeFirst(emails_, email, [](const Email& a, const Email& b) { return a.equals(b); });
}

void RvPerson::removeAddress(const Address& address) {
    removeFirst(addresses_, address, [](const Address& a, const Address& b) { return a.equals(b); });
}

void RvPerson::removeTag(const Tag& tag) { removeFirst(tags_, tag, sameTag); }

// Each of these setters stores the text as returned by StringUtils::removeHTMLFromString.
void RvPerson::setTitle(const QString& text) { title_ = escaped(text); }
void RvPerson::setMiddleName(const QString& text) { middleName_ = escaped(text); }
void RvPerson::setSuffix(const QString& text) { suffix_ = escaped(text); }
void RvPerson::setJobTitle(const QString& text) { jobTitle_ = escaped(text); }
void RvPerson::setWebsite(const QString& text) { website_ = escaped(text); }
void RvPerson::setCompany(const QString& text) { company_ = escaped(text); }
void RvPerson::setDepartment(const QString& text) { department_ = escaped(text); }
void RvPerson::setOffice(const QString& text) { office_ = escaped(text); }
void RvPerson::setProfession(const QString& text) { profession_ = escaped(text); }
void RvPerson::setManager(const QString& text) { manager_ = escaped(text); }
void RvPerson::setAssistant(const QString& text) { assistant_ = escaped(text); }
void RvPerson::setSpouse(const QString& text) { spouse_ = escaped(text); }
void RvPerson::setNotes(const QString& text) { notes_ = escaped(text); }
void RvPerson::setOutlookSource(const QString& text) { outlookSource_ = escaped(text); }
void RvPerson::setBrelvoUserName(const QString& text) { brelvoUserName_ = escaped(text); }

} // namespace brelvo
