/*
 * Tests the contact editor ContactDialog together with its General and Details views and the
 * contact manager, over a store built for each test. The fixture creates the UIContactMgr
 * singleton so it hears the event bus. It records every bus event, collects opened URLs in a list,
 * and answers each question box from a queue of button indices. The tests act through buttons, key
 * presses and actionPerformed commands, then check the dialog's state, the order of bus events,
 * and what PersonDAO reads back from the store. TearDown resets the singletons and overrides, so
 * no manager, listener or endpoint carries over into the next test.
 */
#include "ui/core/dialogs/contact/ContactDialog.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BHelper.h"
#include "core/business/BPerson.h"
#include "core/dao/PersonDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/Endpoints.h"
#include "support/BusRecorder.h"
#include "support/StoreFixture.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/dialogs/contact/ContactAddressDetailsPanel.h"
#include "ui/core/dialogs/contact/ContactDetailsView.h"
#include "ui/core/dialogs/contact/ContactModel.h"
#include "ui/core/dialogs/contact/ContactView.h"
#include "ui/core/utilities/UrlOpener.h"
#include "ui/core/utilities/component/OptionPaneAnswerer.h"
#include "ui/core/utilities/component/RvAutoCompleteTextField.h"
#include "ui/core/utilities/component/RvTagLabel.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The contact editor over a fresh store, with the contact manager listening on the bus
// and every question box answered from a queue (OK / Yes when the queue is empty).
class ContactDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called only to create the manager, whose handling of SAVE_BUDDY and the other bus events
        // the store checks depend on.
        UIContactMgr::getInstance();
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        // Opened URLs are appended to opened and do not reach the platform, so map tests can
        // compare the exact URL.
        UrlOpener::setSinkForTesting([this](const QString& url) { opened << url; });
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        UIContactMgr::resetForTesting();
        UrlOpener::resetForTesting();
        Endpoints::resetForTesting();
    }

    // Reads straight from the store through the named bean, bypassing the dialog, to show what was
    // actually persisted.
    std::shared_ptr<PersonDAO> dao() { return store.context().getBean<PersonDAO>("personDAOTarget"); }

    // Persists a contact whose company is "Old Co" and asserts that it received a nonzero key.
    // Later tests compare against that company to tell whether an edit reached the store.
    std::shared_ptr<RvPerson> stored(const QString& name, const QString& email, AppearInBuddyList state) {
        auto p = std::make_shared<RvPerson>(name, email);
        p->setShowInBuddyList(state);
        p->setCompany(QStringLiteral("Old Co"));
        BPerson::getInstance().save(*p, false);
        EXPECT_NE(p->getPrimaryKey(), 0);
        return p;
    }

    // Focuses the field, selects its text and types key by key, so the field's key-driven change
    // handling runs, which setText does not trigger.
    static void type(RvTextField* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    test::StoreFixture store;
    test::BusRecorder bus;
    QStringList opened;
    QList<int> answers;
    // Besides answering, boxes counts each question and keeps it, so tests read boxes.count() and
    // the title and message of boxes.last().
    ScopedOptionPaneAnswerer boxes{[this](const OptionBoxRequest&) {
        return OptionBoxAnswer::button(answers.isEmpty() ? 0 : answers.takeFirst());
    }};
};

// A dialog for a new contact is titled "New Contact" and has no Delete button. For an existing
// contact the primary e-mail is read-only. A read-only dialog also hides Delete and disables the
// inputs. In all three cases Save starts disabled.
TEST_F(ContactDialogTest, OpeningNewExistingAndReadOnly) {
    struct Case {
        const char* what;
        bool existing, readOnly, isNew;
        QString title;
        bool deleteVisible, emailEditable, inputsEnabled;
    } cases[] = {
        {"new without a contact", false, false, true, "New Contact", false, true, true},
        {"existing contact", true, false, false, "Edit Contact", true, false, true},
        {"read-only", true, true, false, "Edit Contact", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto person = c.existing ? stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS) : nullptr;
        ContactDialog dialog(nullptr, person, c.readOnly, c.isNew);
        EXPECT_EQ(dialog.windowTitle(), c.title);
        EXPECT_EQ(dialog.size(), QSize(670, 574));
        EXPECT_FALSE(dialog.saveButton()->isEnabled());
        EXPECT_EQ(dialog.deleteButton()->isVisibleTo(&dialog), c.deleteVisible);
        EXPECT_EQ(!dialog.contactView()->emailField(1)->isReadOnly(), c.emailEditable);
        EXPECT_EQ(dialog.contactView()->nicknameField()->isEnabled(), c.inputsEnabled);
        EXPECT_EQ(dialog.detailsView()->companyField()->isEnabled(), c.inputsEnabled);
        // Even with no contact passed in, the dialog supplies a selected buddy, so this is never
        // null here.
        ASSERT_NE(dialog.getSelectedBuddy(), nullptr);
        if (person) {
            EXPECT_EQ(dialog.getSelectedBuddy(), person);
        }
        EXPECT_EQ(dialog.tabPane()->tabText(0), QStringLiteral("General"));
        EXPECT_EQ(dialog.tabPane()->tabText(1), QStringLiteral("Details"));
    }
}

TEST_F(ContactDialogTest, SavingANewContactPostsSaveBuddyAndTheManagerStoresIt) {
    ContactDialog dialog(nullptr, nullptr, false, true);
    dialog.show();
    ContactView* view = dialog.contactView();
    // The blanks around "Ann" are trimmed before storing, so the store reads back plain "Ann".
    type(view->firstNameField(), QStringLiteral("  Ann "));
    EXPECT_TRUE(dialog.saveButton()->isEnabled()) << "typing into a text field enables Save";
    type(view->emailField(1), QStringLiteral("ann@example.org"));
    type(view->phoneField(1), QStringLiteral("555 1234"));
    // These fields are stored escaped: "<" and ">" become "&lt;" and "&gt;", while "&" is kept as
    // it is.
    view->addressPanel()->cityField()->setText(QStringLiteral("Spring<field"));
    dialog.detailsView()->companyField()->setText(QStringLiteral("Acme & <Sons>"));

    dialog.saveButton()->click();
    EXPECT_TRUE(dialog.isDisposed());
    EXPECT_FALSE(dialog.isVisible());
    // A save is wrapped in wait and default cursor events, with SAVE_BUDDY posted before the
    // calendar refresh.
    EXPECT_EQ(bus.types(), (std::vector<UIEventType>{UIEventType::CURSOR_WAIT, UIEventType::SAVE_BUDDY,
                                                    UIEventType::REFRESH_CALENDAR_VIEW, UIEventType::CURSOR_DEFAULT}));

    const auto back = dao()->loadOnEmail(QStringLiteral("ann@example.org"));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->getPrimaryKey(), 0);
    EXPECT_EQ(back->getFirstName(), QStringLiteral("Ann"));
    EXPECT_EQ(back->getCompany(), QStringLiteral("Acme & &lt;Sons&gt;"));
    ASSERT_EQ(back->getEmails().size(), 1);
    // Whatever field it came from, the single e-mail is stored as OTHER and primary. The phone in
    // field 1 becomes MOBILE and the address becomes BUSINESS.
    EXPECT_EQ(back->getEmails()[0].getEmailType(), EmailType::OTHER);
    EXPECT_TRUE(back->getEmails()[0].isPrimary());
    ASSERT_EQ(back->getPhoneNumbers().size(), 1);
    EXPECT_EQ(back->getPhoneNumbers()[0].getPhoneNumberType(), PhoneNumberType::MOBILE);
    ASSERT_EQ(back->getAddresses().size(), 1);
    EXPECT_EQ(back->getAddresses()[0].getAddressType(), AddressType::BUSINESS);
    EXPECT_EQ(back->getAddresses()[0].getCity(), QStringLiteral("Spring&lt;field"));
}

TEST_F(ContactDialogTest, SaveWithoutAChangeClosesAndStoresNothing) {
    auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
    ContactDialog dialog(nullptr, person, false, false);
    // Sends the "save" command directly. With nothing edited, the dialog closes with no question
    // and posts no SAVE_BUDDY.
    dialog.actionPerformed(ActionEvent{nullptr, ActionEvent::ACTION_PERFORMED, QStringLiteral("save")});
    EXPECT_TRUE(dialog.isDisposed());
    EXPECT_FALSE(bus.heard(UIEventType::SAVE_BUDDY));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(ContactDialogTest, InvalidEmailsKeepTheDialogOpenWithOneBox) {
    // An empty or bad primary e-mail gives the title "Required fields". Bad other fields alone
    // give "Invalid fields". The message has one newline-ended line per bad field, and focus goes
    // to the first bad field, numbered from 1.
    struct Case {
        const char* what;
        QString primary, second, third;
        QString title, message;
        int focused; // 1..3
    } cases[] = {
        {"empty primary", "", "", "", "Required fields", "The entered primary e-mail is invalid.\n", 1},
        {"bad third only", "ann@example.org", "", "not-an-address", "Invalid fields",
         "The entered other e-mail is invalid.\n", 3},
        {"bad primary and second", "ann", "bob@", "", "Required fields",
         "The entered primary e-mail is invalid.\nThe entered other e-mail is invalid.\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bus.clear();
        ContactDialog dialog(nullptr, nullptr, false, true);
        dialog.show();
        // The dialog must be the active window for QApplication::focusWidget to report the field
        // that gets focus.
        QApplication::setActiveWindow(&dialog);
        ContactView* view = dialog.contactView();
        view->nicknameField()->setText(QStringLiteral("Someone"));
        view->emailField(1)->setText(c.primary);
        view->emailField(2)->setText(c.second);
        view->emailField(3)->setText(c.third);
        const int before = boxes.count();
        // Save is enabled directly, because these fields are filled with setText and the test does
        // not count on that enabling Save.
        dialog.saveButton()->setEnabled(true);
        dialog.saveButton()->click();
        ASSERT_EQ(boxes.count(), before + 1);
        EXPECT_EQ(boxes.last().title, c.title);
        EXPECT_EQ(boxes.last().message, c.message);
        EXPECT_FALSE(dialog.isDisposed());
        EXPECT_FALSE(bus.heard(UIEventType::SAVE_BUDDY));
        EXPECT_EQ(QApplication::focusWidget(), view->emailField(c.focused));
    }
    // No case stores anything, since each one stops at its question box.
    EXPECT_TRUE(dao()->loadAll().isEmpty());
}

TEST_F(ContactDialogTest, APrimaryAddressOfAListedContactOffersToLoadIt) {
    // Stored with AUTO, so this contact is listed and its address triggers the "Existing contact"
    // question.
    auto existing = stored("Ann", "ann@example.org", AppearInBuddyList::AUTO);
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer == 0 ? "yes loads it" : "no empties the field");
        bus.clear();
        answers = {answer};
        ContactDialog dialog(nullptr, nullptr, false, true);
        dialog.contactView()->nicknameField()->setText(QStringLiteral("New"));
        dialog.contactView()->emailField(1)->setText(QStringLiteral("ann@example.org"));
        dialog.saveButton()->click();
        EXPECT_EQ(boxes.last().title, QStringLiteral("Existing contact"));
        EXPECT_FALSE(dialog.isDisposed());
        EXPECT_FALSE(bus.heard(UIEventType::SAVE_BUDDY));
        // Answer 0 loads the stored contact into the dialog, with its key, "Old Co", Delete shown
        // and the new-contact flag cleared. Answer 1 only empties the primary e-mail. Neither
        // answer saves, so the store still holds one contact.
        if (answer == 0) {
            EXPECT_EQ(dialog.getSelectedBuddy()->getPrimaryKey(), existing->getPrimaryKey());
            EXPECT_EQ(dialog.detailsView()->companyField()->text(), QStringLiteral("Old Co"));
            EXPECT_TRUE(dialog.deleteButton()->isVisibleTo(&dialog));
            EXPECT_FALSE(dialog.isNewBuddy());
        } else {
            EXPECT_TRUE(dialog.contactView()->emailField(1)->text().isEmpty());
        }
    }
    EXPECT_EQ(dao()->loadAll().size(), 1);
}

// A contact marked DELETED with the same address is reused with no question: it keeps its key and
// takes the new name.
TEST_F(ContactDialogTest, ADeletedContactWithTheAddressIsReplacedWithoutAQuestion) {
    auto gone = stored("Old", "ann@example.org", AppearInBuddyList::DELETED);
    ContactDialog dialog(nullptr, nullptr, false, true);
    dialog.contactView()->nicknameField()->setText(QStringLiteral("Ann again"));
    dialog.contactView()->emailField(1)->setText(QStringLiteral("ann@example.org"));
    dialog.saveButton()->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(bus.heard(UIEventType::SAVE_BUDDY));
    const auto all = dao()->loadAll();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0]->getPrimaryKey(), gone->getPrimaryKey());
    EXPECT_EQ(all[0]->getName(), QStringLiteral("Ann again"));
}

TEST_F(ContactDialogTest, CancelAfterEditsAsksAndFollowsTheAnswer) {
    struct Case {
        const char* what;
        int answer;
        bool disposed, storedNew;
        QString companyAfter;
    } cases[] = {
        {"no puts the old values back", 1, true, false, "Old Co"},
        {"cancel keeps editing", 2, false, false, "New Co"},
        {"yes saves", 0, true, true, "New Co"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
        person->setNotes(QStringLiteral("old notes"));
        answers = {c.answer};
        ContactDialog dialog(nullptr, person, false, false);
        dialog.detailsView()->companyField()->setText(QStringLiteral("New Co"));
        dialog.detailsView()->notesArea()->setPlainText(QStringLiteral("new notes"));
        dialog.cancelButton()->click();
        EXPECT_EQ(boxes.last().title, QStringLiteral("Save Contact"));
        EXPECT_EQ(dialog.isDisposed(), c.disposed);
        EXPECT_EQ(person->getCompany(), c.companyAfter);
        const auto back = dao()->loadOnEmail(QStringLiteral("ann@example.org"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getCompany(), c.storedNew ? QStringLiteral("New Co") : QStringLiteral("Old Co"));
        // Removes the stored contact, so the next case's stored() can insert the same address
        // again.
        dao()->remove(*back);
    }
}

TEST_F(ContactDialogTest, ClosingTheWindowRunsTheSameQuestion) {
    auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
    // Answer 2 cancels the close, so the window stays open after exactly one question.
    answers = {2};
    ContactDialog dialog(nullptr, person, false, false);
    dialog.show();
    dialog.detailsView()->officeField()->setText(QStringLiteral("B12"));
    dialog.close();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ContactDialogTest, DeleteStoresADeletionRecordUnderTheOldKey) {
    auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
    // Answer 1 keeps the dialog open. Answer 0 disposes it and stores a deletion record under the
    // original key: marked DELETED, company emptied, and with no DELETE_BUDDY posted on the bus.
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        answers = {answer};
        ContactDialog dialog(nullptr, person, false, false);
        dialog.deleteButton()->click();
        EXPECT_EQ(boxes.last().title, QStringLiteral("Delete Contact"));
        EXPECT_EQ(dialog.isDisposed(), answer == 0);
    }
    const auto back = dao()->loadOnEmail(QStringLiteral("ann@example.org"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPrimaryKey(), person->getPrimaryKey());
    EXPECT_EQ(back->getShowInBuddyList(), AppearInBuddyList::DELETED);
    EXPECT_EQ(back->getCompany(), QString(""));
    EXPECT_FALSE(bus.heard(UIEventType::DELETE_BUDDY));
}

TEST_F(ContactDialogTest, MapSearchAddressEncodesTheTypedText) {
    Endpoints::setForTesting(QStringLiteral("map.search"), QStringLiteral("http://maps.example"));
    struct Case {
        QString typed, want;
    } cases[] = {
        {"1 Main St\nSpringfield", "http://maps.example/?q=loc%3A+1+Main+St+Springfield"},
        {"ann@example.org", "http://maps.example/?q=loc%3A+ann%2Cexample.org"},
        {"a&b=c#d?e", "http://maps.example/?q=loc%3A+a%26b%3Dc%23d%3Fe"},
        {"see http://x.org/a b", "http://maps.example/?q=loc%3A+http%3A%2F%2Fx.org%2Fa"},
        {"at www.x.org\tnow", "http://maps.example/?q=loc%3A+www.x.org"},
        {"Zürich", "http://maps.example/?q=loc%3A+Z%C3%BCrich"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(ContactDialog::mapSearchUrl(c.typed), c.want);
        EXPECT_TRUE(UrlOpener::isOpenable(ContactDialog::mapSearchUrl(c.typed)));
    }
}

TEST_F(ContactDialogTest, MapCommandOpensTheSearchForTheShownAddress) {
    Endpoints::setForTesting(QStringLiteral("map.search"), QStringLiteral("http://maps.example"));
    ContactDialog dialog(nullptr, nullptr, false, true);
    ContactAddressDetailsPanel* panel = dialog.contactView()->addressPanel();
    // The map button is enabled by hand so its click reaches the dialog even before an address is
    // typed.
    panel->mapButton()->setEnabled(true);
    panel->mapButton()->click();
    EXPECT_TRUE(opened.isEmpty()) << "an empty address opens nothing";
    panel->streetArea()->setPlainText(QStringLiteral("1 Main St\nSuite 4"));
    panel->cityField()->setText(QStringLiteral("Oslo"));
    panel->mapButton()->click();
    // The street's line break becomes "+", and the three trailing "+" come from the blank address
    // parts after the city.
    EXPECT_EQ(opened, QStringList{"http://maps.example/?q=loc%3A+1+Main+St+Suite+4+Oslo+++"});
}

// Each address kind keeps its own fields. Switching to HOME shows empty fields, switching back
// restores "Work City", and both addresses end up on the contact, with the mailing flag only on
// HOME.
TEST_F(ContactDialogTest, SwitchingTheAddressKindKeepsEachAddress) {
    auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
    ContactDialog dialog(nullptr, person, false, false);
    ContactView* view = dialog.contactView();
    ContactAddressDetailsPanel* panel = view->addressPanel();
    panel->cityField()->setText(QStringLiteral("Work City"));
    panel->menuAddress(AddressType::HOME)->trigger();
    EXPECT_EQ(view->getEditingAddressType(), AddressType::HOME);
    EXPECT_EQ(panel->getAddressSplitBtn()->text(), QStringLiteral("Home"));
    EXPECT_TRUE(panel->cityField()->text().isEmpty());
    panel->cityField()->setText(QStringLiteral("Home Town"));
    panel->mailingAddressCheck()->setChecked(true);
    panel->menuAddress(AddressType::BUSINESS)->trigger();
    EXPECT_EQ(panel->cityField()->text(), QStringLiteral("Work City"));
    EXPECT_FALSE(panel->mailingAddressCheck()->isChecked());

    const QList<Address>& addresses = person->getAddresses();
    ASSERT_EQ(addresses.size(), 2);
    for (const Address& a : addresses) {
        SCOPED_TRACE(a.getCity().toStdString());
        EXPECT_EQ(a.isMailingAddress(), a.getAddressType() == AddressType::HOME);
        EXPECT_EQ(a.getAddressTypeName(), getName(a.getAddressType()));
    }
}

TEST_F(ContactDialogTest, TagsAddedThroughTheFieldReachTheStripAndTheStore) {
    auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
    ContactDialog dialog(nullptr, person, false, false);
    ContactView* view = dialog.contactView();
    // The tag field starts with the placeholder "<Type Tag>" and the add button disabled. Adding
    // while the placeholder is shown adds no tag.
    EXPECT_EQ(view->tagField()->text(), QStringLiteral("<Type Tag>"));
    EXPECT_FALSE(view->tagAddButton()->isEnabled());
    dialog.actionPerformed(ActionEvent{nullptr, ActionEvent::ACTION_PERFORMED, QStringLiteral("tag_add")});
    EXPECT_TRUE(person->getTags().isEmpty()) << "the placeholder is no tag";

    view->tagField()->setText(QStringLiteral("friends"));
    view->tagAddButton()->setEnabled(true);
    view->tagAddButton()->click();
    ASSERT_EQ(person->getTags().size(), 1);
    EXPECT_EQ(view->tagStrip()->getTagList().size(), 1);
    // After an add, the tag is on both the contact and the strip, the field shows the placeholder
    // again, and Save is enabled, so saving stores the tag.
    EXPECT_EQ(view->tagField()->text(), QStringLiteral("<Type Tag>"));
    EXPECT_TRUE(dialog.saveButton()->isEnabled());

    dialog.saveButton()->click();
    const auto back = dao()->loadOnEmail(QStringLiteral("ann@example.org"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getTags().size(), 1);
    EXPECT_EQ(back->getTags()[0].getName(), QStringLiteral("friends"));
}

TEST_F(ContactDialogTest, PicturesAreFittedIntoThreeHundredPixels) {
    // The longer side is fitted to 300 pixels with the aspect kept and rounded to nearest, and
    // smaller images are not enlarged. For example, 301x200 gives 199.3 → 199 and 1000x3 gives 0.9
    // → 1.
    struct Case {
        QSize in, want;
    } cases[] = {
        {{600, 200}, {300, 100}}, {{200, 600}, {100, 300}}, {{300, 300}, {300, 300}},
        {{50, 40}, {50, 40}},     {{1000, 3}, {300, 1}},    {{301, 200}, {300, 199}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.in.width()).arg(c.in.height()).toStdString());
        QImage image(c.in, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_EQ(ContactDialog::scalePicture(image).size(), c.want);
    }
}

TEST_F(ContactDialogTest, AChosenPictureBecomesTheContactsImage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("face.png"));
    QImage image(500, 50, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));

    auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
    ContactDialog dialog(nullptr, person, false, false);
    // Replaces the file picker with a function that always returns the saved file's path.
    dialog.setImageChooser([&path](QWidget*) { return path; });
    dialog.contactView()->pictureButton()->click();
    // Waits with QTRY_VERIFY because the chosen image reaches the contact only once the event loop
    // has run.
    QTRY_VERIFY(!person->getImage().isEmpty());
    QImage kept;
    ASSERT_TRUE(kept.loadFromData(person->getImage()));
    // The 500x50 file is stored fitted to 300x30, while the button shows it at 123x12. The model
    // counts the picture as a change.
    EXPECT_EQ(kept.size(), QSize(300, 30));
    EXPECT_EQ(dialog.contactView()->shownPictureSize(), QSize(123, 12));
    EXPECT_TRUE(dialog.model()->hasPersonChanged());

    dialog.actionPerformed(ActionEvent{nullptr, ActionEvent::ACTION_PERFORMED, QStringLiteral("remove_picture")});
    EXPECT_TRUE(person->getImage().isEmpty());
}

TEST_F(ContactDialogTest, TheGeneralPageMapsEmailsAndPhonesOntoTheContact) {
    auto person = std::make_shared<RvPerson>();
    Email home;
    home.setEmail(QStringLiteral("ann@home.org"));
    home.setEmailType(EmailType::HOME);
    home.setPrimary(true);
    person->setEmails({home});
    person->setPhoneNumbers({PhoneNumber(PhoneNumberType::PAGER, QStringLiteral("999")),
                             PhoneNumber(PhoneNumberType::HOME, QStringLiteral("111"))});
    // The view is built over a bare model, without a dialog, to test its mapping between fields
    // and the contact directly.
    ContactModel model(person);
    ContactView view(&model, nullptr);
    EXPECT_EQ(view.emailField(1)->text(), QStringLiteral("ann@home.org"));
    // The HOME phone is shown in field 2. The PAGER number has no field, so saving drops it.
    EXPECT_EQ(view.phoneField(2)->text(), QStringLiteral("111"));
    view.phoneField(4)->setText(QStringLiteral("   "));
    // Field 4 now holds blanks: getPhoneNumbers still counts it, but saveTextToModel skips it,
    // leaving only the HOME number.
    EXPECT_EQ(view.getPhoneNumbers().size(), 2) << "a blank field still counts for getPhoneNumbers";

    view.saveTextToModel();
    ASSERT_EQ(person->getEmails().size(), 1);
    EXPECT_EQ(person->getEmails()[0].getEmail(), QStringLiteral("ann@home.org"));
    // The HOME e-mail is written back as OTHER and stays primary.
    EXPECT_EQ(person->getEmails()[0].getEmailType(), EmailType::OTHER);
    EXPECT_TRUE(person->getEmails()[0].isPrimary());
    ASSERT_EQ(person->getPhoneNumbers().size(), 1) << "the pager number is dropped, the blank fax skipped";
    EXPECT_EQ(person->getPhoneNumbers()[0].getPhoneNumberType(), PhoneNumberType::HOME);

    view.emailField(1)->clear();
    view.saveTextToModel();
    // When every e-mail field is empty, saving leaves the contact's e-mails untouched.
    EXPECT_EQ(person->getEmails().size(), 1) << "all e-mail fields empty: the e-mails stay";
}

TEST_F(ContactDialogTest, PicturesOnTheButtonFollowTheButtonsSize) {
    struct Case {
        QSize in, want;
    } cases[] = {{{500, 50}, {123, 12}}, {{50, 50}, {50, 50}}, {{200, 300}, {123, 123}}, {{50, 400}, {15, 123}}};
    ContactModel model;
    ContactView view(&model, nullptr);
    for (const Case& c : cases) {
        QImage image(c.in, QImage::Format_RGB32);
        image.fill(Qt::green);
        view.setPictureBtnImageIcon(image);
        EXPECT_EQ(view.shownPictureSize(), c.want);
    }
}

} // namespace
} // namespace brelvo

namespace brelvo {
namespace {

TEST_F(ContactDialogTest, TheManagerDeletesAndStoresTagsOnlyForTheContactEditor) {
    auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
    ContactDialog dialog(nullptr, person, false, false);
    dialog.contactView()->tagField()->setText(QStringLiteral("family"));
    dialog.actionPerformed(ActionEvent{nullptr, ActionEvent::ACTION_PERFORMED, QStringLiteral("tag_add")});
    // The "tag_add" command leaves the tag in getNewTag, which the manager reads when
    // ADD_BUDDY_TAG arrives.
    ASSERT_TRUE(dialog.getNewTag().has_value());

    // Another poster's notifications are not the editor's business.
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("someone")), UIEventType::DELETE_BUDDY);
    EXPECT_EQ(dao()->loadAll().size(), 1);

    BrelvoEventHandler::getInstance().fireEvent(std::any(&dialog), UIEventType::ADD_BUDDY_TAG);
    const QList<Tag> tags = BHelper::getInstance().loadTags();
    EXPECT_TRUE(std::any_of(tags.begin(), tags.end(), [](const Tag& t) { return t.getName() == QStringLiteral("family"); }));

    // A DELETE_BUDDY event from the dialog removes the contact from the store entirely, unlike the
    // Delete button, which keeps a DELETED record.
    BrelvoEventHandler::getInstance().fireEvent(std::any(&dialog), UIEventType::DELETE_BUDDY);
    EXPECT_TRUE(dao()->loadAll().isEmpty());
}

} // namespace
} // namespace brelvo

namespace brelvo {
namespace {

TEST_F(ContactDialogTest, TheTagFieldFollowsTheKeysAndAPickedSuggestionAddsATag) {
    auto person = stored("Ann", "ann@example.org", AppearInBuddyList::ALWAYS);
    ContactDialog dialog(nullptr, person, false, false);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ContactView* view = dialog.contactView();
    RvAutoCompleteTextField* field = view->tagField();
    field->setFocus();
    field->clear();

    struct Step {
        const char* what;
        std::function<void()> act;
        QString text;
        bool addEnabled;
    } steps[] = {
        {"a letter enables the add button", [&] { QTest::keyClick(field, Qt::Key_W); }, "w", true},
        {"deleting it disables the button", [&] { QTest::keyClick(field, Qt::Key_Backspace); }, "", false},
        {"Enter brings the placeholder back",
         [&] {
             QTest::keyClicks(field, QStringLiteral("work"));
             QTest::keyClick(field, Qt::Key_Return);
         },
         "<Type Tag>", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(field->text(), step.text);
        EXPECT_EQ(view->tagAddButton()->isEnabled(), step.addEnabled);
    }
    EXPECT_EQ(field->selectedText(), QStringLiteral("<Type Tag>"));
    // The field confirms the typed text on Enter, which adds it as a tag.
    ASSERT_EQ(person->getTags().size(), 1);
    EXPECT_EQ(person->getTags()[0].getName(), QStringLiteral("work"));

    field->setText(QStringLiteral("colleagues"));
    // Stands in for picking a suggestion: it adds the field's text as a tag, updates the strip and
    // enables Save. Picking the same name again adds nothing.
    dialog.valueSelected(field);
    ASSERT_EQ(person->getTags().size(), 2);
    EXPECT_EQ(person->getTags()[1].getName(), QStringLiteral("colleagues"));
    EXPECT_EQ(view->tagStrip()->getTagList().size(), 2);
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    dialog.valueSelected(field);
    EXPECT_EQ(person->getTags().size(), 2) << "the same name is not added twice";

    // Removing the chip from the strip takes the tag off the contact.
    RvTagLabel::TagPanel* chip = view->tagStrip()->shownPanels().value(0);
    ASSERT_NE(chip, nullptr);
    const QString removed = chip->getTag().getName();
    // Clicking a chip removes that chip's tag from the contact, leaving the other tag.
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_EQ(person->getTags().size(), 1);
    EXPECT_NE(person->getTags()[0].getName(), removed);
}

} // namespace
} // namespace brelvo
