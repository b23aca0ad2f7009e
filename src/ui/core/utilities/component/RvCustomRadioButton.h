#pragma once

#include <QIcon>
#include <QRadioButton>

class QLabel;

namespace brelvo {

class RvLabel;

// A radio button whose caption is a picture with a text, carried by one child label
// (in the look's own font) laid out to the right of the button's mark.
class RvCustomRadioButton : public QRadioButton {
    Q_OBJECT
public:
    static constexpr int HGAP = 17;

    RvCustomRadioButton(const QString& text, const QIcon& icon, QWidget* parent = nullptr);

    RvLabel* captionLabel() const { return label_; }
    QSize sizeHint() const override;

protected:
    // The whole button, caption included, takes the click.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    RvLabel* label_;
};

} // namespace brelvo
