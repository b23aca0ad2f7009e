#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <optional>

namespace brelvo {

class RvLabel;

// Keyed status messages (text, picture, colour) of a set-up page, shown one at a time
// in the page's label. A message without a picture or colour leaves the label's
// current ones in place.
class RvMessageLabel {
public:
    explicit RvMessageLabel(RvLabel* label);

    // Stores the three values under `key`, replacing everything the key held, absent
    // values included.
    void addMessage(int key, const QString& text, const std::optional<QIcon>& icon,
                    const std::optional<QColor>& colour);
    // Shows the message of `key`; a key never added empties the text only.
    void setMessage(int key);

    RvLabel* label() const { return label_; }

private:
    QPointer<RvLabel> label_;
    QHash<int, QString> messageMap_;
    QHash<int, std::optional<QIcon>> iconMap_;
    QHash<int, std::optional<QColor>> colorMap_;
};

} // namespace brelvo
