#pragma once

namespace brelvo {

// A window that can be veiled while a dialog of its own is up.
class BlockableFrame {
public:
    virtual ~BlockableFrame() = default;
    virtual void setBlocked(bool blocked) = 0;
};

} // namespace brelvo
