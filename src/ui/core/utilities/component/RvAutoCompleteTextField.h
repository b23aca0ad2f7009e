#pragma once

#include "ui/core/utilities/component/RvListObject.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QList>
#include <QPointer>
#include <optional>

class QFrame;
class QListView;
class QStandardItemModel;

namespace brelvo {

class ListCellRenderer;
class RendererDelegate;
class RvDialog;

// A text field that lists the entries beginning with what the user typed (ignoring
// case) in a pop-up under itself; the arrows move through the list, Enter or a double
// click chooses an entry (its text goes into the field and the listener is told), Tab
// chooses without telling.
class RvAutoCompleteTextField : public RvTextField {
    Q_OBJECT
public:
    // Told when the user confirmed an entry; the source is the field.
    class ZrnAutoCompleteSelectionListener {
    public:
        virtual ~ZrnAutoCompleteSelectionListener() = default;
        virtual void valueSelected(RvAutoCompleteTextField* source) = 0;
    };

    static constexpr int DEFAULT_MAX_VISIBLE = 10;

    RvAutoCompleteTextField(const QList<RvListObject>& entries, int columns, RvDialog* owner);
    RvAutoCompleteTextField(int columns, RvDialog* owner);
    explicit RvAutoCompleteTextField(RvDialog* owner);
    ~RvAutoCompleteTextField() override;

    void setList(const QList<RvListObject>& entries);
    void setDefaultList(const QList<RvListObject>& entries);
    void setDefaultString(const QString& hint) { defaultTextString_ = hint; }
    QString defaultString() const { return defaultTextString_; }
    void setMaximumVisibleListSize(int rows) { maxVisibleListSize_ = rows; }
    int getMaximumVisibleListSize() const { return maxVisibleListSize_; }
    // The field does not own the renderer.
    void setListCellRenderer(ListCellRenderer* renderer);
    ListCellRenderer* getListCellRenderer() const { return renderer_; }

    // One listener; a later one replaces it. The field does not own it.
    void addSelectionListener(ZrnAutoCompleteSelectionListener* listener) { listener_ = listener; }
    // Removes the listener, whatever is passed.
    void removeSelectionListener(ZrnAutoCompleteSelectionListener*) { listener_ = nullptr; }

    // The chosen entry, or an entry whose text and object are the typed text.
    RvListObject getSelectedObject() const;
    bool hasValueSelected() const { return valueSelected_ && returnObject_.has_value(); }

    // "&lt;"/"&gt;" become "<"/">"; an empty text also forgets the chosen entry.
    void setText(const QString& text);

    // None on the first call and while the pop-up shows; else the wrapped text.
    QString getToolTipText();
    QString getFormattedString() const;

    // Discards the pop-up; call it when the field is no longer used.
    void dispose();

    // The pop-up and what it shows.
    bool isPopupVisible() const;
    QFrame* popupWindow() const { return window_; }
    QListView* matchedList() const { return matchedList_; }
    QList<RvListObject> shownEntries() const { return shown_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void complete();
    void maybeShowDefaultPopup();
    void showEntries(const QList<RvListObject>& entries);
    void showPopup();
    void hidePopup();
    std::optional<RvListObject> selectedRowEntry() const;
    void choose(bool tellListener, bool setTextLater);
    void chooseRow(int row);
    void setChosenText(const QString& value);

    QPointer<RvDialog> owner_;
    std::optional<QList<RvListObject>> completerList_;
    QList<RvListObject> defaultList_;
    QList<RvListObject> shown_;
    QString defaultTextString_;
    int maxVisibleListSize_ = DEFAULT_MAX_VISIBLE;
    bool valueSelected_ = false;
    std::optional<RvListObject> selectedObject_;
    std::optional<RvListObject> returnObject_;
    ZrnAutoCompleteSelectionListener* listener_ = nullptr;
    bool isRegistered_ = false;
    bool choosing_ = false;
    // The pop-up is a child of the owner window, which may be destroyed before this field.
    QPointer<QFrame> window_;
    QListView* matchedList_ = nullptr;
    QStandardItemModel* matchedListModel_ = nullptr;
    RendererDelegate* delegate_ = nullptr;
    ListCellRenderer* renderer_ = nullptr;
};

} // namespace brelvo
