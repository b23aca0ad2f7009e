/*
 * Drives the input helpers with real widget events and checks what they report to an owner.
 * InputChangeListener and InputEscapeKeyListener are each built around a RecordingOwner. Every
 * case clears the owner's events before it acts and reads them afterwards, so it sees only what
 * its own action caused. The change test first runs actions that must each give exactly one event,
 * then actions that must give none, then detaches the listener. The clipboard and file chooser
 * tests check static helpers, and the file chooser test resets the shared chooser before it ends.
 */
#include "core/business/BConfiguration.h"
#include "support/StoreFixture.h"
#include "ui/core/datepicker/DateChooser.h"
#include "ui/core/datepicker/TextFieldDateEditor.h"
#include "ui/core/datepicker/TimeChooser.h"
#include "ui/core/dialogs/FileChooserDialog.h"
#include "ui/core/utilities/FileChooserFactory.h"
#include "ui/core/utilities/InputChangeListener.h"
#include "ui/core/utilities/InputEscapeKeyListener.h"
#include "ui/core/utilities/SystemClipboard.h"
#include "ui/core/utilities/component/RvSortableTable.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The owner a dialog would be: it keeps what it was told.
struct RecordingOwner : PropertyChangeListener {
    // Keeps every event in the order it arrived. The tests clear the vector before each action and
    // count what follows.
    void propertyChange(const PropertyChangeEvent& e) override { events.push_back(e); }
    std::vector<PropertyChangeEvent> events;
};

// One of each kind of input a dialog holds.
struct Form {
    // Gives the combo, list and spinner room to change: two entries each and a range of 0 to 10.
    // This way setCurrentIndex(1), setCurrentRow(1) and stepUp() each move to a new value.
    Form() {
        combo.addItems({QStringLiteral("one"), QStringLiteral("two")});
        list.addItems({QStringLiteral("a"), QStringLiteral("b")});
        button.setText(QStringLiteral("Apply"));
        spin.setRange(0, 10);
    }
    // The trailing nullptr goes to the listener along with the real inputs. The escape test counts
    // such a null entry among the listener's components.
    QList<QWidget*> all() { return {&field, &area, &check, &combo, &button, &spin, &list, &date, &time, nullptr}; }

    RvTextField field;
    RvTextArea area;
    QCheckBox check;
    QComboBox combo;
    QPushButton button;
    QSpinBox spin;
    QListWidget list;
    DateChooser date;
    TimeChooser time;
};

class InputHelpersTest : public ::testing::Test {
protected:
    test::StoreFixture store;
};

TEST_F(InputHelpersTest, ChangeListenerTellsEachRealChangeOnce) {
    Form form;
    RecordingOwner owner;
    InputChangeListener listener(&owner, form.all());
    struct Case {
        const char* name;
        std::function<void()> act;
        QObject* source;  // null: the listener itself
        // The property name the event must carry. For the button it is the button's text, Apply.
        QString property;
    };
    // Each action makes one real change from the widget's starting state. The combo ends at index
    // 1, which the quiet table relies on for "the same entry again".
    const Case cases[] = {
        {"typing in a field", [&] { QTest::keyClicks(&form.field, QStringLiteral("x")); }, nullptr, "input"},
        {"typing in an area", [&] { QTest::keyClicks(&form.area, QStringLiteral("y")); }, nullptr, "input"},
        {"ticking a box", [&] { form.check.click(); }, &form.check, "itemStateChanged"},
        {"choosing another entry", [&] { form.combo.setCurrentIndex(1); }, &form.combo, "comboBoxChanged"},
        {"pressing a button", [&] { form.button.click(); }, &form.button, "Apply"},
        {"stepping a spinner", [&] { form.spin.stepUp(); }, &form.spin, "stateChanged"},
        {"selecting in a list", [&] { form.list.setCurrentRow(1); }, &form.list, "selection"},
        {"a typed date", [&] {
             // Setting the text and accepting it must together give exactly one event.
             form.date.getDateEditor()->setText(QStringLiteral("2011-8-9"));
             form.date.getDateEditor()->acceptTypedText();
         }, &form.date, "date"},
        {"a switched half-day", [&] { form.time.actionPerformed(QStringLiteral("SET_MINUTES")); }, &form.time, "minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.events.clear();
        c.act();
        // ASSERT ends the test at the first case with zero or several events, so front() below
        // never reads an empty vector.
        ASSERT_EQ(owner.events.size(), 1u);
        const PropertyChangeEvent& e = owner.events.front();
        // Typing is reported with the listener as source. Every other widget is its own source.
        EXPECT_EQ(e.source, c.source ? c.source : &listener);
        EXPECT_EQ(e.propertyName, c.property);
        // Each reported change carries 0 as old value and 1 as new value, whatever the widget now
        // holds.
        EXPECT_EQ(e.oldValue, QVariant(0));
        EXPECT_EQ(e.newValue, QVariant(1));
    }

    // What changes nothing tells nothing.
    const std::pair<const char*, std::function<void()>> quiet[] = {
        {"caret keys", [&] { QTest::keyClick(&form.field, Qt::Key_Left); QTest::keyClick(&form.area, Qt::Key_Home); }},
        {"the same entry again", [&] { form.combo.setCurrentIndex(1); }},
        {"a modifier alone", [&] { QTest::keyClick(&form.field, Qt::Key_Shift); }},
        {"leaving an unchanged date", [&] { form.date.getDateEditor()->acceptTypedText(); }},
    };
    // Runs after the first table, so the combo is already at index 1 and the date editor already
    // holds the accepted text.
    for (const auto& [name, act] : quiet) {
        SCOPED_TRACE(name);
        owner.events.clear();
        act();
        EXPECT_TRUE(owner.events.empty());
    }

    // After removeListeners, typing, ticking and moving the combo back to 0 must all go unheard.
    listener.removeListeners();
    QTest::keyClicks(&form.field, QStringLiteral("z"));
    form.check.click();
    form.combo.setCurrentIndex(0);
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(InputHelpersTest, ChangeListenerAttachesEachInputOnce) {
    RecordingOwner owner;
    RvTextField first, second;
    InputChangeListener listener(&owner);
    listener.addComponents({&first});
    QTest::keyClicks(&first, QStringLiteral("a"));
    EXPECT_TRUE(owner.events.empty());  // added, not yet attached
    // Calling addListeners twice still attaches only once: one key below gives one event, not two.
    listener.addListeners();
    listener.addListeners();
    QTest::keyClicks(&first, QStringLiteral("b"));
    EXPECT_EQ(owner.events.size(), 1u);

    // A new list: the new input is heard, the earlier one keeps its attachment.
    listener.setComponents({&second});
    // setComponents attached second without detaching first, so both keys below are heard. The
    // component list still holds only second.
    owner.events.clear();
    QTest::keyClicks(&second, QStringLiteral("c"));
    QTest::keyClicks(&first, QStringLiteral("d"));
    EXPECT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(listener.components().size(), 1);
}

// Sends the key event straight to the widget rather than through focus, so inputs that are never
// shown still receive it. autoRepeat marks the event as a repeat.
void sendKey(QWidget* target, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

TEST_F(InputHelpersTest, EscapeIsToldOnceOnTheFinalRelease) {
    RvTextField field;
    RvTextArea area;
    QCheckBox check;
    QComboBox combo;
    combo.setEditable(true);
    QSpinBox spin;
    RvSortableTable table;
    DateChooser date;
    TimeChooser time;
    QPushButton push;
    RecordingOwner owner;
    // The null entry is kept in the component list. Nine widgets plus null make ten here, and the
    // late field makes eleven at the end.
    InputEscapeKeyListener listener(&owner, {&field, &area, &check, &combo, &spin, &table, &date, &time, &push, nullptr});
    struct Case {
        const char* name;
        QWidget* target;
        bool heard;
    };
    // Compound widgets are reached through their inner line edit, where a key would land. The
    // plain push button is registered but must stay silent.
    const Case cases[] = {
        {"text field", &field, true},
        {"text area", &area, true},
        {"check box", &check, true},
        {"combo box editor", combo.lineEdit(), true},
        {"spinner editor", spin.findChild<QLineEdit*>(), true},
        {"table", &table, true},
        {"date chooser's field", date.getDateEditor(), true},
        {"time chooser's minute box", time.minuteBox()->lineEdit(), true},
        {"plain push button", &push, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.target, nullptr);
        owner.events.clear();
        sendKey(c.target, QEvent::KeyPress, Qt::Key_Escape);
        EXPECT_TRUE(owner.events.empty());  // a press tells nothing
        // Sends a repeated release and press, then the final plain Escape release, then a release
        // of another key. Only the final Escape release may count.
        sendKey(c.target, QEvent::KeyRelease, Qt::Key_Escape, true);
        sendKey(c.target, QEvent::KeyPress, Qt::Key_Escape, true);
        sendKey(c.target, QEvent::KeyRelease, Qt::Key_Escape);
        sendKey(c.target, QEvent::KeyRelease, Qt::Key_A);
        // Exactly one event for each listened input, none for the push button.
        ASSERT_EQ(owner.events.size(), c.heard ? 1u : 0u);
        if (c.heard) {
            EXPECT_EQ(owner.events.front().source, &listener);
            EXPECT_EQ(owner.events.front().propertyName, QStringLiteral("InputEscape"));
            EXPECT_EQ(owner.events.front().newValue, QVariant(1));
        }
    }
    // Added later, not listened to.
    RvTextField late;
    listener.addComponents({&late});
    owner.events.clear();
    sendKey(&late, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_TRUE(owner.events.empty());
    // Nine widgets and the null entry from construction, plus the late field, give 11.
    EXPECT_EQ(listener.components().size(), 11);
}

// get() returns text only. An image on the clipboard, or an emptied clipboard, both give nullopt.
TEST_F(InputHelpersTest, ClipboardGivesTextOnly) {
    SystemClipboard::setClipboard(QStringLiteral("copied text"));
    EXPECT_EQ(SystemClipboard::get(), QStringLiteral("copied text"));
    // QClipboard::setMimeData takes ownership of this object, so it is not deleted here.
    auto* image = new QMimeData;
    image->setImageData(QImage(2, 2, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(image);
    EXPECT_EQ(SystemClipboard::get(), std::nullopt);
    QApplication::clipboard()->clear();
    EXPECT_EQ(SystemClipboard::get(), std::nullopt);
}

// One FileChooserDialog object serves both modes. Each getter switches its image mode and returns
// the same pointer: getImageChooserDialog turns image mode on, and getFileChooser turns it off
// again.
TEST_F(InputHelpersTest, FileChooserFactorySharesOneChooserInEitherMode) {
    FileChooserDialog* files = FileChooserFactory::getFileChooserDialog();
    EXPECT_FALSE(files->isImageDialog());
    EXPECT_EQ(FileChooserFactory::getImageChooserDialog(), files);
    EXPECT_TRUE(files->isImageDialog());
    EXPECT_EQ(FileChooserFactory::getFileChooser(), files);
    EXPECT_FALSE(files->isImageDialog());
    EXPECT_EQ(FileChooserFactory::getFileChooserDialog(true), files);
    // Drops the shared chooser so that a later test gets a fresh one.
    FileChooserFactory::resetForTesting();
}

} // namespace
} // namespace brelvo
