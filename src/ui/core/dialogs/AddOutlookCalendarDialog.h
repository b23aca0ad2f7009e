#pragma once

#include "core/util/RvOutlookDataFile.h"
#include "ui/core/dialogs/NewCalendarDialog.h"

#include <QList>
#include <optional>

class QComboBox;

namespace brelvo {

// Asks for the name of a new Outlook calendar and the Outlook data file to hold it.
class AddOutlookCalendarDialog : public NewCalendarDialog {
    Q_OBJECT
public:
    AddOutlookCalendarDialog(RvDialog* parent, ActionListener* listener, const QList<RvOutlookDataFile>& dataFiles,
                             const std::optional<RvOutlookDataFile>& defaultFile);

    // The data file chosen in the list, or none.
    std::optional<RvOutlookDataFile> getSelectedDataFile() const;
    QComboBox* dataFileBox() const { return pstCbx_; }

private:
    QList<RvOutlookDataFile> dataFiles_;
    QComboBox* pstCbx_ = nullptr;
};

} // namespace brelvo
