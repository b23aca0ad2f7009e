/*
 * Base for wizard pages whose Next runs a check on a worker thread. Subclasses supply prepare,
 * check and the notice keys, and add their own widgets between the constructor and finishLayout.
 * getValues starts the check, and the worker's result comes back through startWorker's second
 * callback, which either moves the wizard on or shows an error notice. The notice label and the
 * continue prompt share one spot, so showNotice and resetNotice switch between them.
 */
#include "ui/core/wizards/facebook/FacebookCheckPage.h"

#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/WorkerWait.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

namespace brelvo {

FacebookCheckPage::FacebookCheckPage(const char* headerKey, const char* infoKey, QWidget* parent) : RvWizardPanel(parent) {
    auto* header = new QLabel(text(headerKey), this);
    header->setFont(RvFont(RvFont::H2).font());
    auto* info = new QLabel(QStringLiteral("<html>") + text(infoKey) + QStringLiteral("</html>"), this);
    info->setWordWrap(true);
    info->setFont(RvFont(RvFont::Point11).font());
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    body_->setSpacing(10);
    body_->addWidget(header);
    body_->addWidget(info);
}

// Blocks until a running worker finishes, because its callbacks capture this; thread_ turns null
// once the thread object has been deleted.
FacebookCheckPage::~FacebookCheckPage() {
    if (thread_) thread_->wait();
}

void FacebookCheckPage::finishLayout(const char* continueKey) {
    const QFont textFont = RvFont(RvFont::Point11).font();
    // The stretch pushes the privacy notes, the continue prompt and the notice to the bottom,
    // below whatever the subclass added.
    body_->addStretch(1);
    auto* privacy = new QLabel(text("wizard.facebook.privacy"), this);
    privacy->setFont(textFont);
    body_->addWidget(privacy);
    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(5);
    const auto bullet = [this] {
        auto* label = new QLabel(this);
        label->setPixmap(IconFactory(IconFactory::BULLET).getPixmap());
        return label;
    };
    int row = 0;
    for (const char* key : {"wizard.facebook.privacy_1", "wizard.facebook.privacy_2"}) {
        auto* line = new QLabel(QStringLiteral("<html>") + text(key), this);
        line->setWordWrap(true);
        line->setFont(textFont);
        lines->addWidget(bullet(), row, 0);
        lines->addWidget(line, row++, 1);
    }
    // The third bullet row, row 2 after the loop, opens the privacy policy; its address is read
    // once here and captured by value.
    auto* link = new LinkLabel(QStringLiteral("<html>") + text("wizard.facebook.privacy_3"), IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), this);
    link->setTextLeftOfImage(true);
    const QString policy = URLFactory(URLFactory::LEGAL_PRIVACY).getURL();
    link->addActionListener([policy](const ActionEvent& e) { URLActionListener(policy).actionPerformed(e); });
    lines->addWidget(bullet(), row, 0);
    lines->addWidget(link, row, 1, Qt::AlignLeft);
    lines->setColumnStretch(1, 1);
    body_->addLayout(lines);
    nextLbl_ = new QLabel(QStringLiteral("<html>") + text(continueKey) + QStringLiteral("</html>"), this);
    nextLbl_->setFont(textFont);
    body_->addWidget(nextLbl_);
    notifyLbl_ = new QLabel(this);
    // Plain text, so a notice is never read as HTML, unlike the other labels.
    notifyLbl_->setTextFormat(Qt::PlainText);
    QFont bold = textFont;
    bold.setBold(true);
    notifyLbl_->setFont(bold);
    notifyLbl_->hide();
    body_->addWidget(notifyLbl_);
}

void FacebookCheckPage::showNotice(const QString& line, bool error, bool busy) {
    nextLbl_->hide();
    notifyLbl_->setText(line);
    ContentPanel::setTextColour(notifyLbl_, error ? QColor(Qt::red) : ContentPanel::textColour());
    // The tooltip repeats the line only while a check is busy and is cleared for every other
    // notice.
    notifyLbl_->setToolTip(busy ? line : QString());
    notifyLbl_->show();
}

void FacebookCheckPage::resetNotice() {
    notifyLbl_->clear();
    notifyLbl_->hide();
    nextLbl_->show();
}

WizardValues FacebookCheckPage::getValues() {
    // Returning early while a check runs keeps repeated Next presses from starting a second
    // thread, and after a success the page stays passed.
    if (succeeded_ || isChecking()) return {};
    firePageInvalidEvent();
    if (!prepare()) {
        // Firing invalid and then valid leaves Next usable, so the user can correct the input and
        // try again.
        firePageInvalidEvent();
        firePageValidEvent();
        return {};
    }
    showNotice(text(busyKey()), false, true);
    // Shared by both callbacks, so the worker's result survives until the GUI-side callback reads
    // it.
    auto passed = std::make_shared<std::atomic<bool>>(false);
    thread_ = startWorker([this, passed] { *passed = check(); }, [this, passed] {
        if (*passed) {
            succeeded_ = true;
            fireNextPage();
            return;
        }
        succeeded_ = false;
        showNotice(text(errorKey()), true, false);
        firePageInvalidEvent();
        firePageValidEvent();
    });
    return {};
}

bool FacebookCheckPage::waitForCheckForTesting(int timeoutMs) {
    return WorkerWait::untilFinished(thread_, timeoutMs);
}

} // namespace brelvo
