#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

// A synchronisation pass first checks that the machine is online and that the Google and
// Brelvo sites answer. Tests must never reach the internet, so those probes knock on a
// closed loopback port unless a test (or the caller's environment) names another address.
// Google's sign-in service likewise: a test that signs in names its own.
class OfflineProbes : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* name : {"BRELVO_ENDPOINT_ONLINE_PROBE", "BRELVO_ENDPOINT_GOOGLE_HOME", "BRELVO_ENDPOINT_BRELVO_WEBSITE",
                                 "BRELVO_ENDPOINT_GOOGLE_LOGIN"}) {
            if (qEnvironmentVariableIsEmpty(name)) qputenv(name, QByteArray("http://127.0.0.1:9"));
        }
    }
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new OfflineProbes);

} // namespace
