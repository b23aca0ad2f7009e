#pragma once

#include <QString>
#include <optional>

namespace brelvo {

// A message-log line addressed to product variants; it travels as the source of a
// DISPLAY_MESSAGE_LOG notification. The core posts its lines for ALL.
class Message {
public:
    // Declaration order is the ordinal order.
    enum class ProductTarget : int { ALL, CALENDAR, ZOVADIV, HUB_PLUGIN };

    Message(QString messageString, ProductTarget productTarget)
        : messageString_(std::move(messageString)), productTarget_(productTarget) {}

    const QString& getMessage() const { return messageString_; }
    ProductTarget getTarget() const { return productTarget_; }

    // True when this program's message log shows it (target ALL or ZOVADIV).
    bool isForZovadiv() const { return productTarget_ == ProductTarget::ALL || productTarget_ == ProductTarget::ZOVADIV; }

private:
    QString messageString_;
    ProductTarget productTarget_;
};

QString getName(Message::ProductTarget target);
std::optional<Message::ProductTarget> productTargetFromOrdinal(int ordinal);

} // namespace brelvo
