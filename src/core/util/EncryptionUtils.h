#pragma once

#include <QByteArray>
#include <QString>

namespace brelvo {

// The fixed password-based cipher of stored passwords and opaque identifiers:
// PBEWithMD5AndDES (PKCS #5 v1.5 key derivation with MD5, DES-CBC, PKCS #5 padding)
// with Base64 output broken into 76-character lines. The result must stay bit-exact:
// stored accounts, event origin ids and the Hub launcher depend on it. The pass
// phrase and salt come from the installation settings, never from the code.
// Every operation is thread-safe; the built-in key is derived once per process.
// Failures raise EncryptionException.
class EncryptionUtils {
public:
    static constexpr const char* PASSPHRASE_KEY = "encryption.passphrase";
    static constexpr const char* SALT_KEY = "encryption.salt"; // 16 hex digits
    static constexpr int ITERATION_COUNT = 19;

    // A null text (absent) gives a null text.
    static QString encrypt(const QString& text);
    static QString decrypt(const QString& text);
    // Two-stage form: enciphered with the built-in key, then again with a key derived
    // from `phrase` (which must be printable ASCII).
    static QString encrypt(const QString& text, const QString& phrase);
    static QString decrypt(const QString& text, const QString& phrase);

    // Base64 as written by encrypt: a line separator after every complete 76-character
    // line, none after a shorter last line.
    static QString toBase64Lines(const QByteArray& bytes, const QString& lineSeparator);

    // Tests: forget the derived key so the next use reads the settings again.
    static void resetForTesting();
};

} // namespace brelvo
