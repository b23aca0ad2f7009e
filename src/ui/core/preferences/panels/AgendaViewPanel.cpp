/*
 * Builds the agenda page: a fixed, non-editable list of ranges from AgendaTime::values() and a
 * skip-empty-days check box. Values are read from the list by position, and written back by
 * matching a range's text.
 */
#include "ui/core/preferences/panels/AgendaViewPanel.h"

#include "ui/core/utilities/AgendaTime.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"

#include <QCheckBox>
#include <QGridLayout>

namespace brelvo {

namespace {
const QString RANGE = QStringLiteral("agenda.range");
const QString RANGE_TYPE = QStringLiteral("agenda.range_type");
const QString RANGE_VALUE = QStringLiteral("agenda.range_value");
const QString SKIP = QStringLiteral("agenda.skip_empty_days");

// Gives the shown text and the stored "agenda.range" value, the count, a space and the label.
// setValues relies on the two being the same.
QString entryText(const AgendaTime& range) { return QString::number(range.getValue()) + QLatin1Char(' ') + range.getLabel(); }
} // namespace

AgendaViewPanel::AgendaViewPanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.view.agenda"));
    QLabel* rangeLbl = smallLabel(text("preferences.view.agenda.range"), this);
    QStringList entries;
    for (const AgendaTime& range : AgendaTime::values()) entries << entryText(range);
    rangeCbx_ = new RvAutoCompletionComboBox(entries, this);
    rangeCbx_->setEditable(false);
    rangeCbx_->setFixedWidth(100);
    rangeCbx_->setCurrentIndex(0);
    skipChk_ = new QCheckBox(text("preferences.view.agenda.skip_empty_days"), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, 5, 0);
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(COMPONENT_GAP);
    grid->addWidget(rangeLbl, 0, 0, Qt::AlignTop);
    grid->addWidget(rangeCbx_, 0, 1, Qt::AlignLeft);
    grid->addWidget(skipChk_, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
}

// These two widgets are the ones the dialog watches for edits.
QList<QWidget*> AgendaViewPanel::getComponentList() const { return {rangeCbx_, skipChk_}; }

// The range is taken by position: two ranges would show the same text if the unit texts
// were missing, and the stored unit and count must be those of the chosen one.
QMap<QString, QString> AgendaViewPanel::getValues() const {
    QMap<QString, QString> values;
    const QList<AgendaTime> ranges = AgendaTime::values();
    const int index = rangeCbx_->currentIndex();
    // With no selection, index -1, none of the three range keys is written; only the skip flag is.
    if (index >= 0 && index < ranges.size()) {
        values.insert(RANGE, entryText(ranges[index]));
        values.insert(RANGE_TYPE, ranges[index].getUnit());
        values.insert(RANGE_VALUE, QString::number(ranges[index].getValue()));
    }
    values.insert(SKIP, skipChk_->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    return values;
}

void AgendaViewPanel::setValues(const QMap<QString, QString>& values) {
    const auto range = values.constFind(RANGE);
    // With no stored range, the list shows AgendaTime::TWO_DAY, used as a row index. A stored text
    // that matches no row leaves the current row as it is.
    if (range == values.cend()) {
        rangeCbx_->setCurrentIndex(AgendaTime::TWO_DAY);
    } else {
        const int index = rangeCbx_->findText(*range);
        if (index >= 0) rangeCbx_->setCurrentIndex(index);
    }
    const auto skip = values.constFind(SKIP);
    // Only an exact "true" or "false" is read, and the comparison is case-sensitive. A missing
    // value checks the box, and any other text leaves it unchanged.
    if (skip == values.cend() || *skip == QLatin1String("true")) skipChk_->setChecked(true);
    else if (*skip == QLatin1String("false")) skipChk_->setChecked(false);
}

} // namespace brelvo
