#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

class QWidget;

namespace brelvo {

// What a question or message box would show: the test seam of CustomOptionPane.
struct OptionBoxRequest {
    QString operation;        // the CustomOptionPane operation, as "showYesNoCancelDialog"
    QWidget* parent = nullptr;
    QString title;
    QString message;          // the first message item (plain text, or "<html>…")
    QString linkText;         // a link shown below the message, if any
    QString linkUrl;
    bool hasPasswordField = false;
    int messageType = -1;
    int optionType = -1;
    QStringList options;      // button texts, in order
    int initialOption = 0;    // the button with the first focus
    QList<int> disabledOptions;
    // A panel shown below the message (the box does not own it), and what learns the
    // box that shows it.
    QWidget* content = nullptr;
    std::function<void(QWidget* box)> boxCreated;
};

// How the box was left: the index of the pressed button, or closed with its window.
struct OptionBoxAnswer {
    static constexpr int CLOSED = -1;
    int pressed = CLOSED;
    QString password; // what was typed into the password field, if any

    static OptionBoxAnswer button(int index, QString typed = QString()) { return {index, std::move(typed)}; }
    static OptionBoxAnswer closed(QString typed = QString()) { return {CLOSED, std::move(typed)}; }
};

// Answers boxes in place of the user. Installed, every CustomOptionPane box is
// handed to it instead of being shown.
using OptionPaneAnswerer = std::function<OptionBoxAnswer(const OptionBoxRequest&)>;

// Installs an answerer for its lifetime and records every box it answered. Window
// tests use it: `ScopedOptionPaneAnswerer answers([](auto&) { return OptionBoxAnswer::button(0); });`
class ScopedOptionPaneAnswerer {
public:
    explicit ScopedOptionPaneAnswerer(OptionPaneAnswerer answerer);
    ~ScopedOptionPaneAnswerer();
    ScopedOptionPaneAnswerer(const ScopedOptionPaneAnswerer&) = delete;
    ScopedOptionPaneAnswerer& operator=(const ScopedOptionPaneAnswerer&) = delete;

    std::vector<OptionBoxRequest> requests() const;
    int count() const;
    OptionBoxRequest last() const;

private:
    mutable std::mutex mutex_;
    std::vector<OptionBoxRequest> requests_;
    OptionPaneAnswerer previous_;
};

} // namespace brelvo
