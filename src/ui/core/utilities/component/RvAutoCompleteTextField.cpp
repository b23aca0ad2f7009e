/*
 * Shows a frameless pop-up list under the field with the entries whose text starts with the typed
 * text, ignoring case, and lets the arrow keys, Enter, Tab or a double click pick one. Typing
 * reaches complete() through the textChanged connection; it filters completerList_, fills the
 * model through showEntries and then shows or hides the window. choose and chooseRow store the
 * picked entry in selectedObject_ and returnObject_. On the next event-loop turn they write its
 * text through setChosenText and tell the listener, with choosing_ keeping that write from
 * reopening the list. The field filters events of the owner dialog and of the list viewport, and
 * dispose, also run by the destructor, removes the owner filter and the window.
 */
#include "ui/core/utilities/component/RvAutoCompleteTextField.h"

#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LimitedText.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/utilities/renderer/RendererDelegate.h"

#include <QFrame>
#include <QKeyEvent>
#include <QListView>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace brelvo {

RvAutoCompleteTextField::RvAutoCompleteTextField(const QList<RvListObject>& entries, int columns, RvDialog* owner)
    : RvTextField(columns, owner), owner_(owner) {
    build();
    // Without a list from this constructor, completerList_ stays an empty optional. complete()
    // then finds no matches, and maybeShowDefaultPopup skips the completer part until setList is
    // called.
    completerList_ = entries;
}

RvAutoCompleteTextField::RvAutoCompleteTextField(int columns, RvDialog* owner)
    : RvTextField(columns, owner), owner_(owner) {
    build();
}

RvAutoCompleteTextField::RvAutoCompleteTextField(RvDialog* owner) : RvAutoCompleteTextField(20, owner) {}

RvAutoCompleteTextField::~RvAutoCompleteTextField() { dispose(); }

void RvAutoCompleteTextField::build() {
    setFont(RvFont(RvFont::Default).font());
    // A tool window that takes no focus, so keystrokes keep reaching the field while the list
    // shows. With a null owner it is a top-level window.
    window_ = new QFrame(owner_, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(1, 1, 1, 1);
    matchedList_ = new QListView(window_);
    matchedList_->setFocusPolicy(Qt::NoFocus);
    matchedList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    matchedList_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    matchedList_->setSelectionMode(QAbstractItemView::SingleSelection);
    matchedList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    matchedList_->setUniformItemSizes(true);
    matchedListModel_ = new QStandardItemModel(matchedList_);
    matchedList_->setModel(matchedListModel_);
    layout->addWidget(matchedList_);
    // Double clicks on rows arrive in eventFilter, which chooses the row under the cursor.
    matchedList_->viewport()->installEventFilter(this);
    // Move events of the dialog reach eventFilter, which hides the pop-up so it does not stay
    // behind at the old place.
    if (owner_) owner_->installEventFilter(this);
    // Fires for typing and for programmatic text changes alike; choosing_ is the only thing that
    // keeps a chosen entry's text from opening the list again.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!choosing_) complete();
    });
}

void RvAutoCompleteTextField::dispose() {
    if (owner_) owner_->removeEventFilter(this);
    // window_ is a QPointer, so it is already null if the owner deleted the window first, and a
    // second dispose only removes the filter. The list and model die as children of the window, so
    // only their pointers are cleared.
    if (window_) {
        window_->hide();
        delete window_;
        window_ = nullptr;
        matchedList_ = nullptr;
        matchedListModel_ = nullptr;
    }
}

// Used from the next complete() on; the list already shown is not refreshed.
void RvAutoCompleteTextField::setList(const QList<RvListObject>& entries) { completerList_ = entries; }

void RvAutoCompleteTextField::setDefaultList(const QList<RvListObject>& entries) { defaultList_ = entries; }

// The renderer is stored even when the list is gone; the delegate is only replaced while the list
// exists.
void RvAutoCompleteTextField::setListCellRenderer(ListCellRenderer* renderer) {
    renderer_ = renderer;
    if (!matchedList_) return;
    delete delegate_;
    delegate_ = renderer ? new RendererDelegate(renderer, matchedList_) : nullptr;
    matchedList_->setItemDelegate(delegate_);
}

RvListObject RvAutoCompleteTextField::getSelectedObject() const {
    // Without a chosen entry (none yet, or forgotten by focus loss or an empty setText), the
    // current text serves as both label and value.
    if (returnObject_) return *returnObject_;
    return RvListObject(text(), QVariant(text()));
}

void RvAutoCompleteTextField::setText(const QString& value) {
    RvTextField::setText(value);
    if (value.isEmpty()) {
        selectedObject_.reset();
        returnObject_.reset();
    }
}

bool RvAutoCompleteTextField::isPopupVisible() const { return window_ && window_->isVisible(); }

void RvAutoCompleteTextField::complete() {
    // An empty text also clears valueSelected_, so hasValueSelected turns false.
    if (text().isEmpty()) {
        valueSelected_ = false;
        hidePopup();
        return;
    }
    QList<RvListObject> matches;
    const QString typed = text().toLower();
    for (const RvListObject& entry : completerList_.value_or(QList<RvListObject>())) {
        const QString candidate = entry.toString().toLower();
        // Case-insensitive prefix test in list order: typing "ap" keeps "Apple" and "apricot" but
        // not "grape".
        if (candidate.size() >= typed.size() && candidate.startsWith(typed)) matches.append(entry);
    }
    // Runs even with no matches, so shown_ and the model are emptied before the window hides.
    showEntries(matches);
    if (matches.isEmpty()) hidePopup();
    else showPopup();
}

void RvAutoCompleteTextField::showEntries(const QList<RvListObject>& entries) {
    // shown_ is set even without a model, so showPopup's empty check sees the latest list.
    shown_ = entries;
    if (!matchedListModel_) return;
    matchedListModel_->clear();
    for (const RvListObject& entry : entries) {
        auto* item = new QStandardItem(entry.toString());
        // The whole entry rides along in Qt::UserRole; selectedRowEntry and chooseRow read it back
        // from there.
        item->setData(QVariant::fromValue(entry), Qt::UserRole);
        matchedListModel_->appendRow(item);
    }
}

void RvAutoCompleteTextField::showPopup() {
    if (!window_ || shown_.isEmpty()) return;
    const int n = int(shown_.size());
    // The height counts at most maxVisibleListSize_ rows; further rows scroll. For example, 25
    // matches with the limit 10 and 18-pixel rows give 10 * (18 + 2) + 4 = 204 pixels. The row
    // height is at least 1 in case the hint is zero.
    const int rowHeight = std::max(1, matchedList_->sizeHintForRow(0));
    const int listWidth = matchedList_->sizeHintForColumn(0) + 2 * matchedList_->frameWidth();
    const int rows = std::min(n, maxVisibleListSize_);
    window_->setFixedSize(listWidth + 20, rows * (rowHeight + 2) + 4);
    // The window's top-left goes to the field's bottom-left corner in global coordinates.
    window_->move(mapToGlobal(QPoint(0, height())));
    window_->show();
    window_->raise();
    setFocus(Qt::OtherFocusReason);
}

void RvAutoCompleteTextField::hidePopup() {
    if (window_) window_->hide();
}

std::optional<RvListObject> RvAutoCompleteTextField::selectedRowEntry() const {
    if (!matchedList_) return std::nullopt;
    const QModelIndex current = matchedList_->currentIndex();
    // In a SingleSelection view, setCurrentIndex also selects the row, so rows reached with the
    // arrow keys count here.
    if (!current.isValid() || !matchedList_->selectionModel()->isSelected(current)) return std::nullopt;
    return current.data(Qt::UserRole).value<RvListObject>();
}

// Opens the list without typing: first with defaultList_, then, when completerList_ is set, with
// its first maxVisibleListSize_ entries in place of the default ones. After each entry is added
// the model is rebuilt and row 0 made current. With both lists empty nothing shows, because
// showPopup needs shown_ entries.
void RvAutoCompleteTextField::maybeShowDefaultPopup() {
    if (isPopupVisible()) return;
    auto selectFirstAndShow = [this] {
        if (matchedListModel_ && matchedListModel_->rowCount() > 0)
            matchedList_->setCurrentIndex(matchedListModel_->index(0, 0));
        showPopup();
    };
    if (!defaultList_.isEmpty()) {
        QList<RvListObject> entries;
        for (const RvListObject& entry : defaultList_) {
            entries.append(entry);
            showEntries(entries);
            selectFirstAndShow();
        }
    }
    if (completerList_) {
        QList<RvListObject> entries;
        showEntries(entries);
        for (const RvListObject& entry : completerList_->mid(0, maxVisibleListSize_)) {
            entries.append(entry);
            showEntries(entries);
            selectFirstAndShow();
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void RvAutoCompleteTextField::choose(bool tellListener, bool setTextLater) {
    valueSelected_ = true;
    // A row is read only if the pop-up was showing. Otherwise both stored entries are cleared,
    // getSelectedObject falls back to the text, and the listener, if asked, is told at once.
    const bool wasShowing = isPopupVisible();
    hidePopup();
    const std::optional<RvListObject> entry = wasShowing ? selectedRowEntry() : std::nullopt;
    selectedObject_ = entry;
    returnObject_ = entry;
    if (entry) {
        QPointer<RvAutoCompleteTextField> self(this);
        const RvListObject chosen = *entry;
        // A chosen entry is applied after the current key event is done. The QPointer stops the
        // call if the field was deleted in between.
        QTimer::singleShot(0, this, [self, chosen, tellListener, setTextLater] {
            if (!self) return;
            if (setTextLater) self->setChosenText(chosen.toString());
            if (tellListener && self->listener_) self->listener_->valueSelected(self);
            self->setFocus(Qt::OtherFocusReason);
        });
    } else if (tellListener && listener_) {
        listener_->valueSelected(this);
    }
}

void RvAutoCompleteTextField::setChosenText(const QString& value) {
    // Reset right after, because textChanged reaches the lambda directly, inside the setText call.
    choosing_ = true; // the chosen text must not open the list again
    RvTextField::setText(value);
    choosing_ = false;
}

void RvAutoCompleteTextField::chooseRow(int row) {
    // Ignores out-of-range rows, such as -1 from a double click below the last row. Unlike choose,
    // it always writes the text and tells the listener.
    if (!matchedListModel_ || row < 0 || row >= matchedListModel_->rowCount()) return;
    const RvListObject entry = matchedListModel_->index(row, 0).data(Qt::UserRole).value<RvListObject>();
    selectedObject_ = entry;
    returnObject_ = entry;
    hidePopup();
    QPointer<RvAutoCompleteTextField> self(this);
    QTimer::singleShot(0, this, [self, entry] {
        if (!self) return;
        self->setChosenText(entry.toString());
        if (self->listener_) self->listener_->valueSelected(self);
        self->setFocus(Qt::OtherFocusReason);
    });
}

bool RvAutoCompleteTextField::event(QEvent* e) {
    // Caught here, before the base class gets the key and could move the focus.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab && isPopupVisible()) {
        // Tab chooses the row like Enter (without telling the listener) and keeps the focus.
        choose(false, true);
        return true;
    }
    if (e->type() == QEvent::ToolTip) {
        LimitedText::showToolTip(this, e, getToolTipText());
        return true;
    }
    return RvTextField::event(e);
}

void RvAutoCompleteTextField::keyPressEvent(QKeyEvent* e) {
    // While the list shows, Up and Down move the current row within the list and are consumed, so
    // the line edit's cursor stays put. With no current row, both go to row 0, since max(0, -2)
    // and min(rows - 1, 0) are 0.
    if (isPopupVisible() && matchedList_) {
        const int rows = matchedListModel_->rowCount();
        const int row = matchedList_->currentIndex().isValid() ? matchedList_->currentIndex().row() : -1;
        switch (e->key()) {
        case Qt::Key_Down:
            if (rows > 0) matchedList_->setCurrentIndex(matchedListModel_->index(std::min(rows - 1, row + 1), 0));
            return;
        case Qt::Key_Up:
            if (rows > 0) matchedList_->setCurrentIndex(matchedListModel_->index(std::max(0, row - 1), 0));
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: choose(true, true); return;
        default: break;
        }
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose(true, true);
        RvTextField::keyPressEvent(e);
        return;
    }
    RvTextField::keyPressEvent(e);
}

void RvAutoCompleteTextField::keyReleaseEvent(QKeyEvent* e) {
    switch (e->key()) {
    // Editing by Backspace means the text no longer is a chosen value.
    case Qt::Key_Backspace: valueSelected_ = false; break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        valueSelected_ = true;
        // The arrows open the default list when none shows. The highlighted row then becomes the
        // chosen entry, so getSelectedObject follows the highlight; with no selected row, the
        // first row is made current.
        if (!isPopupVisible()) maybeShowDefaultPopup();
        if (isPopupVisible()) {
            if (const auto entry = selectedRowEntry()) {
                selectedObject_ = entry;
                returnObject_ = entry;
            } else if (matchedListModel_ && matchedListModel_->rowCount() > 0) {
                matchedList_->setCurrentIndex(matchedListModel_->index(0, 0));
            }
        }
        break;
    default: break;
    }
    // An empty text never counts as a chosen value, whatever key was released.
    if (text().isEmpty()) valueSelected_ = false;
    RvTextField::keyReleaseEvent(e);
}

void RvAutoCompleteTextField::focusInEvent(QFocusEvent* e) {
    RvTextField::focusInEvent(e);
    // Selecting the hint text lets the first keystroke replace it.
    if (!defaultTextString_.isEmpty() && text() == defaultTextString_) selectAll();
}

void RvAutoCompleteTextField::focusOutEvent(QFocusEvent* e) {
    RvTextField::focusOutEvent(e);
    // Pop-up and window-activation focus losses keep the list and the choice. Other losses forget
    // the entry but leave valueSelected_, so hasValueSelected still turns false.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return; // only for a while
    hidePopup();
    selectedObject_.reset();
    returnObject_.reset();
}

bool RvAutoCompleteTextField::eventFilter(QObject* watched, QEvent* e) {
    if (matchedList_ && watched == matchedList_->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        chooseRow(matchedList_->indexAt(mouse->position().toPoint()).row());
        // Consumed, so the view does not also handle the double click.
        return true;
    }
    if (watched == owner_ && e->type() == QEvent::Move && isPopupVisible()) hidePopup();
    return RvTextField::eventFilter(watched, e);
}

QString RvAutoCompleteTextField::getToolTipText() {
    // The first call returns no text and only sets the flag; later calls give the wrapped text
    // unless the list shows.
    if (!isRegistered_) {
        isRegistered_ = true;
        return {};
    }
    if (isPopupVisible()) return {};
    return getFormattedString();
}

QString RvAutoCompleteTextField::getFormattedString() const {
    const QString trimmed = text().trimmed();
    if (trimmed.isEmpty() || trimmed == defaultTextString_) return {};
    const QFontMetrics fm(font());
    QString closed;
    QString line;
    // Greedy wrap at the field width: a line is closed with <br> once adding the next word would
    // pass width(). For example, with width 100, a line "alpha beta" of 70 and "gamma" of 40 give
    // 110, so "alpha beta" is closed.
    for (const QString& word : trimmed.split(QLatin1Char(' '))) {
        if (fm.horizontalAdvance(line) + fm.horizontalAdvance(word) > width()) {
            closed += line.toHtmlEscaped() + QStringLiteral("<br>");
            line = word;
        } else {
            line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        }
    }
    // The leading tag makes the tip render as rich text so <br> breaks lines; each piece is
    // escaped, so typed markup shows as written.
    return QStringLiteral("<html>") + closed + line.toHtmlEscaped();
}

} // namespace brelvo
