#include "core/business/BConfiguration.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/SystemProperties.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Every widget test needs one QApplication (offscreen) and the installation's
// resources: the message bundle is read from the source tree's resources folder.
class UiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Usage reports of the commands under test go to a closed local port, never out.
        if (qEnvironmentVariableIsEmpty("BRELVO_ENDPOINT_ANALYTICS")) qputenv("BRELVO_ENDPOINT_ANALYTICS", "http://127.0.0.1:1");
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "bv_ui_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        brelvo::ApplicationLauncher::setBrelvoDirectoryForTesting(QStringLiteral(BV_RESOURCES));
        brelvo::SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
        brelvo::BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES));
    }
};

// A store fixture clears the process properties when it ends; every widget test starts
// again as this program.
class ProductProperty : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        if (!brelvo::SystemProperties::get(QStringLiteral("brelvo.product")))
            brelvo::SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
    }
};

[[maybe_unused]] const bool productListener = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProductProperty);
    return true;
}();

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new UiTestEnvironment);

} // namespace
