#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace brelvo {

enum class FilterType : int;

// Text helpers shared by the model, the store and the set-up pages. Stored free texts
// keep "<" and ">" escaped so views that render HTML show them as text.
class StringUtils {
public:
    // Every "<" becomes "&lt;", then every ">" becomes "&gt;"; "&" is left alone, so
    // escaping twice changes nothing. A null text stays null.
    static QString removeHTMLFromString(const QString& text);
    // The reverse of removeHTMLFromString, for texts that leave for Outlook.
    static QString addHTMLToString(const QString& text);

    // Google calendar's iCalendar address to its feed address: "/ical/" becomes
    // "/feeds/", then "/basic.ics" becomes "/basic".
    static QString convertGoogleIcsToXml(const QString& address);
    // The trimmed address cut before the last "$e=" (the tail of an encrypted Hub
    // address); without the marker the trimmed address.
    static QString removeEncryptedExtension(const QString& address);
    // True when the address begins with the Hub's http prefix (exact, no trimming).
    static bool isHubUrl(const QString& address);
    // The Hub's http prefix followed by the trimmed uri.
    static QString getFullUrlFromHubUri(const QString& uri);
    // The trimmed address without its leading Hub http prefix, else without its webcal
    // prefix, else unchanged.
    static QString getHubUriFromFullUrl(const QString& address);
    // The Hub's address prefixes (endpoints "hub.host" and "hub.webcal").
    static QString hubHost();
    static QString hubWebcalHost();
    // The whole text matches ^\S+@\S+.\S+$ (the "." is any character).
    static bool validEmailAddress(const QString& text);
    // The date in the default locale's medium date style, in the default zone.
    static QString dateToMediumDateString(const QDateTime& date);
    // Longer than n: its last n characters; otherwise padded in front to n.
    static QString toLength(const QString& text, int n, QChar pad);
    // Trims characters up to U+0020 at both ends, as stored addresses were trimmed.
    static QString trim(const QString& text);

    // The search terms of a search text for one filter kind (a new list; none for TIME).
    // Text searches drop the stop words of the UI texts "search.remove_term.0", ".2",
    // ".4", ".6" and ".8".
    static QStringList stringToSearchTerm(FilterType kind, const QString& text);
    // Search terms of a tag search: the comma-separated pieces, trimmed, in order;
    // empty pieces are kept except those that end the text (blank text: no term).
    static QStringList tagSearchTerms(const QString& text);
    // Search terms of a person search: runs of blanks become one, then as for tags.
    static QStringList personSearchTerms(const QString& text);
    // Search terms of a text search: each stop word followed by a blank is blanked out
    // (case-sensitive, also inside longer words), then the quoted phrases come first and
    // the blank-separated words after them, each in text order; an unpaired quote
    // separates words.
    static QStringList textSearchTerms(const QString& text, const QStringList& stopWords);
    // Splits at every `separator` and drops the empty pieces at the end; a text without
    // the separator is one piece (even when empty).
    static QStringList splitDroppingTrailingEmpty(const QString& text, QChar separator);

    // The polynomial hash (h = 31 h + unit, 32-bit wrap-around) over UTF-16 units,
    // as stored files and peers of the earlier program computed it.
    static std::int32_t javaHashCode(const QString& text);
    // The same hash over the case-folded units, consistent with compareToIgnoreCase.
    static std::int32_t caseFoldedHashCode(const QString& text);
    // Case-insensitive comparison unit by unit: units match when their lower case of
    // the upper case agree; the result is the difference of the first unmatched
    // folded units, else of the lengths. A total order on texts.
    static int compareToIgnoreCase(const QString& a, const QString& b);
    // Exact comparison by UTF-16 units: difference of the first differing units, else
    // of the lengths.
    static int compareTo(const QString& a, const QString& b);
    // The case fold used by compareToIgnoreCase for one UTF-16 unit.
    static char16_t foldCase(char16_t unit);
};

} // namespace brelvo
