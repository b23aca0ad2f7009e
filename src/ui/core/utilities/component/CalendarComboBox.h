#pragma once

#include "ui/core/utilities/renderer/CalendarSourceCbxRenderer.h"

#include <QComboBox>
#include <memory>
#include <optional>

namespace brelvo {

class BrCalendar;

// A combo box for choosing one of the user's calendars, each drawn with its source
// picture, name and colour. One calendar can be named whose row then reads
// "Duplicate Event". The box itself always shows the selected calendar.
class CalendarComboBox : public QComboBox {
    Q_OBJECT
public:
    // One row of the box.
    class UICCalendar {
    public:
        UICCalendar() = default;
        explicit UICCalendar(std::shared_ptr<BrCalendar> calendar) : calendar_(std::move(calendar)) {}
        const std::shared_ptr<BrCalendar>& getCalendar() const { return calendar_; }
        qint64 getPrimaryKey() const;
        // 0 exactly for the same key; -1 without another entry; else by name, never 0.
        int compareTo(const UICCalendar* other) const;
        bool operator==(const UICCalendar& other) const { return calendar_ == other.calendar_; }

    private:
        std::shared_ptr<BrCalendar> calendar_;
    };

    // Draws rows as the calendar renderer does, naming the duplicate's row.
    class CellRenderer : public CalendarSourceCbxRenderer {
    public:
        explicit CellRenderer(std::optional<UICCalendar> selectedCalendar = std::nullopt)
            : selectedCalendar_(std::move(selectedCalendar)) {}
        QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                              bool isSelected, bool cellHasFocus) override;
        const std::optional<UICCalendar>& selectedCalendar() const { return selectedCalendar_; }

    protected:
        std::shared_ptr<BrCalendar> calendarOf(const QVariant& value) const override;

    private:
        std::optional<UICCalendar> selectedCalendar_;
    };

    explicit CalendarComboBox(QWidget* parent = nullptr);
    explicit CalendarComboBox(const QList<std::shared_ptr<BrCalendar>>& calendars, QWidget* parent = nullptr);
    CalendarComboBox(const QList<std::shared_ptr<BrCalendar>>& calendars, std::shared_ptr<BrCalendar> selectedCalendar,
                     QWidget* parent = nullptr);
    ~CalendarComboBox() override;

    // New rows for the calendars, the first selected; the renderer stays.
    void setModel(const QList<std::shared_ptr<BrCalendar>>& calendars);
    std::shared_ptr<BrCalendar> getItemAt(int index) const;
    // The selected calendar; a new, empty calendar when nothing is selected.
    std::shared_ptr<BrCalendar> getSelectedItem() const;
    // A row entry selects its row; a calendar is shown as the selection without
    // becoming a row.
    void setSelectedItem(const UICCalendar& entry);
    void setSelectedItem(const std::shared_ptr<BrCalendar>& calendar);

    CellRenderer* cellRenderer() const { return renderer_.get(); }
    // Prepares the renderer for the box's own display and returns its component.
    QWidget* renderSelected();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void init(std::unique_ptr<CellRenderer> renderer);

    QList<UICCalendar> calendars_;
    std::optional<UICCalendar> outside_;
    std::unique_ptr<CellRenderer> renderer_;
};

} // namespace brelvo

Q_DECLARE_METATYPE(brelvo::CalendarComboBox::UICCalendar)
