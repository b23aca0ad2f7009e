#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <memory>

namespace brelvo {

class SyncSource;

// The rows of the sync-source table: a connector's sources without its own local
// calendar, in the order given; one column whose value is the source.
class SyncSourceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SyncSourceTableModel(const QList<std::shared_ptr<SyncSource>>& sources, QObject* parent = nullptr);

    void setModel(const QList<std::shared_ptr<SyncSource>>& sources);
    void removeItem(const std::shared_ptr<SyncSource>& source);
    const QList<std::shared_ptr<SyncSource>>& getModel() const { return sources_; }
    std::shared_ptr<SyncSource> sourceAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Every row opens onto a detail panel, never onto a nested table.
    bool hasChild(int row) const { return row >= 0 && row < sources_.size(); }
    bool isExpandable(int row) const { return hasChild(row); }
    bool isHierarchical(int) const { return false; }

private:
    QList<std::shared_ptr<SyncSource>> sources_;
};

} // namespace brelvo
