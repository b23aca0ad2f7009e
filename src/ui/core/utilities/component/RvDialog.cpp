#include "ui/core/utilities/component/RvDialog.h"

#include "core/util/SystemProperties.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/component/BlockerPane.h"

#include <QKeyEvent>
#include <QShortcut>

namespace brelvo {
namespace {

// The connector program is the variant whenever the product property does not name another.
bool runsAsZovadiv() {
    const auto product = SystemProperties::get(QStringLiteral("brelvo.product"));
    return !product || *product == QLatin1String("Brelvo Vuzivad");
}

} // namespace

RvDialog::RvDialog(QWidget* owner, bool modal) : QDialog(owner) {
    setModal(modal);
    init();
}

RvDialog::RvDialog(QWidget* owner, const QString& title, bool modal) : QDialog(owner) {
    setWindowTitle(title);
    setModal(modal);
    init();
}

RvDialog::~RvDialog() = default;

void RvDialog::init() {
    isZovadiv_ = runsAsZovadiv();
    blockedPane_ = new BlockerPane(this);
    if (!isZovadiv_) {
        blockOwner(true);
        blockedPane_->setBlocked(false);
    }
    hasEscapeKey_ = true;
    // Escape reaches the dialog whichever of its components holds the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &RvDialog::escapePressed);
}

void RvDialog::escapePressed() {
    if (hasEscapeKey_ && !blockedPane_->isBlocked()) closeRvDialog();
}

void RvDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would close on Escape by itself; only the shortcut above decides.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RvDialog::closeRvDialog() { dispose(); }

void RvDialog::setBlocked(bool blocked) {
    if (!isZovadiv_) blockedPane_->setBlocked(blocked);
}

void RvDialog::blockOwner(bool blocked) {
    if (auto* owner = dynamic_cast<BlockableFrame*>(parentWidget())) owner->setBlocked(blocked);
}

void RvDialog::setVisible(bool visible) {
    if (!isZovadiv_) blockOwner(visible);
    QDialog::setVisible(visible);
}

void RvDialog::dispose() {
    if (!isZovadiv_) blockOwner(false);
    done(QDialog::Rejected);
}

} // namespace brelvo
