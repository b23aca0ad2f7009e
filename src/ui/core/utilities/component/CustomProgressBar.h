#pragma once

#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace brelvo {

// The start-up strip: a status text under which a row of balls grows, one ball every
// 400 ms up to 18, then starts again, as a sign of life.
class CustomProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int MAX_COUNT = 18;
    static constexpr int PERIOD_MS = 400;

    explicit CustomProgressBar(QWidget* parent = nullptr);
    void setMessage(const QString& text);
    // One tick of the timer.
    void actionPerformed();
    int ballCount() const { return static_cast<int>(iconLbls_.size()); }
    QString message() const;

private:
    void reset();

    QPixmap ballIcon_;
    QList<QLabel*> iconLbls_;
    QLabel* textLbl_ = nullptr;
    QHBoxLayout* balls_ = nullptr;
    QTimer timer_;
    int imageCount_ = 0;
};

} // namespace brelvo
