/*
 * Implements a one-line search box whose hint is real text in the field, plus an 8-pixel clear
 * picture drawn in a strip at the right. An event filter on both children drives it. Focus and key
 * events on the field swap the hint out and back, Enter fires SEARCH on the event bus, and clicks
 * on the clear picture empty the box and fire SEARCH_CLEAR. isTyped_ records whether the field
 * holds the user's own input rather than the hint, and each of these paths reads or resets that
 * flag.
 */
#include "ui/core/utilities/component/RvSearchBar.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QKeyEvent>
#include <QLabel>

namespace brelvo {

// The hint text is the localized "search" string, fetched once here and compared against the field
// text afterwards.
RvSearchBar::RvSearchBar(QWidget* parent)
    : QWidget(parent), clearIcon_(IconFactory(IconFactory::CLEAR).getIcon()),
      clearHoverIcon_(IconFactory(IconFactory::CLEAR_HOVER).getIcon()),
      defaultString_(BConfiguration::getLocaleString(QStringLiteral("search"))) {
    ContentPanel::apply(this);

    searchFld_ = new RvTextField(this);
    searchFld_->disableAutoToolTip(true);
    searchFld_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("search.explain")));
    searchFld_->setFrame(false);
    QPalette grey = searchFld_->palette();
    // The grey colour applies to everything the field shows, typed text included.
    grey.setColor(QPalette::Text, QColor(102, 102, 102));
    searchFld_->setPalette(grey);
    // Because the hint is the field's actual text, getSearchString returns it while nothing has
    // been typed.
    searchFld_->setText(defaultString_);
    searchFld_->installEventFilter(this);

    clearLbl_ = new QLabel(this);
    // The picture is drawn at 8×8 and swapped for the hover version by the event filter.
    clearLbl_->setPixmap(clearIcon_.pixmap(8, 8));
    clearLbl_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("search.clear")));
    clearLbl_->installEventFilter(this);

    auto* layout = new ExplicitLayout(this);
    RvTextField* field = searchFld_;
    // The field gives up an 18-pixel strip on the right for the clear picture.
    layout->addWidget(field, {[field](const QRect& a) {
                                  return QRect(a.left(), a.top(), a.width() - 18, field->sizeHint().height());
                              }, nullptr});
    // The picture sits 5 pixels into the reserved strip and 3 pixels down. At the 160-pixel hint
    // width, the field spans 142 pixels and the picture starts at x 147.
    layout->addWidget(clearLbl_, {[](const QRect& a) { return QRect(a.left() + a.width() - 18 + 5, a.top() + 3, 8, 8); },
                                  nullptr});
}

// The width is fixed at 160; only the height follows the text field.
QSize RvSearchBar::sizeHint() const { return {160, searchFld_->sizeHint().height()}; }

QString RvSearchBar::getSearchString() const { return searchFld_->text(); }

void RvSearchBar::setSearchString(const QString& text) { searchFld_->setText(text); }

// The field is emptied before it takes focus, so the focus-in handler finds no hint to remove.
void RvSearchBar::giveFocus() {
    searchFld_->setText(QString());
    isTyped_ = false;
    searchFld_->setFocus(Qt::OtherFocusReason);
}

bool RvSearchBar::hasFocus() const { return searchFld_->hasFocus(); }

// This does not restore the hint; the focus-out handler does that if the box is still empty when
// it loses focus.
void RvSearchBar::clear() {
    searchFld_->setText(QString());
    isTyped_ = false;
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::SEARCH_CLEAR);
}

bool RvSearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchFld_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // A hint string the user typed themselves is kept, because isTyped_ is then true.
            if (searchFld_->text() == defaultString_ && !isTyped_) searchFld_->setText(QString());
            break;
        case QEvent::FocusOut:
            // SEARCH_CLEAR is fired on every loss of focus that leaves the field empty, not only
            // after a clear.
            if (searchFld_->text().isEmpty()) {
                searchFld_->setText(defaultString_);
                isTyped_ = false;
                BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::SEARCH_CLEAR);
            }
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter is consumed so the field never processes it, and the search is announced along
            // with an analytics record.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                UIAnalyticsController::getInstance().trackAsynchronously(QStringLiteral("FIND_BYCALENDARVIEW"));
                BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::SEARCH);
                return true;
            }
            // While untyped, any key press empties the field first, including non-printing keys
            // such as Shift or the arrows.
            if (!isTyped_) searchFld_->setText(QString()); // the hint never mixes with typed text
            // Only a printable character marks the text as typed. A lone Shift therefore empties
            // the field but leaves isTyped_ false, so the next key empties the already-empty field
            // again.
            if (!key->text().isEmpty() && key->text().at(0).isPrint()) isTyped_ = true;
            break;
        }
        default: break;
        }
    } else if (watched == clearLbl_) {
        switch (event->type()) {
        case QEvent::Enter: clearLbl_->setPixmap(clearHoverIcon_.pixmap(8, 8)); break;
        case QEvent::Leave: clearLbl_->setPixmap(clearIcon_.pixmap(8, 8)); break;
        // The release is consumed so the label does nothing further with the click.
        case QEvent::MouseButtonRelease: clear(); return true;
        default: break;
        }
    }
    // All other events go on to normal processing.
    return QWidget::eventFilter(watched, event);
}

} // namespace brelvo
