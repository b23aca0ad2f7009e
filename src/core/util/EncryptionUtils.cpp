/*
 * Implements the built-in password cipher with OpenSSL: a private library context supplies DES-CBC
 * and MD5, deriveKey turns a pass phrase and salt into a DES key and IV, and runCipher enciphers
 * or deciphers with them. The built-in key is read from the installation settings on first use
 * under keyMutex, then cached along with its salt, or its failure message is cached instead.
 * encrypt goes from text to UTF-8, through runCipher, to line-broken Base64, and decrypt walks the
 * same path back. The phrase forms wrap the built-in layer in a second layer whose key comes from
 * the phrase and the built-in salt.
 */
#include "core/util/EncryptionUtils.h"

#include "core/exception/EncryptionException.h"
#include "core/util/InstallationProperties.h"
#include "core/util/Platform.h"

#include <QMutex>
#include <QMutexLocker>
#include <array>
#include <log4cxx/logger.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("EncryptionUtils");

constexpr int SALT_LENGTH = 8;
// 57 input bytes encode to exactly 76 Base64 characters (57 / 3 * 4), which gives the 76-character
// lines.
constexpr int BASE64_LINE_BYTES = 57;

// DES-CBC key and initialisation vector, both taken from the PKCS #5 v1.5 digest.
struct DesKey {
    std::array<unsigned char, 8> key{};
    std::array<unsigned char, 8> iv{};
};

// Reports the oldest error queued on this thread and clears the rest, so a later failure does not
// show a stale entry.
std::string openSslError() {
    const unsigned long code = ERR_get_error();
    if (code == 0) return "unknown OpenSSL failure";
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    ERR_clear_error();
    return buffer;
}

// DES lives in OpenSSL's legacy provider; a library context of our own keeps the
// legacy provider away from every other user of OpenSSL in the process.
struct Algorithms {
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* des = nullptr;
    EVP_MD* md5 = nullptr;
    std::string failure;
};

const Algorithms& algorithms() {
    // The static initialiser builds this once, thread-safely; a failure is recorded rather than
    // thrown, so every later call reports the same message through requireAlgorithms.
    static const Algorithms instance = [] {
        Algorithms a;
        a.context = OSSL_LIB_CTX_new();
        // The legacy provider supplies DES and the default provider supplies MD5, both in this
        // private context.
        if (!a.context || !OSSL_PROVIDER_load(a.context, "legacy") || !OSSL_PROVIDER_load(a.context, "default")) {
            a.failure = "PBEWithMD5AndDES unavailable: " + openSslError();
            return a;
        }
        a.des = EVP_CIPHER_fetch(a.context, "DES-CBC", nullptr);
        a.md5 = EVP_MD_fetch(a.context, "MD5", nullptr);
        if (!a.des || !a.md5) a.failure = "PBEWithMD5AndDES unavailable: " + openSslError();
        return a;
    }();
    return instance;
}

const Algorithms& requireAlgorithms() {
    const Algorithms& a = algorithms();
    if (!a.failure.empty()) throw EncryptionException(a.failure);
    return a;
}

// PBKDF1: MD5 applied `count` times to pass phrase || salt.
DesKey deriveKey(const QByteArray& passphrase, const QByteArray& salt) {
    const Algorithms& a = requireAlgorithms();
    QByteArray digest = passphrase + salt;
    // Each round hashes the previous digest: round one hashes passphrase || salt, and rounds two
    // to 19 rehash the 16-byte MD5 output.
    for (int i = 0; i < EncryptionUtils::ITERATION_COUNT; ++i) {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!EVP_Digest(digest.constData(), static_cast<size_t>(digest.size()), out, &length, a.md5, nullptr)) {
            throw EncryptionException("Key derivation failed: " + openSslError());
        }
        digest = QByteArray(reinterpret_cast<const char*>(out), static_cast<int>(length));
    }
    DesKey k;
    // The final 16-byte digest splits in two: bytes 0-7 become the DES key and bytes 8-15 the IV.
    std::copy_n(digest.constData(), 8, k.key.begin());
    std::copy_n(digest.constData() + 8, 8, k.iv.begin());
    return k;
}

// The password-based key takes one byte per character and accepts printable ASCII only.
QByteArray passphraseBytes(const QString& phrase) {
    QByteArray bytes;
    bytes.reserve(phrase.size());
    for (const QChar c : phrase) {
        // Anything outside 0x20..0x7E, such as a tab or an accented letter, is refused rather than
        // narrowed to a byte.
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) throw EncryptionException("Pass phrase is not printable ASCII");
        bytes.append(static_cast<char>(c.unicode()));
    }
    return bytes;
}

QMutex keyMutex;
std::optional<DesKey> builtInKey;
QByteArray builtInSalt;
std::string builtInFailure;

void loadBuiltInKey() {
    const QString passphrase = InstallationProperties::get(QLatin1String(EncryptionUtils::PASSPHRASE_KEY));
    const QByteArray salt = QByteArray::fromHex(InstallationProperties::get(QLatin1String(EncryptionUtils::SALT_KEY)).toLatin1());
    // Sixteen hex digits decode to the 8 bytes SALT_LENGTH demands; any other length counts as not
    // configured.
    if (passphrase.isEmpty() || salt.size() != SALT_LENGTH) {
        builtInFailure = "Password cipher is not configured: " + std::string(EncryptionUtils::PASSPHRASE_KEY) + " and " +
                         EncryptionUtils::SALT_KEY + " are required in " + InstallationProperties::FILE_NAME;
        LOG4CXX_ERROR(logger, builtInFailure);
        return;
    }
    try {
        builtInKey = deriveKey(passphraseBytes(passphrase), salt);
        builtInSalt = salt;
    } catch (const EncryptionException& e) {
        // Keeping the message stops builtIn from retrying the derivation on every call; only
        // resetForTesting clears it.
        builtInFailure = e.what();
        LOG4CXX_ERROR(logger, "Password cipher could not be set up: " << builtInFailure);
    }
}

// The built-in key with its salt; a failed set-up fails every later use.
std::pair<DesKey, QByteArray> builtIn() {
    QMutexLocker lock(&keyMutex);
    // Loads only when neither a key nor a failure is cached, so the settings are read at most once
    // until a reset.
    if (!builtInKey && builtInFailure.empty()) loadBuiltInKey();
    if (!builtInKey) throw EncryptionException(builtInFailure);
    return {*builtInKey, builtInSalt};
}

QByteArray runCipher(const DesKey& k, const QByteArray& input, bool encrypting) {
    const Algorithms& a = requireAlgorithms();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || !EVP_CipherInit_ex2(ctx.get(), a.des, k.key.data(), k.iv.data(), encrypting ? 1 : 0, nullptr)) {
        throw EncryptionException("Cipher set-up failed: " + openSslError());
    }
    // Padding adds one to eight bytes when encrypting, and decrypting never grows the data, so 16
    // spare bytes suffice: for example, 5 bytes encrypt to 8 and 16 bytes to 24.
    QByteArray out(input.size() + 16, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto* outData = reinterpret_cast<unsigned char*>(out.data());
    if (!EVP_CipherUpdate(ctx.get(), outData, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                          static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(ctx.get(), outData + written, &last)) {
        throw EncryptionException(std::string(encrypting ? "Encryption" : "Decryption") + " failed: " + openSslError());
    }
    out.truncate(written + last);
    return out;
}

QByteArray fromBase64Lines(const QString& text) {
    QByteArray data = text.toLatin1();
    // Line breaks of either platform are dropped before decoding, so text written on any platform
    // decodes alike.
    data.replace('\r', QByteArray()).replace('\n', QByteArray());
    // Without separators, Base64 of a cipher text is a non-empty multiple of four characters; for
    // example, 8 cipher bytes give 12.
    if (data.isEmpty() || data.size() % 4 != 0) throw EncryptionException("Decryption failed: not a Base64 text");
    auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw EncryptionException("Decryption failed: not a Base64 text");
    return *decoded;
}

QString lineSeparator() { return Platform::isWindows() ? QStringLiteral("\r\n") : QStringLiteral("\n"); }

QString encryptWith(const DesKey& k, const QString& text) {
    return EncryptionUtils::toBase64Lines(runCipher(k, text.toUtf8(), true), lineSeparator());
}

// Never null: an empty result stays a (non-null) empty text.
QString decryptWith(const DesKey& k, const QString& text) {
    // toLatin1 would turn non-ASCII characters into other bytes, so such characters are refused
    // before decoding.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) throw EncryptionException("Decryption failed: not a Base64 text");
    }
    QString plain = QString::fromUtf8(runCipher(k, fromBase64Lines(text), false));
    return plain.isNull() ? QString(QLatin1String("")) : plain;
}
} // namespace

QString EncryptionUtils::toBase64Lines(const QByteArray& bytes, const QString& separator) {
    QString out(QLatin1String(""));
    for (qsizetype offset = 0; offset < bytes.size(); offset += BASE64_LINE_BYTES) {
        const QByteArray line = bytes.mid(offset, BASE64_LINE_BYTES);
        out += QString::fromLatin1(line.toBase64());
        // Only a full 57-byte chunk is followed by a separator: 60 bytes give one 76-character
        // line, a separator, then 4 characters.
        if (line.size() == BASE64_LINE_BYTES) out += separator;
    }
    return out;
}

QString EncryptionUtils::encrypt(const QString& text) {
    if (text.isNull()) return QString();
    return encryptWith(builtIn().first, text);
}

QString EncryptionUtils::decrypt(const QString& text) {
    if (text.isNull()) return QString();
    return decryptWith(builtIn().first, text);
}

QString EncryptionUtils::encrypt(const QString& text, const QString& phrase) {
    if (text.isNull()) return QString();
    const auto [key, salt] = builtIn();
    const QString inner = encryptWith(key, text);
    // The outer key reuses the built-in salt, so decrypting with the same phrase rebuilds the same
    // key.
    return encryptWith(deriveKey(passphraseBytes(phrase), salt), inner);
}

QString EncryptionUtils::decrypt(const QString& text, const QString& phrase) {
    if (text.isNull()) return QString();
    const auto [key, salt] = builtIn();
    // The phrase layer is removed first, which leaves the inner Base64 text for the built-in key.
    const QString inner = decryptWith(deriveKey(passphraseBytes(phrase), salt), text);
    return decryptWith(key, inner);
}

void EncryptionUtils::resetForTesting() {
    QMutexLocker lock(&keyMutex);
    builtInKey.reset();
    builtInSalt.clear();
    builtInFailure.clear();
}

} // namespace brelvo
