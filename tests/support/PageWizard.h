#pragma once

#include "ui/core/wizards/RvWizardController.h"

#include <QListWidget>
#include <QStringList>

namespace brelvo::test {

// Records the page events a page fires.
class RecordingPageListener : public RvWizardPageListener {
public:
    void pageEventOccurred(const RvWizardPageEvent& event) override { commands << event.getPageCommand(); }
    QStringList commands;
};

// The texts of a page's list, or of only its rows that are enabled (can be ticked).
inline QStringList listRows(const QListWidget* list, bool enabledOnly = false) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (!enabledOnly || (list->item(i)->flags() & Qt::ItemIsEnabled)) names << list->item(i)->text();
    return names;
}

// A wizard of one page under test and a blank page that Next leads to.
class PageWizard : public RvWizardController {
public:
    class After : public RvWizardPanel {
    public:
        WizardValues getValues() override { return {}; }
        bool isPageValid() override { return true; }
        void setValues(const WizardValues&) override {}
    };

    explicit PageWizard(RvWizardPanel* page, const WizardValues& start = {}) : page(page) {
        addNavigationProperty(PageNavigationProperty(page, after));
        values_ = start;
        page->setValues(values_);
        setContentPanel(page);
        setPageList({page, after});
    }
    bool leftThePage() const { return getCurrentPage() == after; }

    RvWizardPanel* page;
    After* after = new After;
};

} // namespace brelvo::test
