#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace brelvo {

class LinkLabel;
class URLActionListener;

// A click-toggled information balloon beside a small anchor widget: every mouse release
// over the anchor shows it when hidden and hides it when shown. A built-in content of
// each PanelType holds a picture, a short text, a page link and a close button; a caller
// may hand in its own panel instead. Each showing builds a new balloon window around the
// same content, with the shape values in force at that moment.
class RvBalloonTip : public QObject {
    Q_OBJECT
public:
    enum class PanelType : int { HUB, MULTISYNC, UPGRADE, THIRTY_BOXES, REMOVE_DUPLICATES };

    RvBalloonTip(QWidget* clickComponent, PanelType type);
    // `panel` must not be null; the balloon takes it over.
    RvBalloonTip(QWidget* clickComponent, QWidget* panel);
    ~RvBalloonTip() override;

    void toggleTip();
    void setArrowLeftRatio(double value) { arrowLeftRatio_ = value; }
    void setArrowRightRatio(double value) { arrowRightRatio_ = value; }
    void setVertexPosition(double value) { vertexPosition_ = value; }
    void setBalloonSizeRatio(double value) { balloonSizeRatio_ = value; }
    void setCornerSize(int value) { cornerSize_ = value; }
    // "CLOSE" hides the balloon; other commands do nothing.
    void actionPerformed(const QString& command);

    bool isTipVisible() const;
    // The balloon window of the latest showing; null before the first.
    QWidget* customTip() const { return customTip_; }
    QWidget* balloonPanel() const { return balloonPanel_; }
    QWidget* clickComponent() const { return clickComponent_; }
    QLabel* iconLabel() const { return iconLbl_; }
    QLabel* infoLabel() const { return infoLbl_; }
    QPushButton* closeButton() const { return closeBtn_; }
    LinkLabel* link() const { return userLnk_; }
    // The page the built-in link opens; empty for a caller's panel.
    QString linkUrl() const;
    double arrowLeftRatio() const { return arrowLeftRatio_; }
    double arrowRightRatio() const { return arrowRightRatio_; }
    double vertexPosition() const { return vertexPosition_; }
    double balloonSizeRatio() const { return balloonSizeRatio_; }
    int cornerSize() const { return cornerSize_; }

    static constexpr const char* CLOSE_COMMAND = "CLOSE";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init(QWidget* clickComponent);
    void buildDefaultPanel(PanelType type);
    void showTip();

    QPointer<QWidget> clickComponent_;
    QPointer<QWidget> balloonPanel_;
    QPointer<QWidget> customTip_;
    QLabel* iconLbl_ = nullptr;
    QLabel* infoLbl_ = nullptr;
    QPushButton* closeBtn_ = nullptr;
    LinkLabel* userLnk_ = nullptr;
    std::unique_ptr<URLActionListener> linkListener_;
    QString upgradeUrl_;
    double arrowLeftRatio_ = 0.62;
    double arrowRightRatio_ = 0.25;
    double vertexPosition_ = 0.92;
    double balloonSizeRatio_ = 0.8;
    int cornerSize_ = 5;
};

} // namespace brelvo
