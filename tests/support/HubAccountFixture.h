#pragma once

#include "core/model/Account.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "ui/core/ManagerFactory.h"

#include <gtest/gtest.h>
#include <memory>

namespace brelvo::test {

// A fresh store, a fake Hub on 127.0.0.1 as the Hub's host and ann's Hub account, for
// the pages that reach the Hub.
class HubAccountFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Endpoints::setForTesting(QStringLiteral("hub.host"), server.url());
        account->setAccountType(AccountType::BRELVO);
    }
    void TearDown() override {
        ManagerFactory::resetForTesting();
        Endpoints::resetForTesting();
    }

    StoreFixture store;
    CipherSettings cipher;
    FakeHttpServer server;
    std::shared_ptr<Account> account = std::make_shared<Account>(QStringLiteral("ann@example.com"), QStringLiteral("secret"));
};

} // namespace brelvo::test
