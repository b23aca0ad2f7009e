#pragma once

#include <stdexcept>
#include <string>

namespace brelvo {

// Raised when a stored password or identifier cannot be enciphered or deciphered
// (damaged text, another key, or a cipher that could not be set up). The message
// carries the underlying failure.
class EncryptionException : public std::runtime_error {
public:
    explicit EncryptionException(const std::string& what) : std::runtime_error(what) {}
};

} // namespace brelvo
