/*
 * Exercises the account editor and the account manager dialogs against a real store, with one
 * local fake HTTP server answering the credential check and another serving as the online probe.
 * SetUp points the endpoints at these servers and installs scripted option-box answers that record
 * every question in `asked`. TearDown resets the analytics, contact manager, endpoint and
 * modal-runner singletons so no test sees another's state. Tests reach widgets through the
 * dialogs' accessors, type with simulated key presses, and learn that the credential check has
 * ended by watching the validation label.
 */
#include "ui/core/account/EditAccountDialog.h"
#include "ui/core/account/EditAccountModel.h"
#include "ui/core/account/ManageAccountDialog.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/util/Endpoints.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedAnswers.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The account windows over a real store; the maker's credential page and the online
// probe are local fakes, and every question is answered from a script.
class AccountWindowsTest : public ::testing::Test {
protected:
    // The order matters: analytics is reset before any endpoint is set, and every endpoint is in
    // place before a dialog can start a check. Only the credential page and the GetAccount path
    // get answers here; tests override the credential answer per case.
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:1"));
        // Credential checks go to the `maker` server, so its recorded requests show exactly what
        // the editor sent.
        Endpoints::setForTesting(QStringLiteral("brelvo.website"), maker.url());
        setOnline(true);
        // A 200 whose body is "1" is the answer the tests treat as accepted credentials; the
        // refusal cases replace it with "0" or non-numeric text.
        maker.answer("POST", QStringLiteral("/brelvoCredential.jsp"), test::FakeAnswer::of(200, "1\n"));
        maker.answer("POST", QStringLiteral("/DuskaneProvider/GetAccount.do"), test::FakeAnswer::of(500, ""));
        // The answerer lives as long as the fixture. Every option box shown during a test is
        // appended to `asked`, which tests inspect to count and identify the questions.
        boxes = test::scriptedAnswers(asked, answers);
    }
    // Also undoes a ModalRunner override that a test installs, so later tests open dialogs the
    // normal way.
    void TearDown() override {
        ModalRunner::resetForTesting();
        UIContactMgr::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }
    // When offline, the probe points at a loopback address that nothing in the test serves, and
    // the offline case expects the editor to report that it must be online.
    void setOnline(bool online) {
        Endpoints::setForTesting(QStringLiteral("online.probe"), online ? probe.url(QStringLiteral("/")) : QStringLiteral("http://127.0.0.1:1/"));
    }
    // Builds an unsaved account; the user name defaults to an empty QString.
    static Account account(AccountType type, const QString& login, const QString& password, const QString& user = QString()) {
        Account a;
        a.setAccountType(type);
        a.setLogin(login);
        a.setUserName(user);
        a.setPassword(password);
        return a;
    }
    // Returns the reloaded copy, matched on login and type, so callers get whatever the store
    // filled in on save. It falls back to the input if no stored account matches.
    Account store(Account a) {
        UIContactMgr::getInstance().saveAccount(a);
        for (const Account& s : UIContactMgr::getInstance().loadAccounts())
            if (s.getLogin() == a.getLogin() && s.getAccountType() == a.getAccountType()) return s;
        return a;
    }
    // Presses Save and waits until the dialog closed or wrote a result into its strip.
    static void save(EditAccountDialog& dialog) {
        dialog.saveButton()->click();
        // Waits up to ten seconds. The wait relies on the label reading exactly "Validating
        // credentials..." while the check runs; any other text, or a hidden dialog, ends it.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible() || dialog.validationLabel()->text() != QStringLiteral("Validating credentials..."), 10000);
    }
    static void type(QWidget* field, const QString& text) {
        QTest::keyClicks(field, text);
        // Processing events lets the text-change handlers, such as the one that enables Save, run
        // before the next assertion.
        QApplication::processEvents();
    }

    test::CipherSettings cipher;
    test::StoreFixture fixture;
    test::FakeHttpServer maker;
    test::FakeHttpServer probe;
    std::unique_ptr<ScopedOptionPaneAnswerer> boxes;
    std::vector<OptionBoxRequest> asked;
    QList<int> answers;
};

// Save stays disabled until the trimmed login is non-empty and a password is present. The check
// receives the login untrimmed, but the store keeps it trimmed.
TEST_F(AccountWindowsTest, NewAccountIsSavedOnlyWithLoginAndPasswordAndAfterTheCheck) {
    EditAccountDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Account"));
    ASSERT_EQ(dialog.typeBox()->count(), 2) << "a new account is Google or Hub";
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    // Three blanks plus a password must still leave Save disabled.
    type(dialog.loginField(), QStringLiteral("   "));
    type(dialog.passwordField(), QStringLiteral("x"));
    EXPECT_FALSE(dialog.saveButton()->isEnabled()) << "a login of blanks";
    // The field is cleared first because `type` appends to the existing text.
    dialog.loginField()->clear();
    type(dialog.loginField(), QStringLiteral(" hub-user "));
    EXPECT_TRUE(dialog.saveButton()->isEnabled());

    // The kind is chosen by its display text "Brelvo", the name the manager test also expects for
    // the BRELVO type.
    dialog.typeBox()->setCurrentIndex(dialog.typeBox()->findText(QStringLiteral("Brelvo")));
    save(dialog);
    EXPECT_FALSE(dialog.isVisible());
    const auto accounts = UIContactMgr::getInstance().loadAccounts();
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0].getLogin(), QStringLiteral("hub-user")) << "checked as typed, stored trimmed";
    // The first request the maker server recorded is the credential POST, and its username
    // parameter keeps the spaces.
    EXPECT_EQ(maker.requests().first().params.value(QStringLiteral("username")), QStringLiteral(" hub-user "));
}

// Each refusal leaves the dialog open with its message in the validation label and adds nothing to
// the store. The pre-stored "taken" account lets the duplicate case hit an existing login of the
// same kind.
TEST_F(AccountWindowsTest, RefusalsKeepTheEditorOpenWithTheirMessage) {
    store(account(AccountType::BRELVO, QStringLiteral("taken"), QStringLiteral("pw")));
    const struct {
        const char* name;
        QByteArray answer;
        bool online;
        QString login;
        QString message;
    } cases[] = {
        {"refused by the service", "0\n", true, QStringLiteral("ada"), QStringLiteral("Invalid credentials.")},
        {"not a number", "yes\n", true, QStringLiteral("ada"), QStringLiteral("Invalid credentials.")},
        {"duplicate", "1\n", true, QStringLiteral("taken"), QStringLiteral("This account already exists.")},
        {"offline", "1\n", false, QStringLiteral("ada"), QStringLiteral("You must be online to validate credentials.")},
    };
    // Each round restores online state before the answer and dialog are set up. It goes offline
    // only after typing, so only the save sees the offline case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(true);
        maker.answer("POST", QStringLiteral("/brelvoCredential.jsp"), test::FakeAnswer::of(200, c.answer));
        EditAccountDialog dialog(nullptr);
        dialog.show();
        // Index 1 must be the same kind as the stored "taken" account, or the duplicate case could
        // not match it.
        dialog.typeBox()->setCurrentIndex(1);
        type(dialog.loginField(), c.login);
        type(dialog.passwordField(), QStringLiteral("pw"));
        setOnline(c.online);
        save(dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.validationLabel()->text(), c.message);
    }
    // Only the account stored before the loop remains.
    EXPECT_EQ(UIContactMgr::getInstance().loadAccounts().size(), 1);
}

// Opening a stored account gives an "Edit Account" window with the kind fixed. The user-name and
// password rows and the Save button depend on the kind: only the hub account shows a user name,
// and the 30 Boxes and Facebook accounts show no password and cannot be saved. Delete is enabled
// in every case.
TEST_F(AccountWindowsTest, ExistingAccountsShowTheirRowsByKind) {
    const struct {
        const char* name;
        Account account;
        bool userName;
        bool password;
        bool save;
        bool link;
    } cases[] = {
        {"google", account(AccountType::GOOGLE, QStringLiteral("a@b.c"), QStringLiteral("pw")), false, true, true, false},
        {"hub", account(AccountType::BRELVO, QStringLiteral("h"), QStringLiteral("pw"), QStringLiteral("Hub user")), true, true, true, false},
        {"30boxes", account(AccountType::THIRTY_BOXES, QStringLiteral("t"), QStringLiteral("token")), false, false, false, false},
        {"facebook", account(AccountType::FACEBOOK, QStringLiteral("f"), QStringLiteral("key")), false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditAccountDialog dialog(nullptr, std::make_shared<EditAccountModel>(store(c.account)), false);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Account"));
        EXPECT_FALSE(dialog.typeBox()->isEnabled());
        // The type box stores each kind's enum value as an int in its item data, which is how the
        // current item is compared.
        EXPECT_EQ(dialog.typeBox()->currentData().toInt(), static_cast<int>(c.account.getAccountType()));
        EXPECT_EQ(dialog.userNameField()->isVisibleTo(&dialog), c.userName);
        EXPECT_EQ(dialog.passwordField()->isVisibleTo(&dialog), c.password);
        EXPECT_EQ(dialog.saveButton()->isEnabled(), c.save);
        EXPECT_EQ(dialog.inUseLabel()->isVisibleTo(&dialog), true) << "no connector uses it";
        EXPECT_TRUE(dialog.deleteButton()->isEnabled());
        // For kinds that show a password, the stored password is loaded back into the field.
        if (c.password) EXPECT_EQ(dialog.passwordField()->text(), QStringLiteral("pw"));
    }
}

// The manager's table and the editor's type box must show the same name and a non-null icon for
// each of the four kinds.
TEST_F(AccountWindowsTest, EditorAndManagerNameEachKindAlikeWithItsPicture) {
    const struct {
        AccountType type;
        const char* login;
        const char* text;
    } kinds[] = {{AccountType::GOOGLE, "a", "Google"},
                 {AccountType::BRELVO, "b", "Brelvo"},
                 {AccountType::THIRTY_BOXES, "c", "Thirty Boxes"},
                 {AccountType::FACEBOOK, "d", "Facebook"}};
    QList<Account> stored;
    // Logins "a" to "d" make the manager's login sort match the order of `kinds`, so row i pairs
    // with kinds[i] and stored[i].
    for (const auto& k : kinds) stored.append(store(account(k.type, QString::fromLatin1(k.login), QStringLiteral("pw"))));
    ManageAccountDialog manager(nullptr);
    QTableWidget* table = manager.table();
    ASSERT_EQ(table->rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        const auto& k = kinds[row]; // rows sort by login
        SCOPED_TRACE(k.text);
        ASSERT_EQ(table->item(row, 1)->text(), QString::fromLatin1(k.login));
        // Column 0 holds the kind's name and icon; column 1 holds the login.
        EXPECT_EQ(table->item(row, 0)->text(), QString::fromLatin1(k.text));
        EXPECT_FALSE(table->item(row, 0)->icon().isNull());
        EditAccountDialog editor(nullptr, std::make_shared<EditAccountModel>(stored[row]), false);
        EXPECT_EQ(editor.typeBox()->currentText(), QString::fromLatin1(k.text));
        EXPECT_FALSE(editor.typeBox()->itemIcon(editor.typeBox()->currentIndex()).isNull());
    }
}

// An account that a calendar source refers to can be selected and edited, but deleting it is
// refused with an "Account Error" box and the store is left unchanged. An unused account deletes
// normally.
TEST_F(AccountWindowsTest, AccountInUseCannotBeDeletedFromTheManager) {
    const Account used = store(account(AccountType::BRELVO, QStringLiteral("used"), QStringLiteral("pw")));
    store(account(AccountType::BRELVO, QStringLiteral("free"), QStringLiteral("pw")));
    // Saving the calendar source with the "used" account attached is what puts that account in
    // use.
    auto work = test::WorkCalendar::save(fixture, QStringLiteral("Hub"), QStringLiteral("http://hub.example/1"), CalendarType::HUB, AccessLevel::OWNER);
    work.outside->setAccount(std::make_shared<Account>(used));
    BCalendar::getInstance().saveSource(work.outside);

    ManageAccountDialog manager(nullptr);
    manager.show();
    QTableWidget* table = manager.table();
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("free")) << "sorted by login";
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("  "));
    // Nothing is selected when the manager opens, so Edit is disabled.
    EXPECT_FALSE(manager.editButton()->isEnabled());

    // A release on the used row: edit yes, delete no; the menu's delete is off as well.
    const QPoint usedRow = table->visualRect(table->model()->index(1, 1)).center();
    // A right-button release also selects the row under the point, and it updates the Edit, Delete
    // and menu-item states.
    manager.mouseReleased(usedRow, Qt::RightButton, 1);
    EXPECT_TRUE(manager.editButton()->isEnabled());
    EXPECT_FALSE(manager.deleteButton()->isEnabled());
    EXPECT_FALSE(manager.deleteMenuItem()->isEnabled());
    // Sending the delete command directly, bypassing the disabled controls, still reaches the
    // handler, which shows exactly one question and deletes nothing.
    manager.actionPerformed(QStringLiteral("DELETE_ACCOUNT"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Account Error"));
    EXPECT_EQ(UIContactMgr::getInstance().loadAccounts().size(), 2);

    const QPoint freeRow = table->visualRect(table->model()->index(0, 1)).center();
    manager.mouseReleased(freeRow, Qt::LeftButton, 1);
    EXPECT_TRUE(manager.deleteButton()->isEnabled());
    // A delete reloads the table, and the assertion on Edit shows that the reload drops the
    // selection.
    manager.deleteButton()->click();
    EXPECT_EQ(table->rowCount(), 1);
    ASSERT_EQ(UIContactMgr::getInstance().loadAccounts().size(), 1);
    EXPECT_EQ(UIContactMgr::getInstance().loadAccounts()[0].getLogin(), QStringLiteral("used"));
    EXPECT_FALSE(manager.editButton()->isEnabled()) << "every refresh clears the selection";
}

// With ModalRunner overridden, the editor that the New button opens is filled in and saved inside
// the callback instead of running modally. The manager then reloads, and "beta" sorts after
// "alpha" into row 1.
TEST_F(AccountWindowsTest, ClosingAnEditorReloadsTheListAndANewAccountAppears) {
    ModalRunner::setForTesting([this](QDialog* d) {
        auto* editor = qobject_cast<EditAccountDialog*>(d);
        editor->show();
        editor->typeBox()->setCurrentIndex(1);
        type(editor->loginField(), QStringLiteral("beta"));
        type(editor->passwordField(), QStringLiteral("pw"));
        save(*editor);
        // The value returned here is what the manager receives as the dialog's result.
        return 0;
    });
    store(account(AccountType::BRELVO, QStringLiteral("alpha"), QStringLiteral("pw")));
    ManageAccountDialog manager(nullptr);
    manager.show();
    manager.newButton()->click();
    ASSERT_EQ(manager.table()->rowCount(), 2);
    EXPECT_EQ(manager.table()->item(1, 1)->text(), QStringLiteral("beta"));
}

} // namespace
} // namespace brelvo
