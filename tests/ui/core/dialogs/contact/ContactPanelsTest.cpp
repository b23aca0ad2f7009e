/*
 * Checks the contact editing panels against an RvPerson held by a ContactModel. The name panel and
 * the details view load their fields from the person and write them back on saveTextToModel. The
 * address panel edits its own working copy of an Address and leaves the caller's copy untouched.
 * The tests cover markup escaping in both directions, trimming, the one-line address format,
 * character limits, which controls stay enabled when fields are disabled, and the command strings
 * sent to registered action listeners.
 */
#include "ui/core/dialogs/contact/ContactAddressDetailsPanel.h"
#include "ui/core/dialogs/contact/ContactDetailsView.h"
#include "ui/core/dialogs/contact/ContactModel.h"
#include "ui/core/dialogs/contact/ContactNameDetailsPanel.h"

#include "support/RecordingActionListener.h"
#include "support/StoreFixture.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class ContactPanelsTest : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so every test starts from a fresh store.
    test::StoreFixture store;
};

TEST_F(ContactPanelsTest, NamePanelLoadsTheNameAndWritesItBack) {
    auto contact = std::make_shared<RvPerson>();
    contact->setTitle(QStringLiteral("Dr."));
    contact->setSuffix(QStringLiteral("Esq."));
    contact->setFirstName(QStringLiteral("Ann"));
    ContactModel model(contact);
    ContactNameDetailsPanel panel(&model);

    // Index 0 shows that the stored title matched the first entry of the title list rather than
    // staying as free text; that list holds six titles and the suffix list five.
    EXPECT_EQ(panel.titleCombo()->currentIndex(), 0);
    EXPECT_EQ(panel.titleCombo()->currentText(), QStringLiteral("Dr."));
    EXPECT_EQ(panel.suffixCombo()->currentText(), QStringLiteral("Esq.")) << "a suffix not in the list is kept";
    EXPECT_EQ(panel.firstNameField()->text(), QStringLiteral("Ann"));
    EXPECT_EQ(panel.titleCombo()->count(), 6);
    EXPECT_EQ(panel.suffixCombo()->count(), 5);

    // Edits reach only the widgets; nothing is written to the person until saveTextToModel runs.
    panel.titleCombo()->setEditText(QStringLiteral("Prof."));
    QTest::keyClicks(panel.middleNameField(), QStringLiteral(" <Q> "));
    QTest::keyClicks(panel.lastNameField(), QStringLiteral("  Lee "));
    panel.saveTextToModel();
    EXPECT_EQ(contact->getTitle(), QStringLiteral("Prof."));
    EXPECT_EQ(contact->getSuffix(), QStringLiteral("Esq."));
    // The middle name keeps its surrounding spaces and has its angle brackets escaped as entities,
    // while the last name is trimmed, so the two fields are saved by different rules.
    EXPECT_EQ(contact->getMiddleName(), QStringLiteral(" &lt;Q&gt; "));
    EXPECT_EQ(contact->getLastName(), QStringLiteral("Lee"));
    EXPECT_TRUE(model.hasChanged());
}

TEST_F(ContactPanelsTest, NamePanelWithoutATitleLeavesTheStoredOneAndCancelStaysUsable) {
    auto contact = std::make_shared<RvPerson>();
    // Null strings, so the title combo starts with empty text.
    contact->setTitle(QString());
    contact->setSuffix(QString());
    ContactModel model(contact);
    ContactNameDetailsPanel panel(&model);
    EXPECT_EQ(panel.titleCombo()->currentText(), QString());
    // Set after the panel loaded: saving an empty title must not overwrite it, and the null suffix
    // must stay null rather than become an empty string.
    contact->setTitle(QStringLiteral("Ms."));
    panel.saveTextToModel();
    EXPECT_EQ(contact->getTitle(), QStringLiteral("Ms."));
    EXPECT_TRUE(contact->getSuffix().isNull());

    test::RecordingActionListener recorder;
    panel.addActionListeners(&recorder);
    // Disabling locks the inputs and Save but leaves Cancel enabled, and its click must send
    // exactly one cancel_details command.
    panel.setFieldsEnabled(false);
    EXPECT_FALSE(panel.saveButton()->isEnabled());
    EXPECT_FALSE(panel.titleCombo()->isEnabled());
    EXPECT_TRUE(panel.cancelButton()->isEnabled());
    panel.cancelButton()->click();
    EXPECT_EQ(recorder.commands, QStringList{"cancel_details"});
}

TEST_F(ContactPanelsTest, AddressPanelEditsAWorkingCopyOnly) {
    Address original(AddressType::HOME);
    original.setCity(QStringLiteral("A&lt;B"));
    original.setMailingAddress(true);
    // The panel copies the address into a working copy; original must keep its escaped city
    // whatever the panel saves.
    ContactAddressDetailsPanel panel(original);
    EXPECT_EQ(panel.cityField()->text(), QStringLiteral("A<B")) << "the field shows the text as typed";
    EXPECT_TRUE(panel.isMailingAddressChkSelected());
    EXPECT_FALSE(panel.hasAddressChanged());

    // Saving unedited fields unescapes and re-escapes A&lt;B to the same text, so no change is
    // flagged.
    panel.saveTextToModel();
    EXPECT_FALSE(panel.hasAddressChanged()) << "an unchanged city round-trips through the field";

    panel.cityField()->setText(QStringLiteral("C<D"));
    panel.countryField()->setText(QStringLiteral("E<F"));
    panel.saveTextToModel();
    EXPECT_TRUE(panel.hasAddressChanged());
    EXPECT_EQ(panel.getAddress().getCity(), QStringLiteral("C&lt;D"));
    // Only the city is escaped on save: C<D becomes C&lt;D, while the country E<F is stored as
    // typed.
    EXPECT_EQ(panel.getAddress().getCountryRegion(), QStringLiteral("E<F"));
    EXPECT_EQ(original.getCity(), QStringLiteral("A&lt;B"));

    // clearAddress only empties the text fields; the mailing check and the already saved working
    // copy keep their values.
    panel.clearAddress();
    EXPECT_TRUE(panel.cityField()->text().isEmpty());
    EXPECT_TRUE(panel.isMailingAddressChkSelected());
    EXPECT_EQ(panel.getAddress().getCity(), QStringLiteral("C&lt;D"));

    panel.load(original);
    EXPECT_FALSE(panel.hasAddressChanged()) << "loading drops the unsaved working copy";
}

TEST_F(ContactPanelsTest, AddressAsOneLine) {
    struct Case {
        const char* what;
        QString street, city, state, zip, country;
        QString want;
    } cases[] = {
        {"all empty", "", "", "", "", "", "    "},
        {"street over lines", "1 Main St\nSuite 4", "Springfield", "IL", "62701", "USA",
         "1 Main St Suite 4 Springfield IL 62701 USA"},
        {"city only", "", "Oslo", "", "", "", " Oslo   "},
    };
    // One panel is reused, but each case overwrites all five fields, so no case inherits text from
    // the one before.
    ContactAddressDetailsPanel panel{Address()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.streetArea()->setPlainText(c.street);
        panel.cityField()->setText(c.city);
        panel.provinceField()->setText(c.state);
        panel.postCodeField()->setText(c.zip);
        panel.countryField()->setText(c.country);
        // Street, city, state, zip and country are joined with single spaces, and an empty field
        // keeps its separator. All empty gives four spaces; city only gives one space, Oslo, then
        // three spaces; a newline inside the street becomes a space.
        EXPECT_EQ(panel.getAddressAsText(), c.want);
    }
}

TEST_F(ContactPanelsTest, AddressPanelLimitsEnablingAndCommands) {
    ContactAddressDetailsPanel panel{Address()};
    EXPECT_EQ(panel.postCodeField()->getCharLimit(), 50);
    EXPECT_EQ(panel.cityField()->getCharLimit(), 1000);
    EXPECT_EQ(panel.provinceField()->getCharLimit(), 1000);
    EXPECT_EQ(panel.countryField()->getCharLimit(), 4096);
    EXPECT_EQ(panel.streetArea()->getCharLimit(), 4096);

    // Disabling the fields leaves the split and map buttons usable.
    panel.setFieldsEnabled(false);
    EXPECT_FALSE(panel.cityField()->isEnabled());
    EXPECT_FALSE(panel.mailingAddressCheck()->isEnabled());
    EXPECT_TRUE(panel.getAddressSplitBtn()->isEnabled());
    EXPECT_TRUE(panel.mapButton()->isEnabled());
    panel.setFieldsEnabled(true);

    test::RecordingActionListener recorder;
    panel.addActionListeners(&recorder);
    panel.menuAddress(AddressType::HOME)->trigger();
    panel.mailingAddressCheck()->click();
    panel.mapButton()->click();
    panel.getAddressSplitBtn()->click();
    // Commands arrive in the order the controls were used, and the split button reports
    // set_business_address.
    EXPECT_EQ(recorder.commands,
              QStringList({"set_home_address", "set_mailing_address", "map", "set_business_address"}));
    // Once removed, the listener hears nothing more, so the count stays at four.
    panel.removeActionListeners(&recorder);
    panel.mapButton()->click();
    EXPECT_EQ(recorder.commands.size(), 4);
}

TEST_F(ContactPanelsTest, DetailsViewShowsAndStoresTheTexts) {
    auto contact = std::make_shared<RvPerson>();
    // Stored escaped: the field shows it unescaped, and an unedited save writes the same escaped
    // text back.
    contact->setDepartment(QStringLiteral("R&lt;D&gt;"));
    contact->setNotes(QStringLiteral("line 1\nline 2"));
    ContactModel model(contact);
    ContactDetailsView view(&model);
    EXPECT_EQ(view.departmentField()->text(), QStringLiteral("R<D>"));
    EXPECT_EQ(view.notesArea()->toPlainText(), QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(view.managerField()->getCharLimit(), 4096);
    EXPECT_EQ(view.spouseField()->getCharLimit(), 32672);

    view.saveTextToModel();
    EXPECT_EQ(contact->getDepartment(), QStringLiteral("R&lt;D&gt;"));
    // An unedited save still marks the model as changed, but not the person.
    EXPECT_TRUE(model.hasChanged());
    EXPECT_FALSE(model.hasPersonChanged());

    view.companyField()->setText(QStringLiteral("Acme"));
    view.jobTitleField()->setText(QStringLiteral("Boss"));
    view.saveTextToModel();
    EXPECT_EQ(contact->getCompany(), QStringLiteral("Acme"));
    EXPECT_EQ(contact->getJobTitle(), QStringLiteral("Boss"));

    view.setFieldsEnabled(false);
    // Every component the view lists must be disabled; the object name labels any that is not.
    for (QWidget* w : view.getComponentList()) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

} // namespace
} // namespace brelvo
