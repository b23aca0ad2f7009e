/*
 * Builds the form shared by the calendar-creation pages: a title, an explanation, a name field, a
 * description area and any one-line fields a subclass adds, all in a caption/field grid, with a
 * status line below driven by a message label that has three states. Any edit re-runs the name
 * check, which fires page valid or invalid depending on whether the trimmed name is empty.
 * runCreation makes the page invalid, disables the fields, and keeps the QThread that startWorker
 * returns in thread_. Its finishing callback clears thread_ before calling the subclass's done, so
 * creationRunning() is already false inside done. clearFields resets everything for a new visit.
 */
#include "ui/core/wizards/common/CreateCalendarPage.h"

#include "core/util/StringUtils.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvMessageLabel.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QGridLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

namespace brelvo {
namespace {
// Colour of the ERROR message only; the working message takes its colour from Texts.
const QColor ERROR_COLOUR(Qt::red);
} // namespace

CreateCalendarPage::CreateCalendarPage(int index, const Texts& texts, QWidget* parent)
    : RvWizardPanel(parent), textFont_(RvFont(RvFont::Point11).font()) {
    setIndex(index);
    setIsLastPage(false);
    titleLbl_ = createTitle(texts.title);
    // The bundle text is HTML-escaped behind an "<html>" prefix, so the label renders it as rich
    // text while any markup characters in the text show literally.
    explainLbl_ = createExplanation(QStringLiteral("<html>") + text(texts.explanation).toHtmlEscaped());

    nameTxtFld_ = new RvTextField(this);
    // The name is capped at 255 characters and the description at 1000.
    nameTxtFld_->setCharLimit(255);
    nameTxtFld_->setFont(textFont_);
    descriptionTxtArea_ = new RvTextArea(3, 0, this);
    descriptionTxtArea_->setCharLimit(1000);
    descriptionTxtArea_->setLineWrap(true);
    descriptionTxtArea_->setWrapStyleWord(true);
    descriptionTxtArea_->setFont(textFont_);
    // Only the name decides; typing in any field checks it again.
    connect(nameTxtFld_, &QLineEdit::textChanged, this, [this] { nameEdited(); });
    // textChanged, unlike textEdited, also fires on programmatic clear(), so emptying these two
    // fields in clearFields re-runs the name check as well.
    connect(descriptionTxtArea_, &QPlainTextEdit::textChanged, this, [this] { nameEdited(); });

    errorLbl_ = createStatusLabel();
    const QIcon idle = IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon();
    // Each Message value is registered once with its text, icon and colour; showMessage and
    // clearFields then switch between them by key. CLEAR has no text and no colour and shows only
    // the idle icon.
    messages_ = std::make_unique<RvMessageLabel>(errorLbl_);
    messages_->addMessage(ERROR, text(texts.error), idle, ERROR_COLOUR);
    messages_->addMessage(LOADING, text(texts.working), IconFactory(IconFactory::LOADING_ICON).getIcon(), texts.workingColour);
    messages_->addMessage(CLEAR, QString(), idle, std::nullopt);

    auto* layout = new QVBoxLayout(this);
    // Top to bottom: title, explanation, the caption/field grid, then a stretch that pushes the
    // status label to the bottom edge.
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(titleLbl_);
    layout->addWidget(explainLbl_);
    layout->addSpacing(VGAP);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(2 * HGAP);
    grid_->setVerticalSpacing(VGAP);
    // Only column 1, the fields, takes extra width; the captions keep their natural size.
    grid_->setColumnStretch(1, 1);
    layout->addLayout(grid_);
    layout->addStretch(1);
    layout->addWidget(errorLbl_);
    const char* captions[] = {texts.name, texts.description};
    QWidget* fields[] = {nameTxtFld_, descriptionTxtArea_};
    // Row 0 holds the name and row 1 the description, so fields added with addField start at row
    // 2.
    for (int row = 0; row < 2; ++row) {
        auto* caption = new QLabel(text(captions[row]), this);
        caption->setFont(textFont_);
        // Captions align to the top so the caption beside the multi-line description stays level
        // with its first line.
        grid_->addWidget(caption, row, 0, Qt::AlignTop);
        grid_->addWidget(fields[row], row, 1);
    }
}

CreateCalendarPage::~CreateCalendarPage() {
    // Removes every connection from the worker thread to this page, so a creation still running
    // has no link into the page once it is destroyed.
    if (thread_) thread_->disconnect(this);
}

void CreateCalendarPage::addField(const char* caption, RvTextField* field) {
    field->setFont(textFont_);
    // textEdited fires only on user input, so clearing added fields in clearFields does not re-run
    // the check for them.
    connect(field, &QLineEdit::textEdited, this, [this] { nameEdited(); });
    // rowCount() is the first free row: with the name and description in rows 0 and 1, the first
    // added field goes to row 2, the next to row 3.
    const int row = grid_->rowCount();
    auto* label = new QLabel(text(caption), this);
    label->setFont(textFont_);
    grid_->addWidget(label, row, 0, Qt::AlignTop);
    grid_->addWidget(field, row, 1);
    // Kept so that enablePage and clearFields also reach the added fields.
    moreFields_.append(field);
}

QLabel* CreateCalendarPage::statusLabel() const { return errorLbl_; }

void CreateCalendarPage::showMessage(Message message) { messages_->setMessage(message); }

// Only switches the fields; the message and the page's validity stay as they are.
void CreateCalendarPage::enablePage(bool enabled) {
    nameTxtFld_->setEnabled(enabled);
    descriptionTxtArea_->setEnabled(enabled);
    for (RvTextField* field : moreFields_) field->setEnabled(enabled);
}

void CreateCalendarPage::nameEdited() {
    // Whitespace does not count: a name of "   " trims to empty and keeps the page invalid.
    if (!StringUtils::trim(nameTxtFld_->text()).isEmpty()) firePageValidEvent();
    else firePageInvalidEvent();
}

void CreateCalendarPage::clearFields() {
    nameTxtFld_->clear();
    descriptionTxtArea_->clear();
    for (RvTextField* field : moreFields_) field->clear();
    enablePage(true);
    messages_->setMessage(CLEAR);
    // The focus call is queued so it runs after control returns to the event loop. The QPointer
    // makes it do nothing if the field is destroyed first.
    QPointer<RvTextField> name(nameTxtFld_);
    QMetaObject::invokeMethod(this, [name] {
        if (name) name->setFocus();
    }, Qt::QueuedConnection);
    // Fired last because the name is now empty; the page stays invalid until the user types one.
    firePageInvalidEvent();
}

void CreateCalendarPage::runCreation(std::function<void()> work, std::function<void()> done) {
    // Turns Next off before the work starts, so it cannot be pressed again while the creation
    // runs.
    firePageInvalidEvent();
    enablePage(false);
    thread_ = startWorker(std::move(work), [this, done = std::move(done)] {
        // Cleared before done runs, so creationRunning() is already false there and done, or a
        // later Next, can start a new creation.
        thread_.clear();
        done();
    });
}

bool CreateCalendarPage::waitForCreationForTesting(int timeoutMs) {
    // WorkerWait::untilFinished waits on thread_ for up to timeoutMs.
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
