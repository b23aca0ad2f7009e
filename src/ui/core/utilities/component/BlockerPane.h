#pragma once

#include <QWidget>

namespace brelvo {

// A translucent grey veil over a whole dialog that swallows the mouse while a child
// dialog is up. Only setBlocked shows or hides it.
class BlockerPane : public QWidget {
    Q_OBJECT
public:
    explicit BlockerPane(QWidget* parent = nullptr);

    static QColor veilColor() { return QColor(105, 105, 105, 50); }
    void setBlocked(bool blocked);
    bool isBlocked() const { return blocked_; }
    // Showing and hiding from outside is ignored, so the toolkit never changes the veil.
    void setVisible(bool visible) override;
    int repaintCount() const { return repaints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool blocked_ = false;
    bool changing_ = false;
    int repaints_ = 0;
};

} // namespace brelvo
