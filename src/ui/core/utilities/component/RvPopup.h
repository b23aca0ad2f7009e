#pragma once

#include "ui/core/listener/ActionListener.h"

#include <QFrame>
#include <QIcon>
#include <vector>

class QLabel;
class QToolButton;

namespace brelvo {

// A pop-up with a coloured title bar (title and close button) above one content. The
// pop-up does not close itself: the close button's listeners do.
class RvPopup : public QFrame {
    Q_OBJECT
public:
    static constexpr int TITLE_HEIGHT = 20;
    static constexpr int BORDER = 2;

    explicit RvPopup(QWidget* parent = nullptr);

    // The listener is told the close button's command; the pop-up does not own it.
    void addActionListener(ActionListener* listener);
    void setCloseCommand(const QString& command) { closeCommand_ = command; }
    QString closeCommand() const { return closeCommand_; }
    void setTitle(const QString& title);
    QString getTitle() const;
    // Shows `content` below the title bar (replacing the earlier content) and returns it.
    QWidget* addContent(QWidget* content);

    QWidget* mainPanel() const { return mainPanel_; }
    QWidget* headerPanel() const { return headerPanel_; }
    QWidget* contentPanel() const { return contentPanel_; }
    QLabel* titleLabel() const { return titleLbl_; }
    QToolButton* closeButton() const { return closeBtn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon closeIcon_;
    QWidget* mainPanel_;
    QWidget* headerPanel_;
    QWidget* contentPanel_;
    QWidget* content_ = nullptr;
    QLabel* titleLbl_;
    QToolButton* closeBtn_;
    QString closeCommand_ = QStringLiteral("Close");
    std::vector<ActionListener*> listeners_;
};

} // namespace brelvo
