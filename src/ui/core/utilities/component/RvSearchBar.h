#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;
class QTextDocument;

namespace brelvo {

class RvTextField;

// A one-line search box with a grey hint and a small clear button inside its frame.
// Enter announces a search on the bus; clearing the box announces that it is over.
class RvSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit RvSearchBar(QWidget* parent = nullptr);

    QString getSearchString() const;
    void setSearchString(const QString& text);
    // Empties the box and gives it the keyboard focus.
    void giveFocus();
    // Whether the box holds the keyboard focus.
    bool hasFocus() const;

    RvTextField* searchField() const { return searchFld_; }
    QLabel* clearLabel() const { return clearLbl_; }
    QString defaultString() const { return defaultString_; }
    bool isTyped() const { return isTyped_; }
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear();

    RvTextField* searchFld_;
    QLabel* clearLbl_;
    QIcon clearIcon_, clearHoverIcon_;
    QString defaultString_;
    bool isTyped_ = false;
};

} // namespace brelvo
