#pragma once

namespace brelvo {

// The markers that set the parts of an encrypted Hub address apart; an address holding
// either counts as encrypted.
class UrlEncrypter {
public:
    static constexpr const char* KEY_SEPARATOR = "$k=";
    static constexpr const char* EXTRA_KEY_SEPARATOR = "$e=";
};

} // namespace brelvo
