#pragma once

#include "support/FakeHttpServer.h"
#include "ui/core/UIAnalyticsController.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace brelvo::test {

// The actions a fake usage tracker was told of, in order ("SYNCHRONIZE_BYF5", ...), once
// the reports still under way have arrived.
inline QStringList reportedActions(const FakeHttpServer& tracker) {
    EXPECT_TRUE(UIAnalyticsController::getInstance().waitUntilIdleForTesting(10000));
    QStringList names;
    for (const auto& r : tracker.requests()) names << r.params.value(QStringLiteral("utmdt")).section(QLatin1Char('-'), 1);
    return names;
}

} // namespace brelvo::test
