#pragma once

#include "ui/core/listener/ActionListener.h"
#include "ui/core/utilities/component/RvDialog.h"

#include <QPointer>
#include <vector>

class QLabel;
class QPushButton;

namespace brelvo {

class RvTextField;

// What the dialogs asking for a new calendar's name share: the explanation, the name field
// with its Save rule, and Save and Cancel reported to the opener as "SAVE_CHANGES" and
// "CLOSE_DIALOG". The opener creates the calendar and disposes the dialog.
class NewCalendarDialog : public RvDialog {
    Q_OBJECT
public:
    static constexpr int BORDER_GAP = 10;
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 5;

    // The opener's listener is registered; the dialog is not shown.
    void addActionListeners(ActionListener* listener);
    void removeActionListeners(ActionListener* listener);
    // The typed name without leading and trailing blanks and control characters.
    QString getCalendarName() const;
    // The command Save sends.
    void setMode(const QString& command);
    void dispose();
    void closeRvDialog() override;

    RvTextField* nameField() const { return nameFld_; }
    QPushButton* saveButton() const { return saveBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }

protected:
    // `keyPrefix`: the bundle keys' common start ("wizard.calendar.appleical.add_cal").
    NewCalendarDialog(RvDialog* parent, const QString& keyPrefix, const QSize& size);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Lays out the explanation and the name row from the top and the buttons in the
    // bottom-right corner; returns the bottom of the name row.
    int placeCommonRows();
    void centreOnParent();
    void send(const QString& command, QObject* source);

    QLabel* explainLbl_ = nullptr;
    QLabel* nameLbl_ = nullptr;
    RvTextField* nameFld_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QString saveCommand_;

private:
    void nameKeyReleased(int key);

    std::vector<ActionListener*> listenerList_;
};

} // namespace brelvo
