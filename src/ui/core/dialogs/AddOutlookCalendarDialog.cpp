/*
 * Extends the new-calendar dialog with an explanation and a combo box of Outlook data files,
 * placed below the shared rows laid out by `placeCommonRows`. The combo's indexes match
 * `dataFiles_`, so `getSelectedDataFile` maps the current index straight back to the stored entry.
 */
#include "ui/core/dialogs/AddOutlookCalendarDialog.h"

#include "core/business/BConfiguration.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace brelvo {

AddOutlookCalendarDialog::AddOutlookCalendarDialog(RvDialog* parent, ActionListener* listener, const QList<RvOutlookDataFile>& dataFiles,
                                                   const std::optional<RvOutlookDataFile>& defaultFile)
    : NewCalendarDialog(parent, QStringLiteral("wizard.calendar.outlook.add_cal"), QSize(300, 180)), dataFiles_(dataFiles) {
    auto* pstExplainLbl = new QLabel(QStringLiteral("<html>") + BConfiguration::getLocaleString(QStringLiteral("wizard.calendar.outlook.add_cal.pst_explain")),
                                     this);
    pstExplainLbl->setTextFormat(Qt::RichText);
    pstExplainLbl->setWordWrap(true);
    auto* pstLbl = new QLabel(BConfiguration::getLocaleString(QStringLiteral("wizard.calendar.outlook.add_cal.pst")), this);
    pstLbl->setTextFormat(Qt::PlainText);
    pstLbl->setFont(nameLbl_->font());
    pstCbx_ = new QComboBox(this);
    for (const RvOutlookDataFile& file : dataFiles_) pstCbx_->addItem(file.toString());
    // The default is matched with `equals`. When several files match, the last one wins; when none
    // does, the first file stays selected.
    if (defaultFile) {
        for (qsizetype i = 0; i < dataFiles_.size(); ++i) {
            if (dataFiles_[i].equals(*defaultFile)) pstCbx_->setCurrentIndex(static_cast<int>(i));
        }
    }

    // `placeCommonRows` returns the bottom edge of the name row; the new rows stack below it.
    const int nameBottom = placeCommonRows();
    auto* layout = static_cast<ExplicitLayout*>(this->layout());
    const int explainTop = nameBottom + VGAP;
    // The explanation's height is taken for the dialog's inner width, so a long text gets enough
    // wrapped lines.
    const int explainHeight = std::max(pstExplainLbl->heightForWidth(width() - 2 * BORDER_GAP), pstExplainLbl->sizeHint().height());
    layout->addWidget(pstExplainLbl, {[=](const QRect& r) { return QRect(BORDER_GAP, explainTop, r.width() - 2 * BORDER_GAP, explainHeight); }, nullptr});
    const int pstTop = explainTop + explainHeight + VGAP;
    const QSize pstSize = pstLbl->sizeHint();
    layout->addWidget(pstLbl, {[=](const QRect&) { return QRect(BORDER_GAP, pstTop, pstSize.width(), pstSize.height()); }, nullptr});
    // The combo box lines up with the name row's field: its left edge is the name label's width
    // plus the gap.
    const int nameLeft = BORDER_GAP + nameLbl_->sizeHint().width() + HGAP;
    const int boxHeight = pstCbx_->sizeHint().height();
    layout->addWidget(pstCbx_, {[=](const QRect& r) { return QRect(nameLeft, pstTop, r.width() - BORDER_GAP - nameLeft, boxHeight); }, nullptr});
    centreOnParent();
    addActionListeners(listener);
}

std::optional<RvOutlookDataFile> AddOutlookCalendarDialog::getSelectedDataFile() const {
    const int index = pstCbx_->currentIndex();
    // An empty list, where the index is -1, gives none.
    if (index < 0 || index >= dataFiles_.size()) return std::nullopt;
    return dataFiles_[index];
}

} // namespace brelvo
