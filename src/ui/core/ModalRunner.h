#pragma once

#include <functional>

class QDialog;

namespace brelvo {

// Shows a modal dialog and returns when it has closed. Window tests install their own
// runner, which drives the dialog and closes it, so nothing waits for a user.
class ModalRunner {
public:
    static int run(QDialog* dialog);
    static void setForTesting(std::function<int(QDialog*)> runner);
    static void resetForTesting();
};

} // namespace brelvo
