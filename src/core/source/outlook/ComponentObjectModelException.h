#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace brelvo {

// A failure reported by Outlook's object model, with its HRESULT.
class ComponentObjectModelException : public std::runtime_error {
public:
    ComponentObjectModelException(const std::string& message, std::uint32_t hresult)
        : std::runtime_error(message), hresult_(hresult) {}
    std::uint32_t getHResult() const { return hresult_; }

private:
    std::uint32_t hresult_;
};

// The native bridge to Outlook is not installed.
class LibraryNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace brelvo
