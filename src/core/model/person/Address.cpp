/*
 * Holds one postal address whose setters escape markup in the street, city, state and zip. It
 * offers exact equality with a matching hash, a loose comparison for views, and two text
 * renderings. equals and hashCode cover the same fields: the kind, label, texts and mailing flag,
 * with the key left out. compareTo skips the kind and the label, and any field missing on either
 * side.
 */
#include "core/model/person/Address.h"

#include "core/util/StringUtils.h"

namespace brelvo {
namespace {
// QString's == treats null and empty alike, so nullness is compared separately and "" never equals
// a null string.
bool sameText(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

std::uint32_t textHash(const QString& text) {
    // Null hashes to 0, so two null fields that sameText calls equal also hash alike.
    return text.isNull() ? 0u : static_cast<std::uint32_t>(StringUtils::javaHashCode(text));
}

bool present(const QString& text) { return !text.isNull() && !text.isEmpty(); }

// Takes a copy, so the stored field keeps its line breaks.
QString oneLine(QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')); }

} // namespace

Address::Address(AddressType type) : addressType_(type) {}

Address::Address(AddressType type, const QString& label) : addressType_(type), addressTypeName_(label) {}

void Address::setStreet(const QString& street) { street_ = StringUtils::removeHTMLFromString(street); }
void Address::setCity(const QString& city) { city_ = StringUtils::removeHTMLFromString(city); }
void Address::setStateProvince(const QString& state) { stateProvince_ = StringUtils::removeHTMLFromString(state); }
void Address::setZipPostal(const QString& zip) { zipPostal_ = StringUtils::removeHTMLFromString(zip); }

int Address::compareTo(const Address& other) const {
    const QString* mine[] = {&street_, &city_, &countryRegion_, &stateProvince_, &zipPostal_};
    const QString* theirs[] = {&other.street_, &other.city_, &other.countryRegion_, &other.stateProvince_,
                               &other.zipPostal_};
    // For example, street "Main St" against a null street is skipped, and the city decides.
    for (int i = 0; i < 5; ++i) {
        if (mine[i]->isNull() || theirs[i]->isNull()) continue;
        if (const int c = StringUtils::compareToIgnoreCase(*mine[i], *theirs[i]); c != 0) return c;
    }
    // When all texts tie, differing mailing flags give 1 from both sides.
    return mailingAddress_ != other.mailingAddress_ ? 1 : 0;
}

bool Address::equals(const Address& other) const {
    return addressType_ == other.addressType_ && sameText(addressTypeName_, other.addressTypeName_) &&
           sameText(street_, other.street_) && sameText(city_, other.city_) &&
           sameText(stateProvince_, other.stateProvince_) && sameText(zipPostal_, other.zipPostal_) &&
           sameText(countryRegion_, other.countryRegion_) && mailingAddress_ == other.mailingAddress_;
}

std::int32_t Address::hashCode() const {
    std::uint32_t h = 17;
    h = 37 * h + static_cast<std::uint32_t>(addressType_);
    for (const QString* t : {&addressTypeName_, &street_, &city_, &stateProvince_, &zipPostal_, &countryRegion_}) {
        h = 37 * h + textHash(*t);
    }
    h = 37 * h + (mailingAddress_ ? 1u : 0u);
    return static_cast<std::int32_t>(h);
}

QString Address::getFormattedAddress(bool html) const {
    const QString lineBreak = html ? QStringLiteral("<br>") : QStringLiteral("\n");
    QString head = html ? QStringLiteral("<html>") : QString(QLatin1String(""));
    // For example, with html, street "1 Elm" and city "Oslo" give "<html>1 Elm<br>Oslo".
    if (present(street_)) head += street_;

    QString cityLine = QLatin1String("");
    for (const QString* part : {&city_, &stateProvince_, &zipPostal_}) {
        // Each present part gets a leading blank, and the first blank is trimmed afterwards, e.g.
        // "Oslo", "" and "0150" give "Oslo 0150".
        if (present(*part)) cityLine += QLatin1Char(' ') + oneLine(*part);
    }
    cityLine = StringUtils::trim(cityLine);

    QString result = head;
    result += StringUtils::trim(head).isEmpty() ? cityLine : lineBreak + cityLine;
    if (present(countryRegion_)) {
        const QString country = oneLine(countryRegion_);
        // With an empty city line the country follows directly, e.g. street "1 Elm" and only
        // country "NO" give "1 Elm\nNO".
        result += cityLine.isEmpty() ? country : lineBreak + country;
    }
    return result;
}

QString Address::toString() const {
    // A missing part reads as empty, not as the word "null".
    const auto text = [](const QString& t) { return t.isNull() ? QString(QLatin1String("")) : t; };
    // Missing middle parts leave double blanks inside the text; only the ends are trimmed.
    return StringUtils::trim(text(street_) + QLatin1Char(' ') + text(city_) + QLatin1Char(' ') + text(stateProvince_) +
                       QLatin1Char(' ') + text(zipPostal_) + QLatin1Char(' ') + text(countryRegion_));
}

} // namespace brelvo
