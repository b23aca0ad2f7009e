#pragma once

#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace brelvo {

class RvTextField;

// The building blocks the windows of the contact editor share: bundle texts, plain-text
// labels, limited fields, command buttons, and the choice boxes that show the contact's
// stored (escaped) text.
class ContactText {
public:
    static QString text(const char* key);
    static QLabel* label(const char* key);
    static RvTextField* field(const char* name, int limit);
    static QPushButton* button(const char* name, const char* key, const char* tooltipKey, const char* command);
    // Shows a stored text in an editable choice box: the matching item, else the text
    // itself; nothing chosen for an empty text.
    static void selectItem(QComboBox* box, const QString& stored);
    // The chosen or typed text; none when the box shows nothing chosen.
    static std::optional<QString> selectedItem(const QComboBox* box);
};

} // namespace brelvo
