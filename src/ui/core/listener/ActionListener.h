#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

namespace brelvo {

// One user command sent by a button-like widget: who sent it, the command text and when.
struct ActionEvent {
    static constexpr int ACTION_PERFORMED = 1001;
    QObject* source = nullptr;
    int id = ACTION_PERFORMED;
    QString actionCommand;
    qint64 when = 0;
    int modifiers = 0;
};

// Receives the commands of the program's own widgets (link labels and the like).
class ActionListener {
public:
    virtual ~ActionListener() = default;
    virtual void actionPerformed(const ActionEvent& event) = 0;
};

// An action listener made from a function.
class FunctionActionListener : public ActionListener {
public:
    explicit FunctionActionListener(std::function<void(const ActionEvent&)> f) : f_(std::move(f)) {}
    void actionPerformed(const ActionEvent& event) override {
        if (f_) f_(event);
    }

private:
    std::function<void(const ActionEvent&)> f_;
};

} // namespace brelvo
