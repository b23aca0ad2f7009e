#pragma once

#include "core/brelvoEvent/UIEventType.h"
#include "core/model/Tag.h"
#include "core/model/person/AddressType.h"
#include "ui/core/dialogs/contact/ObservableModel.h"
#include "ui/core/listener/ActionListener.h"
#include "ui/core/utilities/component/RvAutoCompleteTextField.h"
#include "ui/core/utilities/component/RvDialog.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTabWidget;

namespace brelvo {

class ContactDetailsView;
class ContactModel;
class ContactView;
class RvPerson;

// The editor window of one contact: a "General" and a "Details" tab over one contact
// model, with Save, Cancel and Delete. It never writes to the store itself: Save and
// Delete post SAVE_BUDDY, on which the contact manager stores getSelectedBuddy().
class ContactDialog : public RvDialog,
                      public ActionListener,
                      public ModelObserver,
                      public RvAutoCompleteTextField::ZrnAutoCompleteSelectionListener {
    Q_OBJECT
public:
    using PersonPtr = std::shared_ptr<RvPerson>;
    // Picks a picture file over the dialog; an empty text when the user declines.
    using ImageChooser = std::function<QString(QWidget* parent)>;

    static constexpr int MAX_PICTURE_SIDE = 300;

    // Owned by the main window.
    explicit ContactDialog(PersonPtr person, bool isNew = true);
    ContactDialog(QWidget* owner, PersonPtr person, bool readOnly, bool isNew);
    ~ContactDialog() override;

    PersonPtr getSelectedBuddy() const;
    // The tag added last through the tag field, if any.
    std::optional<Tag> getNewTag() const { return newTag_; }
    void saveTextToModel();
    // Disposes the contact view's pop-up, then closes the window.
    void dispose();
    void closeRvDialog() override;

    void actionPerformed(const ActionEvent& event) override;
    void update(ObservableModel* model, const QVariant& argument) override;
    void valueSelected(RvAutoCompleteTextField* source) override;

    // The address of the public map search for a typed address: line breaks become
    // blanks, the text is shortened by createURLString and percent-encoded, so nothing
    // the user typed can change the address beyond the search words.
    static QString mapSearchUrl(const QString& addressText);
    // A web address or "www" name in the text is cut out up to the next blank; else each
    // "@" becomes ",".
    static QString createURLString(const QString& text);
    // Fits a picture into 300 x 300, keeping its proportions.
    static QImage scalePicture(const QImage& image);

    // Tests: the picture chooser (the image file chooser when none is set).
    void setImageChooser(ImageChooser chooser) { imageChooser_ = std::move(chooser); }

    ContactModel* model() const { return model_.get(); }
    ContactView* contactView() const { return contactView_; }
    ContactDetailsView* detailsView() const { return contactDetailsView_; }
    QTabWidget* tabPane() const { return tabPane_; }
    QPushButton* saveButton() const { return saveBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    QPushButton* deleteButton() const { return deleteBtn_; }
    bool isNewBuddy() const { return isNewBuddy_; }
    bool isReadOnly() const { return isReadOnly_; }
    bool isDisposed() const { return disposed_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initialize(PersonPtr person);
    void drawGui();
    void watchInputs();
    void inputChanged(QObject* component);
    void saveBuddy();
    void closeBuddy();
    void deleteBuddy();
    void showMap();
    void switchAddress(AddressType type, const char* labelKey);
    void chooseImage();
    void addTag(const QString& name);
    void post(UIEventType type);

    PersonPtr buddy_;
    std::unique_ptr<ContactModel> model_;
    ContactView* contactView_ = nullptr;
    ContactDetailsView* contactDetailsView_ = nullptr;
    QTabWidget* tabPane_ = nullptr;
    QPushButton* deleteBtn_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QImage avatar_;
    std::optional<Tag> newTag_;
    ImageChooser imageChooser_;
    bool isNewBuddy_ = true;
    bool isReadOnly_ = false;
    bool disposed_ = false;
};

} // namespace brelvo
