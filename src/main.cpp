#include "run/BrelvoZovadiv.h"
#include "run/StartupMessageSink.h"
#include "core/util/ApplicationLauncher.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "ui/core/utilities/DesktopServicesLauncher.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class MessageBoxSink : public brelvo::StartupMessageSink {
public:
    void showError(const QString& title, const QString& text) override { QMessageBox::critical(nullptr, title, text); }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    brelvo::BrelvoZovadiv::setMessageSink(std::make_shared<MessageBoxSink>());
    brelvo::ApplicationLauncher::setDesktopLauncher(std::make_shared<brelvo::DesktopServicesLauncher>());
    brelvo::OutlookServicePool::install();
    const auto outcome = brelvo::BrelvoZovadiv::main(app.arguments().mid(1));
    if (!outcome.keepRunning) return outcome.exitStatus;
    return app.exec();
}
