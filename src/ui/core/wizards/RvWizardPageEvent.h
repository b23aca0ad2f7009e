#pragma once

#include <QString>

namespace brelvo {

class RvWizardPanel;

// What a wizard page tells its wizard: "PAGE_VALID", "PAGE_INVALID", "NEXT_PAGE",
// "FINISH" or "DISABLE_BUTTONS" (concrete wizards may listen for commands of their own).
class RvWizardPageEvent {
public:
    static constexpr const char* PAGE_VALID = "PAGE_VALID";
    static constexpr const char* PAGE_INVALID = "PAGE_INVALID";
    static constexpr const char* NEXT_PAGE = "NEXT_PAGE";
    static constexpr const char* FINISH = "FINISH";
    static constexpr const char* DISABLE_BUTTONS = "DISABLE_BUTTONS";

    RvWizardPageEvent(RvWizardPanel* page, QString command) : page_(page), pageCommand_(std::move(command)) {}

    RvWizardPanel* getSource() const { return page_; }
    const QString& getPageCommand() const { return pageCommand_; }

private:
    RvWizardPanel* page_;
    QString pageCommand_;
};

} // namespace brelvo
