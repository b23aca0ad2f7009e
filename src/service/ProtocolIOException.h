#pragma once

#include <stdexcept>
#include <string>

namespace brelvo {

// A failure of the single-instance dialogue that the caller must see: the shared key
// is missing or the peer broke the dialogue in a way the client cannot go on from.
class ProtocolIOException : public std::runtime_error {
public:
    explicit ProtocolIOException(const std::string& what) : std::runtime_error(what) {}
};

} // namespace brelvo
