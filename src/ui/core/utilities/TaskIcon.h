#pragma once

#include "ui/controller/IconFactory.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The marks of task status and priority, each with its image and display text.
class TaskIcon {
public:
    enum Value { NOT_STARTED, IN_PROGRESS, COMPLETED, BLOCKED, DEFERRED, PRIO_HIGH, PRIO_NORMAL, PRIO_LOW };

    constexpr TaskIcon(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }

    // Loaded once, when the catalogue is first used.
    const QIcon& icon() const;
    const QString& label() const;
    IconFactory::Value image() const;
    QString name() const;

    static QList<TaskIcon> values();
    static std::optional<TaskIcon> valueOf(const QString& name);
    // Tests: the next use builds the catalogue again.
    static void resetForTesting();

private:
    Value value_;
};

} // namespace brelvo
