#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <mutex>

namespace brelvo {

// The lines of the message log, oldest first. Lines are appended from any thread; the
// list view sees them on the GUI thread, in the order they were added.
class MessageModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit MessageModel(QObject* parent = nullptr);

    // The lines as added so far (any thread).
    int getSize() const;
    QString getElementAt(int index) const;
    QStringList messages() const;

    void addMessage(const QString& text);
    void clearAllMessages();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // Brings the rows the view sees up to the lines (GUI thread).
    void publish();
    void schedulePublish();

    mutable std::mutex mutex_;
    QStringList lines_;
    int clears_ = 0;
    bool publishQueued_ = false;
    // What the view was told about.
    QStringList shown_;
    int shownClears_ = 0;
};

} // namespace brelvo
