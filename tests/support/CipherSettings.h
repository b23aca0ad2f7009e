#pragma once

namespace brelvo::test {

// Puts the shipped installation settings of the password cipher in place for a test
// and forgets them (and the derived key) again afterwards.
class CipherSettings {
public:
    CipherSettings();
    ~CipherSettings();
    CipherSettings(const CipherSettings&) = delete;
    CipherSettings& operator=(const CipherSettings&) = delete;
};

} // namespace brelvo::test
