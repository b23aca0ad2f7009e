#pragma once

#include "ui/core/utilities/component/OptionPaneAnswerer.h"

#include <QList>
#include <memory>
#include <vector>

namespace brelvo::test {

// Answers each question box with the next button index of `answers` (the first button
// once none is left) and records the question in `asked`, while the result lives.
inline std::unique_ptr<ScopedOptionPaneAnswerer> scriptedAnswers(std::vector<OptionBoxRequest>& asked, QList<int>& answers) {
    return std::make_unique<ScopedOptionPaneAnswerer>([&asked, &answers](const OptionBoxRequest& r) {
        asked.push_back(r);
        return answers.isEmpty() ? OptionBoxAnswer::button(0) : OptionBoxAnswer::button(answers.takeFirst());
    });
}

} // namespace brelvo::test
