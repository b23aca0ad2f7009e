#pragma once

#include <QLineEdit>

class QAction;
class QMenu;

namespace brelvo {

// The program's one-line text input: a character limit that refuses, with an error
// box, any edit that would make the text longer (typing, paste, drop, input method);
// a Cut/Copy/Paste menu; undo on Ctrl+Z and redo on Ctrl+R; select-all on a double
// click; and a tool tip with the whole text.
class RvTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit RvTextField(QWidget* parent = nullptr) : RvTextField(0, parent) {}
    explicit RvTextField(int columns, QWidget* parent = nullptr);
    ~RvTextField() override;

    void setCharLimit(int limit) { charLimit_ = limit; }
    int getCharLimit() const { return charLimit_; }
    void disableAutoToolTip(bool disabled) { disableAutoToolTip_ = disabled; }

    // The program's text: "&lt;"/"&gt;" become "<"/">". A text longer than the limit is
    // kept whole (stored data is never cut) and logged.
    void setText(const QString& text);
    QString getText() const { return text(); }

    // The full-text tool tip ("<html>…"); empty for a blank text.
    QString getFormattedString();
    // The edit menu as the field's state allows it now (the caller owns it).
    QMenu* createPopupMenu();
    QSize sizeHint() const override;

    // Tests: is the limit box waiting to be shown?
    bool limitBoxPending() const { return limitBoxPending_; }

signals:
    // A cut or paste through the menu changed the text (screens re-validate on it).
    void editedThroughMenu();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class RvTextFieldLimit;
    bool refuses(const QString& proposed) const;
    void scheduleLimitBox() const;

    int columns_ = 0;
    int charLimit_;
    int acceptedLength_ = 0;
    bool programmatic_ = false;
    bool disableAutoToolTip_ = false;
    mutable bool limitBoxPending_ = false;
};

} // namespace brelvo
