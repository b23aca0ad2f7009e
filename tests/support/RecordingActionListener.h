#pragma once

#include "ui/core/listener/ActionListener.h"

#include <QStringList>

namespace brelvo::test {

// Records the command of every action a component fires to it.
class RecordingActionListener : public ActionListener {
public:
    void actionPerformed(const ActionEvent& event) override { commands << event.actionCommand; }
    QStringList commands;
};

} // namespace brelvo::test
