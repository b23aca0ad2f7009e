#pragma once

#include <QString>
#include <optional>

namespace brelvo {

// Plain text on the system clipboard.
class SystemClipboard {
public:
    // The clipboard's text; none when it holds no text or cannot be read.
    static std::optional<QString> get();
    static void setClipboard(const QString& text);
};

} // namespace brelvo
