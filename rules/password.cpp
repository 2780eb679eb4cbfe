/*
 * Hashes and checks passwords with salted PBKDF2-SHA256 through OpenSSL. Hashes are stored as
 * pbkdf2-sha256$rounds$salt$key, with salt and key in base64. The round count for new hashes lives
 * in one global that the tests can lower.
 */
#include "rules/password.h"

#include <QRandomGenerator>
#include <QStringList>
#include <openssl/evp.h>

static int g_iterations = kPasswordIterations;

int PasswordIterations() {
    return g_iterations;
}

void SetPasswordIterations(int iterations) {
    // A count of zero or less restores the default instead of being stored.
    g_iterations = iterations > 0 ? iterations : kPasswordIterations;
}

static QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    // The text is trimmed before hashing, so a password typed with surrounding blanks matches one
    // stored without them.
    const QByteArray text = password.trimmed().toUtf8();
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

QString HashPassword(const QString& password) {
    QByteArray salt(16, Qt::Uninitialized);
    // The 16 salt bytes are filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(g_iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, g_iterations).toBase64()));
}

// The iteration count of a stored hash, or 0 when the text is no hash of ours or asks for an unreasonable
// count.
static int storedIterations(const QStringList& parts) {
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return 0;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations > 0 && iterations <= kMaxPasswordIterations ? iterations : 0;
}

bool VerifyPassword(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    const int iterations = storedIterations(parts);
    // Text that is not in the four-part form, or has a bad count, fails before any hashing is
    // done.
    if (iterations == 0) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, salt, iterations);
    if (actual.isEmpty() || actual.size() != expected.size()) return false;
    unsigned char diff = 0;
    // Every byte is compared, with differences collected by OR, so the time taken does not depend
    // on where the first mismatch lies.
    for (int i = 0; i < actual.size(); ++i) diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

bool PasswordNeedsRehash(const QString& stored) {
    const int iterations = storedIterations(stored.split(QLatin1Char('$')));
    // Only a valid hash with fewer rounds than the current setting needs rewriting; unreadable
    // text gives false.
    return iterations > 0 && iterations < g_iterations;
}
