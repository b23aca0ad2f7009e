#pragma once

#include <QGroupBox>

class QLabel;
class QPushButton;

namespace brelvo {

class ActionListener;
class ContactModel;
class RvAutoCompletionComboBox;
class RvTextField;

// Edits the five parts of a contact's name (title, first, middle and last name, suffix)
// straight in the contact model; each part is kept on its own, no full name is composed.
class ContactNameDetailsPanel : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int HGAP = 2;
    static constexpr int VGAP = 8;

    explicit ContactNameDetailsPanel(ContactModel* model, QWidget* parent = nullptr);

    // `listener` hears "save_details" and "cancel_details".
    void addActionListeners(ActionListener* listener);
    // Title and suffix only when one is chosen or typed; the three names always.
    void saveTextToModel();
    // The Cancel button stays usable.
    void setFieldsEnabled(bool enabled);

    RvAutoCompletionComboBox* titleCombo() const { return titleCmb_; }
    RvAutoCompletionComboBox* suffixCombo() const { return suffixCmb_; }
    RvTextField* firstNameField() const { return firstNameFld_; }
    RvTextField* middleNameField() const { return middleNameFld_; }
    RvTextField* lastNameField() const { return lastNameFld_; }
    QPushButton* saveButton() const { return saveBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }

private:
    void init();
    void load();
    void drawGui();

    ContactModel* model_;
    QLabel* titleLbl_ = nullptr;
    QLabel* firstNameLbl_ = nullptr;
    QLabel* middleNameLbl_ = nullptr;
    QLabel* lastNameLbl_ = nullptr;
    QLabel* suffixLbl_ = nullptr;
    RvAutoCompletionComboBox* titleCmb_ = nullptr;
    RvTextField* firstNameFld_ = nullptr;
    RvTextField* middleNameFld_ = nullptr;
    RvTextField* lastNameFld_ = nullptr;
    RvAutoCompletionComboBox* suffixCmb_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

} // namespace brelvo
