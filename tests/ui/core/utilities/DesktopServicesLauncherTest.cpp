/*
 * Checks that ApplicationLauncher, once given a DesktopServicesLauncher, passes a web address on
 * to UrlOpener, while the file URL never reaches the capturing sink.
 */
#include "core/util/ApplicationLauncher.h"
#include "ui/core/utilities/DesktopServicesLauncher.h"
#include "ui/core/utilities/UrlOpener.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

TEST(DesktopServicesLauncherTest, ProgramPagesReachTheBrowserThroughUrlOpener) {
    QStringList opened;
    UrlOpener::setSinkForTesting([&](const QString& url) { opened << url; });
    ApplicationLauncher::setDesktopLauncher(std::make_shared<DesktopServicesLauncher>());

    ApplicationLauncher::openURL(QStringLiteral("https://www.example.com/help?topic=sync"));
    ApplicationLauncher::openURL(QStringLiteral("file:///etc/passwd"));

    // Both global hooks are cleared before the check. The sink lambda holds a reference to the
    // local list, which ends with this test.
    ApplicationLauncher::setDesktopLauncher(nullptr);
    UrlOpener::resetForTesting();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://www.example.com/help?topic=sync")});
}

} // namespace
