#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QIcon>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brelvo {

// A one-line strip for the user's Facebook status: the Facebook button, the user's
// name and the status field with a clear mark. Leaving the field (or Enter) posts the
// text on the bus; statuses from elsewhere show in the field. Until Facebook is set up
// the field is disabled and a click on it or on the button starts the set-up.
class FaceBookStatusPanel : public QWidget, public BrelvoEventListener {
    Q_OBJECT
public:
    static constexpr int STATUS_LIMIT = 150;
    enum class Setup { PublishingDialog, ConnectionWizard };
    // Opens the Facebook publishing dialog or the connection wizard; installed by the
    // windows that own them.
    using SetupOpener = std::function<void(Setup)>;
    static void setSetupOpener(SetupOpener opener);

    explicit FaceBookStatusPanel(QWidget* parent = nullptr);
    ~FaceBookStatusPanel() override;

    void uiEventOccurred(const BrelvoEvent& event) override;
    // Enables or disables the field and the clear mark (the panel stays as it is).
    void setEnabled(bool enabled);
    // The button's command and a click on the disabled field.
    void openFacebookConfiguration();

    RvTextField* statusField() const { return statusField_; }
    QPushButton* iconButton() const { return iconBtn_; }
    QLabel* userLabel() const { return userLbl_; }
    QLabel* clearLabel() const { return clearLbl_; }
    bool isFocusedLook() const { return focusedLook_; }
    QSize sizeHint() const override { return {300, 30}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

signals:
    // Bus texts arrive on any thread; the widgets change on the GUI thread.
    void statusArrived(const QString& text);
    void userNameArrived(const QString& name);

private:
    void setLook(bool focused);

    QIcon fbIcon_, clearIcon_, clearHoverIcon_;
    RvTextField* statusField_;
    QPushButton* iconBtn_;
    QLabel* titleLbl_;
    QLabel* userLbl_;
    QLabel* clearLbl_;
    QLineEdit* focusHackField_;
    bool focusedLook_ = false;
};

} // namespace brelvo
