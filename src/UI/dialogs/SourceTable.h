#pragma once

#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace brelvo {

// What the connector editor needs of its table of sources: the selected source,
// taking a source out of the table (not out of the connector), and whether enough
// sources are left to take one more out. The table sends the commands of its source
// panels ("EDIT_ACCOUNT", "SHARE_CONFIG", "SHARE_WIZARD") to the editor and posts
// ENABLE_SOURCE_REMOVE_BUTTON / DISABLE_SOURCE_REMOVE_BUTTON as its selection changes.
class SourceTable {
public:
    using CommandListener = std::function<void(const QString& command)>;
    using Factory = std::function<std::unique_ptr<SourceTable>(const std::shared_ptr<BrCalendar>&, CommandListener, QWidget* parent)>;

    virtual ~SourceTable() = default;
    virtual QWidget* widget() = 0;
    virtual std::shared_ptr<SyncSource> getSelectedItem() const = 0;
    virtual void deleteSource() = 0;
    virtual bool isDeletableSourcesRemaining() const = 0;
    // Shows the connector's sources again (the removed ones come back).
    virtual void setTableModel(const std::shared_ptr<BrCalendar>& calendar) = 0;

    // The full source table installs its factory; without one a plain list serves.
    static void setFactory(Factory factory);
    static std::unique_ptr<SourceTable> create(const std::shared_ptr<BrCalendar>& calendar, CommandListener listener, QWidget* parent);
};

} // namespace brelvo
