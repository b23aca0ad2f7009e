/*
 * Holds the log lines in two copies. lines_ is written from any thread under the mutex, while
 * shown_ is what the list view was told about and is touched only on the model's own thread. Every
 * change calls schedulePublish, which publishes at once on that thread or else queues a single
 * publish there. publish then turns the difference between the copies into row removals and
 * insertions.
 */
#include "ui/core/message/MessageModel.h"

#include <QCoreApplication>
#include <QThread>

namespace brelvo {

MessageModel::MessageModel(QObject* parent) : QAbstractListModel(parent) {}

int MessageModel::getSize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(lines_.size());
}

QString MessageModel::getElementAt(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // An index outside the lines gives an empty string.
    return index >= 0 && index < lines_.size() ? lines_.at(index) : QString();
}

QStringList MessageModel::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void MessageModel::addMessage(const QString& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.append(text);
    }
    schedulePublish();
}

void MessageModel::clearAllMessages() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
        // The clear counter lets publish notice a clear even when new lines have arrived since and
        // the list is no shorter than before.
        ++clears_;
    }
    schedulePublish();
}

void MessageModel::schedulePublish() {
    if (QThread::currentThread() == thread()) {
        publish();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Many off-thread changes before the queued call runs share one publish, because it copies
        // the latest lines anyway.
        if (publishQueued_) return;
        publishQueued_ = true;
    }
    QMetaObject::invokeMethod(this, [this] { publish(); }, Qt::QueuedConnection);
}

void MessageModel::publish() {
    QStringList lines;
    int clears = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag is reset under the same lock as the copy, so a line added after the copy queues
        // a new publish.
        publishQueued_ = false;
        lines = lines_;
        clears = clears_;
    }
    // Example: three rows shown, then a clear and two new lines before publish runs. The counters
    // differ, so rows 0 to 2 are removed and rows 0 to 1 are then inserted. Comparing sizes alone
    // would have missed the clear.
    if (clears != shownClears_) {
        shownClears_ = clears;
        if (!shown_.isEmpty()) {
            beginRemoveRows(QModelIndex(), 0, static_cast<int>(shown_.size()) - 1);
            shown_.clear();
            endRemoveRows();
        }
    }
    // Only growth is announced. Without a new clear, the lines can only have grown since the last
    // publish.
    if (lines.size() > shown_.size()) {
        beginInsertRows(QModelIndex(), static_cast<int>(shown_.size()), static_cast<int>(lines.size()) - 1);
        shown_ = lines;
        endInsertRows();
    }
}

int MessageModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(shown_.size()); }

QVariant MessageModel::data(const QModelIndex& index, int role) const {
    // Rows come from shown_, not lines_, so the view never sees a row it was not told about.
    if (!index.isValid() || index.row() >= shown_.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return shown_.at(index.row());
    return {};
}

} // namespace brelvo
