#pragma once

#include "ui/core/datepicker/StrictDateFormat.h"

#include <QDateTime>
#include <QLineEdit>
#include <QVariant>
#include <optional>

namespace brelvo {

// A text field for one date. It shows the date in its display pattern (the locale's
// medium date style unless another pattern is set), accepts any date that one of the
// program's typed-date formats reads when Enter is pressed or the field is left, and
// colours text that no format reads while it is being typed. A rejected text falls
// back to the date set before the current one, or to today.
class TextFieldDateEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit TextFieldDateEditor(QWidget* parent = nullptr);

    // The date the text shows (with the time of day last set), or none when it shows
    // none; it becomes the field's date.
    std::optional<QDateTime> getDate();
    // Shows `date` (none empties the field) without notification.
    void setDate(const std::optional<QDateTime>& date) { setDate(date, false); }
    void setDate(const std::optional<QDateTime>& date, bool notify);

    QString getDateFormatString() const { return datePattern_; }
    // An empty or unusable pattern means the locale's medium date style.
    void setDateFormatString(const QString& pattern);
    QWidget* getUiComponent() { return this; }
    QSize sizeHint() const override;

    // Reads the typed text as Enter and leaving the field do.
    void acceptTypedText();
    // The colour the text is drawn in now.
    QColor textColour() const { return palette().color(QPalette::Text); }

    // A window titled "JTextFieldDateEditor" showing one field, for trying it out by hand.
    static QWidget* createDemoWindow();

signals:
    // "date", with the previous and the new date (an invalid QDateTime for none).
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void colourText();
    void setTextColour(const QColor& colour);

    std::optional<QDateTime> date_;
    std::optional<QDateTime> oldDate_;
    StrictDateFormat dateFormatter_;
    QString datePattern_;
    int hours_ = 0, minutes_ = 0, seconds_ = 0, millis_ = 0;
    QDateTime calendar_;
};

} // namespace brelvo
