/*
 * Keeps an optional date in a line edit. setDate formats the date with the strict format and can
 * emit "date", while getDate re-reads the text through the same format and keeps the time of day
 * of the last date set. Return and focus-out run acceptTypedText, which reads free text with
 * DateUtils::string2Date and falls back to oldDate_ or the current time. The text colour follows
 * every edit, showing whether string2Date can read it.
 */
#include "ui/core/datepicker/TextFieldDateEditor.h"

#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "ui/core/datepicker/DatePickerColors.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace brelvo {

namespace {

QVariant asVariant(const std::optional<QDateTime>& date) { return date ? QVariant(*date) : QVariant(QDateTime()); }

QDateTime now() { return QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone()); }

} // namespace

TextFieldDateEditor::TextFieldDateEditor(QWidget* parent)
    : QLineEdit(parent), dateFormatter_(LenientDateFormat::longDatePattern(QLocale()), QLocale()) {
    // An empty pattern is invalid, so this replaces the long-pattern formatter from the
    // initialiser list with the medium pattern.
    setDateFormatString(QString());
    setToolTip(datePattern_);
    connect(this, &QLineEdit::returnPressed, this, &TextFieldDateEditor::acceptTypedText);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TextFieldDateEditor::colourText);
    connect(this, &QLineEdit::textChanged, this, &TextFieldDateEditor::colourText);
    calendar_ = now();
}

void TextFieldDateEditor::setDateFormatString(const QString& pattern) {
    StrictDateFormat format(pattern, QLocale());
    // Any invalid pattern falls back to the locale's medium pattern.
    if (!format.isValid()) format = StrictDateFormat(LenientDateFormat::mediumDatePattern(QLocale()), QLocale());
    dateFormatter_ = format;
    datePattern_ = dateFormatter_.pattern();
    setToolTip(datePattern_);
    // Shows the current date again in the new pattern without notifying.
    setDate(date_, false);
}

void TextFieldDateEditor::setDate(const std::optional<QDateTime>& date, bool notify) {
    // `date` may be oldDate_ itself: take it before oldDate_ moves on.
    const std::optional<QDateTime> next = date && date->isValid() ? date : std::nullopt;
    oldDate_ = date_;
    date_ = next;
    if (!date_) {
        setText(QString());
    } else {
        const QTime t = date_->time();
        // The time parts are kept so that getDate can put them back onto a date read from the
        // text, which has no time.
        hours_ = t.hour();
        minutes_ = t.minute();
        seconds_ = t.second();
        millis_ = t.msec();
        setText(dateFormatter_.format(*date_));
        setTextColour(DatePickerColors::normalText());
    }
    // No date is sent as an invalid QDateTime inside the QVariant.
    if (notify) emit propertyChange(QStringLiteral("date"), asVariant(oldDate_), asVariant(date_));
    setCursorPosition(0);
}

std::optional<QDateTime> TextFieldDateEditor::getDate() {
    const std::optional<QDate> read = dateFormatter_.parse(text());
    // Overwrites date_ from the text each call; text the strict format cannot read clears it.
    if (read) date_ = QDateTime(*read, QTime(hours_, minutes_, seconds_, millis_), DateUtils::defaultZone());
    else date_ = std::nullopt;
    return date_;
}

void TextFieldDateEditor::acceptTypedText() {
    // Leaving the field without typing (opening the pop-up, tabbing through) is no new date.
    if (date_ && text() == dateFormatter_.format(*date_)) {
        setCursorPosition(0);
        return;
    }
    // Readable text is taken as a new date and notified; otherwise the field goes back to
    // oldDate_, or to the current time, without notifying.
    if (const std::optional<QDateTime> typed = DateUtils::string2Date(text().trimmed())) {
        setDate(typed, true);
    } else if (oldDate_) {
        setDate(oldDate_, false);
    } else {
        setDate(now(), false);
    }
    setCursorPosition(0);
}

void TextFieldDateEditor::colourText() {
    const QString typed = text();
    // An empty field counts as readable and keeps the normal colour.
    const bool readable = typed.isEmpty() || DateUtils::string2Date(typed).has_value();
    setTextColour(readable ? DatePickerColors::normalText() : DatePickerColors::errorText());
}

void TextFieldDateEditor::setTextColour(const QColor& colour) {
    // Returns early when the colour is already set, so typing does not call setPalette on every
    // keystroke.
    if (palette().color(QPalette::Text) == colour) return;
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

void TextFieldDateEditor::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Moves the cursor to the start so that the beginning of the date is in view.
    setCursorPosition(0);
}

void TextFieldDateEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    acceptTypedText();
}

QSize TextFieldDateEditor::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    if (datePattern_.isEmpty()) return base;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins margins = textMargins();
    // Width is the pattern's text width plus the text margins and 4 px, so a formatted date of
    // that pattern fits.
    const QSize content(fontMetrics().horizontalAdvance(datePattern_) + margins.left() + margins.right() + 4,
                        base.height());
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, this).expandedTo(QSize(0, base.height()));
}

QWidget* TextFieldDateEditor::createDemoWindow() {
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("JTextFieldDateEditor"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new TextFieldDateEditor(window));
    return window;
}

} // namespace brelvo
