/*
 * Maps each TaskIcon value to its image, display label and name through a fixed table. Every
 * accessor indexes that table by the enum value. Icons and labels are built once, under a mutex,
 * into a shared catalogue. Later calls reuse the catalogue until resetForTesting drops it, and the
 * next use then rebuilds it.
 */
#include "ui/core/utilities/TaskIcon.h"

#include "core/business/BConfiguration.h"

#include <QMutex>
#include <array>
#include <memory>

namespace brelvo {

namespace {

struct Entry {
    const char* name;
    IconFactory::Value image;
    const char* key;
};

// Row i belongs to enum value i. Reordering either the rows or the enum would give every accessor
// the wrong image, label and name.
constexpr std::array<Entry, 8> entries{{
    {"NOT_STARTED", IconFactory::TASK_NOT_STARTED, "task.status.not_started"},
    {"IN_PROGRESS", IconFactory::TASK_IN_PROGRESS, "task.status.in_progress"},
    {"COMPLETED", IconFactory::TASK_COMPLETE, "task.status.completed"},
    {"BLOCKED", IconFactory::TASK_BLOCKED, "task.status.blocked"},
    {"DEFERRED", IconFactory::TASK_DEFERRED, "task.status.deferred"},
    {"PRIO_HIGH", IconFactory::TASK_HIGH, "task.priority.high"},
    {"PRIO_NORMAL", IconFactory::TASK_NORMAL, "task.priority.normal"},
    {"PRIO_LOW", IconFactory::TASK_LOW, "task.priority.low"},
}};

struct Catalogue {
    std::array<QIcon, 8> icons;
    std::array<QString, 8> labels;
};

QMutex mutex;
std::shared_ptr<const Catalogue> catalogue;

// Builds the icons and locale labels on the first call only. Every later call returns the same
// catalogue until resetForTesting clears the pointer.
std::shared_ptr<const Catalogue> built() {
    QMutexLocker lock(&mutex);
    if (!catalogue) {
        auto c = std::make_shared<Catalogue>();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            c->icons[i] = IconFactory(entries[i].image).getIcon();
            c->labels[i] = BConfiguration::getLocaleString(QString::fromLatin1(entries[i].key));
        }
        catalogue = c;
    }
    return catalogue;
}

} // namespace

const QIcon& TaskIcon::icon() const { return built()->icons[value_]; }
const QString& TaskIcon::label() const { return built()->labels[value_]; }
IconFactory::Value TaskIcon::image() const { return entries[value_].image; }
QString TaskIcon::name() const { return QString::fromLatin1(entries[value_].name); }

QList<TaskIcon> TaskIcon::values() {
    QList<TaskIcon> out;
    for (int i = 0; i < int(entries.size()); ++i) out.append(TaskIcon(static_cast<Value>(i)));
    return out;
}

// A linear, case-sensitive search by enum name. For example, "PRIO_LOW" gives PRIO_LOW, while
// "prio_low" or an unknown name gives none.
std::optional<TaskIcon> TaskIcon::valueOf(const QString& name) {
    for (const TaskIcon& t : values())
        if (t.name() == name) return t;
    return std::nullopt;
}

void TaskIcon::resetForTesting() {
    QMutexLocker lock(&mutex);
    catalogue.reset();
}

} // namespace brelvo
