#pragma once

#include <QIcon>
#include <QLabel>

namespace brelvo {

// The program's label: plain text in the default font, leading alignment, and an
// optional picture in front of the text (as the toolkit's labels show both). A label
// made from a picture keeps the look's own font.
class RvLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int ICON_TEXT_GAP = 4;

    explicit RvLabel(QWidget* parent = nullptr);
    explicit RvLabel(const QString& text, QWidget* parent = nullptr);
    explicit RvLabel(const QIcon& icon, QWidget* parent = nullptr);

    // The picture shown before the text; a null icon shows none.
    void setIcon(const QIcon& icon);
    QIcon icon() const { return icon_; }
    bool hasIcon() const { return !icon_.isNull(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize iconSize() const;

    QIcon icon_;
};

} // namespace brelvo
