/*
 * Maps each TokenType to its name and optional regular expression through a table indexed by the
 * enumerator's value. It compiles every expression once, on the first getRegex call.
 */
#include "core/util/TokenType.h"

#include <array>

namespace brelvo {
namespace {

// Must equal the number of enumerators, and INFO must list them in enum order, since every lookup
// indexes by static_cast<int>.
constexpr int COUNT = 10;

struct Info {
    const char* name;
    const char* pattern; // nullptr for URL
};

// The expressions exactly as the checks were first written; the regular-expression
// engine reads these escapes the same way.
const std::array<Info, COUNT> INFO = {{
    {"EMAIL",
     R"re(^[a-zA-Z0-9\!\#\$\%\&\'\*\+\-\/\=\?\^\_\`\{\|\}\~]+(\.[a-zA-Z0-9\!\#\$\%\&\'\*\+\-\/\=\?\^\_\`\{\|\}\~]+)*@[a-zA-Z0-9]([a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(\.[a-zA-Z0-9]([a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*\.[a-zA-Z]{2,6}$)re"},
    {"PHONE_NUMBER", R"re(^(\(?\d\d\d\)?)?( |-|\.)?\d\d\d( |-|\.)?\d{4,4}(( |-|\.)?[ext\.]+ ?\d+)?$)re"},
    {"POSTAL_CODE",
     R"re(^((\d{5}-\d{4})|(\d{5})|([AaBbCcEeGgHhJjKkLlMmNnPpRrSsTtVvXxYy]\d[A-Za-z]\s?\d[A-Za-z]\d))$)re"},
    {"MINUTES", R"re(^([0-5]?[0-9])$)re"},
    {"HOURS", R"re(^([0]?[1-9]|1[0-2])$)re"},
    {"YEAR", R"re(^(([1][9][7-9]|[2][0][0-4])[0-9])$)re"},
    {"ALIAS",
     R"re((^([0-9a-zA-Z]([-.\w ]*[0-9a-zA-Z]))*)|(^\+?[a-zA-Z0-9](([-+.]|[_]+)?[a-zA-Z0-9]+)*@([a-zA-Z0-9]+(\.|\-))+[a-zA-Z]{2,6}$))re"},
    {"NAME", R"re(^[a-zA-Z]+(([\'\,\.\- ][a-zA-Z ])?[a-zA-Z]*)*$)re"},
    {"PROXY_HOST", R"re([0-9a-zA-Z\-_\.]*)re"},
    {"URL", nullptr},
}};

// Compiled once; \d, \w and \s stay ASCII-only as in the original engine.
const std::array<std::optional<QRegularExpression>, COUNT>& compiled() {
    static const auto all = [] {
        std::array<std::optional<QRegularExpression>, COUNT> out;
        for (int i = 0; i < COUNT; ++i) {
            if (INFO[i].pattern) {
                // anchoredPattern wraps the whole expression in one group anchored at both ends,
                // so PROXY_HOST, written without ^ and $, and each branch of ALIAS must cover the
                // entire text.
                out[i].emplace(QRegularExpression::anchoredPattern(QString::fromLatin1(INFO[i].pattern)));
                // Compiles now rather than on the first match.
                out[i]->optimize();
            }
        }
        return out;
    }();
    return all;
}

} // namespace

QString getName(TokenType type) { return QString::fromLatin1(INFO[static_cast<int>(type)].name); }

QList<TokenType> tokenTypeValues() {
    QList<TokenType> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<TokenType>(i));
    return out;
}

// An exact, case-sensitive match against the names, e.g. "EMAIL"; any other text gives no type.
std::optional<TokenType> tokenTypeFromName(const QString& name) {
    for (TokenType t : tokenTypeValues()) {
        if (getName(t) == name) return t;
    }
    return std::nullopt;
}

std::optional<QString> getPattern(TokenType type) {
    const char* p = INFO[static_cast<int>(type)].pattern;
    if (!p) return std::nullopt;
    return QString::fromLatin1(p);
}

const QRegularExpression* getRegex(TokenType type) {
    const auto& c = compiled()[static_cast<int>(type)];
    // Points into the static table, so the pointer stays valid for the rest of the program.
    return c ? &*c : nullptr;
}

} // namespace brelvo
