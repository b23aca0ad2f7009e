#pragma once

#include "ui/core/listener/KeyListener.h"

#include <QComboBox>
#include <QMutex>

namespace brelvo {

// The editable combo box that completes typed text from its items, in the normal font
// and 22 pixels high. The account box (made without items) passes one of every three
// key events of its editor to its owner's key listener; the item box drops listeners.
class RvAutoCompletionComboBox : public QComboBox, public KeyListener {
    Q_OBJECT
public:
    static constexpr int PREFERRED_HEIGHT = 22;

    // The account box.
    explicit RvAutoCompletionComboBox(QWidget* parent = nullptr);
    // The item box.
    explicit RvAutoCompletionComboBox(const QStringList& items, QWidget* parent = nullptr);

    QString getText() const;
    void setText(const QString& text);

    // Strict completion keeps the text to a beginning of some item.
    void setStrict(bool strict);
    bool isStrict() const { return strict_; }

    // Account box: the box listens to its editor once more and `listener` replaces the
    // owner's listener. Item box: nothing happens. The box does not own the listener.
    void addKeyListener(KeyListener* listener);
    bool isForAccountBox() const { return forAccountBox_; }

    void keyPressed(QKeyEvent* event) override;
    void keyTyped(QKeyEvent* event) override;
    void keyReleased(QKeyEvent* event) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    // True when the event is the one of three that goes on.
    bool passes();

    KeyListener* externalListener_ = nullptr;
    int keyStrokeSuppress_ = 0;
    int registrations_ = 0;
    bool forAccountBox_;
    bool strict_ = false;
    QMutex lock_;
};

} // namespace brelvo
