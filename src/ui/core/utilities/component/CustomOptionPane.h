#pragma once

#include "ui/core/utilities/component/OptionPaneAnswerer.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace brelvo {

class RvPerson;

// The program's modal question and message boxes. Each builds a box with texts of
// the message bundle, waits until it is closed and returns the answer. A box closed
// with its window answers its safe option (Cancel, No, or no option at all), never
// one that acts. Callable from any thread: the box is shown on the GUI thread and the
// caller waits.
class CustomOptionPane {
public:
    enum MessageType { PLAIN_MESSAGE = -1, ERROR_MESSAGE = 0, INFORMATION_MESSAGE = 1, WARNING_MESSAGE = 2, QUESTION_MESSAGE = 3 };
    enum OptionType { DEFAULT_OPTION = -1, YES_NO_OPTION = 0, YES_NO_CANCEL_OPTION = 1, OK_CANCEL_OPTION = 2 };
    static constexpr int CLOSED_OPTION = -1;

    CustomOptionPane() = delete;

    // "Calendar Source Not Found" over the main view with the caller's options.
    static int showCalenarConfirmDialog(const QString& name, int initial, const QStringList& options);
    // OK/Cancel warning: 0 OK, 1 Cancel (also when closed).
    static int showConfirmDialog(QWidget* parent, const QString& message, const QString& title);
    static int showConfirmDialog(const QString& message, const QString& title);
    static int showConfirmDialog(const QString& message, const QString& title, bool unused);
    // A message box with one OK button and the icon of `messageType`, over the main view.
    static void showConfirmDialog(const QString& message, const QString& title, int messageType);
    // The same box over `parent` (no parent: centred on the screen).
    static void showMessageDialog(QWidget* parent, const QString& message, const QString& title, int messageType);
    // A warning over the main view with the caller's options; `positioned` places it
    // beside the mouse pointer.
    static int showConfirmDialog(const QString& message, const QString& title, int initial, bool positioned,
                                 const QStringList& options);
    static int showConfirmDialog(const QString& message, const QString& title, int initial, const QStringList& options);
    // With `disableRecurrenceChoices`, "All from now on" and "All occurrences" cannot be pressed.
    static int showConfirmDialog(const QString& message, const QString& title, bool disableRecurrenceChoices,
                                 int initial, const QStringList& options);
    // An error notice with one OK button; always 0.
    static int showConfirmOnlyDialog(QWidget* parent, const QString& message, const QString& title);
    // Several Outlook contacts share the address of `person`: the person itself for
    // "Export as new contact", the contact picked in the list for "Export to selected
    // contact", null for "Skip", for no pick and for a closed box.
    static std::shared_ptr<RvPerson> showConflictSyncDialog(const std::shared_ptr<RvPerson>& person,
                                                            const QList<std::shared_ptr<RvPerson>>& outlookContacts);
    static int showCustomConfirmDialog(QWidget* parent, const QString& message, const QString& title, int initial,
                                       int messageType, const QStringList& options);
    // The warning against two Google sources in one connector: 0 Yes, 1 No (also when closed).
    static int showGoogleWarningDialog(QWidget* parent);
    static int showNoEditabelCalendarsDialog();
    // The maintenance prompt: true only when the access code was typed and OK pressed.
    static bool showPasswordDialog(QWidget* parent);
    // 0 Yes, 1 No, 2 Cancel (also when closed).
    static int showYesNoCancelDialog(QWidget* parent, const QString& message, const QString& title);
    // An OK/Cancel question with `content` (a check box, say; not owned) below the message:
    // 0 OK, 2 Cancel, CLOSED_OPTION when closed without a button.
    static int showQuestionWithContent(QWidget* parent, const QString& message, const QString& title, QWidget* content);

    // The shell tells the boxes which window is the main view, and where pop-ups go.
    static void setMainViewProvider(std::function<QWidget*()> provider);
    static void setPopupPositionProvider(std::function<QPoint(QWidget*)> provider);

    // Installs an answerer that replaces the boxes (tests); null shows boxes again.
    // Returns the one installed before.
    static OptionPaneAnswerer setAnswerer(OptionPaneAnswerer answerer);
    // The box of a request, built but not shown (tests look at it; the caller owns it).
    static QWidget* buildBoxForTesting(const OptionBoxRequest& request);
};

} // namespace brelvo
