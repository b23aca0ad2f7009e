#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

namespace brelvo {

// The header band of a preference page: title, description and the page's picture
// over a gradient. Invisible until it is filled.
class PreferencesDecorationPanel : public QWidget {
    Q_OBJECT
public:
    explicit PreferencesDecorationPanel(QWidget* parent = nullptr);

    void setComponentValues(const QString& title, const QString& description, const QIcon& icon);
    QLabel* titleLabel() const { return prefTitleLbl_; }
    QLabel* descriptionLabel() const { return prefDescriptionLbl_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* prefTitleLbl_ = nullptr;
    QLabel* prefDescriptionLbl_ = nullptr;
    QLabel* prefImageLbl_ = nullptr;
};

} // namespace brelvo
