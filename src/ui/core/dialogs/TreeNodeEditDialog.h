#pragma once

#include "ui/core/listener/ActionListener.h"
#include "ui/core/listener/KeyListener.h"
#include "ui/core/utilities/component/RvShadowWindow.h"

#include <QList>
#include <optional>

class QLabel;
class QPushButton;

namespace brelvo {

class RvDialog;
class RvTextField;

// A small pop-up in which the user names a calendar group. It decides nothing itself:
// Save and Cancel go to the caller's listeners as commands, and the caller reads the
// typed name through `getNewName`. Save is offered only for a name that differs from
// the one being edited and from the default group name.
class TreeNodeEditDialog : public RvShadowWindow, public KeyListener {
    Q_OBJECT
public:
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 5;

    TreeNodeEditDialog(RvDialog* owner, QPoint location);
    // Owned by the main window.
    explicit TreeNodeEditDialog(QPoint location);

    // The listener hears Save and Cancel; the dialog does not own it.
    void addActionListeners(ActionListener* listener);
    void removeActionListeners(ActionListener* listener);
    // The listener also hears the name field's keys; the dialog does not own it.
    void addKeyListeners(KeyListener* listener);
    // Replaces Save's command, so the caller can tell adding from renaming.
    void setMode(const QString& command);
    // The name being edited: shown in the field, and Save stays off until it changes.
    void setText(const QString& name);
    void setTitle(const QString& title);
    // The field's text at the last key release; none before the first one.
    std::optional<QString> getNewName() const { return groupName_; }
    // Stops listening and closes the window; it is freed with its owner or its holder.
    void dispose();

    void keyPressed(QKeyEvent* event) override;
    void keyTyped(QKeyEvent* event) override;
    void keyReleased(QKeyEvent* event) override;

    RvTextField* nameField() const { return nameFld_; }
    QPushButton* saveButton() const { return saveBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    QLabel* closeLabel() const { return closeLbl_; }
    QLabel* titleLabel() const { return titleLbl_; }
    // The button that Enter in the name field presses.
    QPushButton* defaultButton() const { return defaultBtn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    void drawGui();
    void send(QObject* source, const QString& command);
    void sendCancel();

    QLabel* titleLbl_ = nullptr;
    QLabel* closeLbl_ = nullptr;
    RvTextField* nameFld_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* defaultBtn_ = nullptr;
    QString saveCommand_ = QStringLiteral("SAVE_CHANGES");
    QList<ActionListener*> listenerList_;
    QList<KeyListener*> keyListeners_;
    std::optional<QString> nodeName_;
    std::optional<QString> groupName_;
};

} // namespace brelvo
