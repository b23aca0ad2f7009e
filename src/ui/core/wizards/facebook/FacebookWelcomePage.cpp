/*
 * First page of the Facebook wizard: a header, an introduction, two bulleted notes and the
 * continue prompt. When a session key is already stored, isPageValid uses a confirmation dialog
 * over the wizard window to ask whether continuing may replace the key. The page is held until the
 * user agrees.
 */
#include "ui/core/wizards/facebook/FacebookWelcomePage.h"

#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brelvo {

FacebookWelcomePage::FacebookWelcomePage(QWidget* wizardWindow, QWidget* parent) : RvWizardPanel(parent), wizardWindow_(wizardWindow) {
    setIsFirstPage(true);
    const QFont textFont = RvFont(RvFont::Point11).font();
    const auto html = [](const char* key) { return QStringLiteral("<html>") + text(key) + QStringLiteral("</html>"); };
    auto* header = new QLabel(text("wizard.facebook.welcome.header"), this);
    header->setFont(RvFont(RvFont::H2).font());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 10);
    layout->setSpacing(10);
    layout->addWidget(header);
    auto* info = new QLabel(html("wizard.facebook.welcome.information"), this);
    info->setWordWrap(true);
    info->setFont(textFont);
    layout->addWidget(info);
    auto* notes = new QGridLayout;
    notes->setHorizontalSpacing(5);
    int row = 0;
    for (const char* key : {"wizard.facebook.welcome.information.point1", "wizard.facebook.welcome.information.point2"}) {
        auto* bullet = new QLabel(this);
        bullet->setPixmap(IconFactory(IconFactory::BULLET).getPixmap());
        // Top-aligned, so each bullet sits beside the first line of a wrapped note.
        bullet->setAlignment(Qt::AlignTop);
        auto* note = new QLabel(html(key), this);
        note->setWordWrap(true);
        note->setFont(textFont);
        notes->addWidget(bullet, row, 0);
        notes->addWidget(note, row++, 1);
    }
    notes->setColumnStretch(1, 1);
    layout->addLayout(notes);
    layout->addStretch(1);
    auto* next = new QLabel(html("wizard.facebook.welcome.continue"), this);
    next->setFont(textFont);
    layout->addWidget(next);
}

bool FacebookWelcomePage::isPageValid() {
    const auto key = BConfiguration::getInstance().getFacebookInfiniteKey();
    // No key, an empty key or an earlier consent lets the page pass without asking.
    if (!key || key->isEmpty() || asked_) return true;
    // flip_ starts true, so the first call asks at once. After a refusal, the next call only
    // resets flip_ and returns false, and the call after that asks again.
    if (!flip_) {
        flip_ = true;
        return false;
    }
    const int answer = CustomOptionPane::showConfirmDialog(wizardWindow_, text("wizard.facebook.clear_key_warning.start.message"),
                                                           text("wizard.facebook.clear_key_warning.title"));
    // Answer 0 counts as consent and is remembered in asked_, so the dialog never shows again on
    // this page.
    if (answer == 0) {
        asked_ = true;
        return true;
    }
    flip_ = false;
    return false;
}

} // namespace brelvo
