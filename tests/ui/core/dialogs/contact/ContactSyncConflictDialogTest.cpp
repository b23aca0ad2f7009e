/*
 * Checks the sync conflict panel, which shows a local contact beside a list of candidate contacts.
 * build hands the panel its people, draws it, and sets the host widget as parent for the dialogs
 * it opens. The checks read the two cards and the candidate list, then open read-only contact
 * dialogs and check the commands the panel's own buttons send to listeners. The shown helper
 * treats a hidden label as empty, so missing rows compare like blank ones.
 */
#include "ui/core/dialogs/contact/ContactSyncConflictDialog.h"

#include "core/model/person/RvPerson.h"
#include "support/StoreFixture.h"
#include "ui/core/dialogs/contact/ContactDialog.h"
#include "ui/core/dialogs/contact/ContactView.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Shorthand for a person with a name and an email address.
std::shared_ptr<RvPerson> contact(const QString& name, const QString& email) {
    return std::make_shared<RvPerson>(name, email);
}

// A home address with the given city and mailing flag.
Address address(const QString& city, bool mailing) {
    Address a(AddressType::HOME);
    a.setCity(city);
    a.setMailingAddress(mailing);
    return a;
}

class ContactSyncConflictDialogTest : public ::testing::Test {
protected:
    // init supplies the people, drawGui builds the cards from them, then setParentDialog sets the
    // widget that opened dialogs get as parent.
    void build(std::shared_ptr<RvPerson> local, QList<std::shared_ptr<RvPerson>> candidates) {
        panel.init(std::move(local), std::move(candidates));
        panel.drawGui();
        panel.setParentDialog(&host);
    }
    // Returns the text only when the label would be visible within its parent, so a hidden row
    // compares equal to an empty string.
    static QString shown(const QLabel* label) { return label->isVisibleTo(label->parentWidget()) ? label->text() : QString(); }

    test::StoreFixture store;
    QWidget host;
    // Declared after host, so it is built with an existing parent and destroyed before that
    // parent.
    ContactSyncConflictDialog panel{&host};
};

TEST_F(ContactSyncConflictDialogTest, CardsShowTheLocalContactAndTheSelectedCandidate) {
    auto local = contact(QStringLiteral("A&lt;nn"), QStringLiteral("ann@example.org"));
    local->setPhoneNumbers({PhoneNumber(PhoneNumberType::BUSINESS, QStringLiteral("111")),
                            PhoneNumber(PhoneNumberType::BUSINESSFAX, QStringLiteral("222"))});
    auto first = contact(QStringLiteral("Ann (work)"), QStringLiteral("ann@example.org"));
    first->setAddresses({address(QStringLiteral("First City"), true), address(QStringLiteral("Second City"), false)});
    auto second = contact(QStringLiteral("Ann (home)"), QStringLiteral("ann@example.org"));
    second->setAddresses({address(QStringLiteral("First City"), true), address(QStringLiteral("Second City"), true)});
    second->setPhoneNumbers({PhoneNumber(PhoneNumberType::MOBILE, QStringLiteral("333")),
                             PhoneNumber(PhoneNumberType::MOBILE, QStringLiteral("444"))});
    build(local, {first, second});

    const auto& mine = panel.brelvoCard();
    // The stored name is unescaped for display, and the label's plain text format keeps the < from
    // being read as markup.
    EXPECT_EQ(mine.name->text(), QStringLiteral("A<nn"));
    EXPECT_EQ(mine.name->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown(mine.email), QStringLiteral("ann@example.org"));
    // Only the business number gets a row; the business fax leaves the home row hidden.
    EXPECT_EQ(shown(mine.business), QStringLiteral("111"));
    EXPECT_TRUE(mine.businessCaption->isVisibleTo(mine.panel));
    EXPECT_FALSE(mine.homeCaption->isVisibleTo(mine.panel)) << "the fax number has no row";
    // The local contact has no addresses, so its address row is hidden.
    EXPECT_EQ(shown(mine.address), QString());

    const auto& theirs = panel.outlookCard();
    // The first candidate is selected as soon as the panel is drawn.
    EXPECT_EQ(panel.selectedContact(), first);
    EXPECT_EQ(panel.outlookList()->count(), 2);
    EXPECT_EQ(theirs.name->text(), QStringLiteral("Ann (work)"));
    EXPECT_TRUE(shown(theirs.address).contains(QStringLiteral("First City")));

    // Changing the row refills the candidate card from the newly selected person.
    panel.outlookList()->setCurrentRow(1);
    EXPECT_EQ(theirs.name->text(), QStringLiteral("Ann (home)"));
    EXPECT_TRUE(shown(theirs.address).contains(QStringLiteral("Second City"))) << "the last mailing address wins";
    // With two mobile numbers the card shows the later one, 444.
    EXPECT_EQ(shown(theirs.mobile), QStringLiteral("444"));

    panel.outlookList()->clearSelection();
    // With no row selected there is no selected person.
    EXPECT_EQ(panel.getSelectedPerson(), nullptr);
}

TEST_F(ContactSyncConflictDialogTest, ViewButtonsAndDoubleClickOpenAReadOnlyEditor) {
    auto local = contact(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    auto candidate = contact(QStringLiteral("Ann (work)"), QStringLiteral("ann@example.org"));
    build(local, {candidate});

    // Each case opens a contact in one way and names the person and window title the opened dialog
    // must show.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::shared_ptr<RvPerson> person;
        QString title;
    } cases[] = {
        {"local view", [&] { panel.brelvoCard().view->click(); }, local, "Brelvo contact"},
        {"outlook view", [&] { panel.outlookCard().view->click(); }, candidate, "Outlook contact"},
        {"double click",
         [&] { emit panel.outlookList()->itemDoubleClicked(panel.outlookList()->item(0)); }, candidate, "New Contact"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        ContactDialog* opened = panel.lastOpenedDialog();
        ASSERT_NE(opened, nullptr);
        // Every dialog is parented to the host given through setParentDialog.
        EXPECT_EQ(opened->parentWidget(), &host);
        EXPECT_EQ(opened->getSelectedBuddy(), c.person);
        EXPECT_EQ(opened->windowTitle(), c.title);
        // Read-only dialogs hide Delete and disable their fields, and Cancel must dispose the
        // dialog.
        EXPECT_TRUE(opened->isReadOnly());
        EXPECT_FALSE(opened->deleteButton()->isVisibleTo(opened));
        EXPECT_FALSE(opened->contactView()->nicknameField()->isEnabled());
        opened->cancelButton()->click();
        EXPECT_TRUE(opened->isDisposed());
        // The test deletes each dialog before the next case opens another.
        delete opened;
    }
}

TEST_F(ContactSyncConflictDialogTest, OwnButtonsCarryTheExportCommands) {
    build(contact(QStringLiteral("Ann"), QStringLiteral("ann@example.org")),
          {contact(QStringLiteral("Ann"), QStringLiteral("ann@example.org"))});
    QStringList heard;
    // Collects each command string in the order it arrives.
    FunctionActionListener listener([&heard](const ActionEvent& e) { heard << e.actionCommand; });
    panel.AddActionListeners(&listener);
    panel.exportNewButton()->click();
    panel.exportButton()->click();
    panel.cancelButton()->click();
    // Each button sends its own command, in click order. Cancel carries no tooltip.
    EXPECT_EQ(heard, QStringList({"EXPORT_NEW", "EXPORT", "CANCEL"}));
    EXPECT_TRUE(panel.cancelButton()->toolTip().isEmpty());
    EXPECT_EQ(panel.exportButton()->toolTip(), QStringLiteral("Export this Brelvo contact to the selected Outlook contact"));
}

} // namespace
} // namespace brelvo
