#pragma once

#include <QString>
#include <cstdint>

namespace brelvo {

// Text helpers shared by the model, the store and the set-up pages. Stored free texts
// keep "<" and ">" escaped so views that render HTML show them as text.
class StringUtils {
public:
    // Every "<" becomes "&lt;", then every ">" becomes "&gt;"; "&" is left alone, so
    // escaping twice changes nothing. A null text stays null.
    static QString removeHTMLFromString(const QString& text);
    // The reverse of removeHTMLFromString, for texts that leave for Outlook.
    static QString addHTMLToString(const QString& text);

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
