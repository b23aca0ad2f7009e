/*
 * The constructor copies the shipped passphrase and salt into InstallationProperties overrides. It
 * then resets EncryptionUtils so its next use starts from them. The destructor clears these
 * overrides and Platform again.
 */
#include "support/CipherSettings.h"

#include "core/util/EncryptionUtils.h"
#include "core/util/InstallationProperties.h"
#include "core/util/Platform.h"
#include "core/util/PropertiesFile.h"

#include <stdexcept>

namespace brelvo::test {

CipherSettings::CipherSettings() {
    const auto shipped = PropertiesFile::load(QStringLiteral(BV_RESOURCES "/installation.properties"));
    // BV_RESOURCES is a build-time path. Without the file no cipher settings exist, so
    // construction fails.
    if (!shipped) throw std::runtime_error("installation.properties not found under " BV_RESOURCES);
    for (const char* key : {EncryptionUtils::PASSPHRASE_KEY, EncryptionUtils::SALT_KEY}) {
        InstallationProperties::setForTesting(QLatin1String(key), shipped->value(QLatin1String(key)));
    }
    // Reset after the overrides are set, so a key derived earlier is not reused.
    EncryptionUtils::resetForTesting();
}

CipherSettings::~CipherSettings() {
    InstallationProperties::resetForTesting();
    EncryptionUtils::resetForTesting();
    Platform::resetForTesting();
}

} // namespace brelvo::test
