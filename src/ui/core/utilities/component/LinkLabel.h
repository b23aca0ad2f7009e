#pragma once

#include "ui/core/listener/ActionListener.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <memory>
#include <vector>

namespace brelvo {

// The program's hyperlink: a label that underlines (plain link) or recolours (page
// link) its text under the pointer and sends a command to its listeners on a click.
// What a click does is up to the listener, typically a URLActionListener.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
    LinkLabel(const QString& text, const QIcon& icon, QWidget* parent = nullptr);
    LinkLabel(const QString& text, const QIcon& icon, bool pageLink, QWidget* parent = nullptr);
    ~LinkLabel() override;

    // Listeners are called from the last registered to the first; the label does not own them.
    void addActionListener(ActionListener* listener);
    // Adds a listener made from a function; the label owns it. Returns it for removal.
    ActionListener* addActionListener(std::function<void(const ActionEvent&)> f);
    void removeActionListener(ActionListener* listener);

    void setActionCommand(const QString& command) { actionCommand_ = command; }
    QString getActionCommand() const { return actionCommand_; }
    // The link colour shown while a page link is hovered and while enabled.
    void setColor(const QColor& colour) { color_ = colour; }
    QColor color() const { return color_; }
    // Recolours the text only; clicks are still delivered.
    void setEnabled(bool enabled);
    bool isLinkEnabled() const { return enabled_; }
    bool isPageLink() const { return pageLink_; }
    bool isHovered() const { return hovered_; }
    // The label's own text, as given to it (without the underline markup).
    QString linkText() const { return text_; }
    QColor textColor() const;
    // Puts the text left of the image (the image comes first otherwise).
    void setTextLeftOfImage(bool textFirst);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void init(const QString& text, const QIcon& icon, bool pageLink, bool programFont);
    void showText(bool underlined);
    void placeImage();
    void positionImage();
    void setTextColor(const QColor& colour);
    void fire();

    QString text_;
    QString actionCommand_;
    QColor color_{102, 102, 102};
    QColor shownColor_;
    bool enabled_ = true;
    bool pageLink_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
    bool textLeftOfImage_ = false;
    QLabel* iconLabel_ = nullptr;
    std::vector<ActionListener*> listeners_;
    std::vector<std::unique_ptr<ActionListener>> owned_;
};

} // namespace brelvo
