#pragma once

#include "ui/core/dialogs/contact/ObservableModel.h"

#include <QList>
#include <QWidget>

class QComboBox;

namespace brelvo {

class ContactModel;
class RvTextArea;
class RvTextField;

// The "Details" tab of the contact dialog: the contact's professional and personal texts
// (department, office, manager, assistant, job title, company, profession, spouse, notes).
class ContactDetailsView : public QWidget, public ModelObserver {
    Q_OBJECT
public:
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 8;
    static constexpr int textFldSize = 220;
    static constexpr int HEIGHT_PROFDETAILS_PANEL = 135;
    static constexpr int HEIGHT_NOTES_SCROLLPNL = 215;

    explicit ContactDetailsView(ContactModel* model, QWidget* parent = nullptr);

    // Department, office, manager, assistant, profession, spouse, job title, company,
    // notes and the (unfilled) sync-with box.
    QList<QWidget*> getComponentList() const { return components_; }
    void setFieldsEnabled(bool enabled);
    // Rebinds the view and reloads its inputs.
    void setModel(ContactModel* model);
    void saveTextToModel();
    using QWidget::update;
    void update(ObservableModel* model, const QVariant& argument) override;

    RvTextField* departmentField() const { return deptFld_; }
    RvTextField* officeField() const { return officeFld_; }
    RvTextField* managerField() const { return mgrFld_; }
    RvTextField* assistantField() const { return asstFld_; }
    RvTextField* jobTitleField() const { return jobTitleFld_; }
    RvTextField* companyField() const { return companyFld_; }
    RvTextField* professionField() const { return professionFld_; }
    RvTextField* spouseField() const { return spouseFld_; }
    RvTextArea* notesArea() const { return notesTxtArea_; }

private:
    void init();
    void loadContact();
    void drawGui();

    ContactModel* model_;
    RvTextField* deptFld_ = nullptr;
    RvTextField* officeFld_ = nullptr;
    RvTextField* mgrFld_ = nullptr;
    RvTextField* asstFld_ = nullptr;
    RvTextField* jobTitleFld_ = nullptr;
    RvTextField* companyFld_ = nullptr;
    RvTextField* professionFld_ = nullptr;
    RvTextField* spouseFld_ = nullptr;
    RvTextArea* notesTxtArea_ = nullptr;
    QComboBox* syncWithCbx_ = nullptr;
    QList<QWidget*> components_;
};

} // namespace brelvo
