#pragma once

#include <QString>

// Passwords are stored as salted PBKDF2-SHA256 hashes, never as typed. Both sides trim blanks first, as the
// log-in always compared trimmed texts.
QString HashPassword(const QString& password);
// A stored hash that asks for more than kMaxPasswordIterations rounds never matches: one such row would
// otherwise hold every log-in for minutes.
bool VerifyPassword(const QString& password, const QString& stored);
// A hash made with fewer rounds than new hashes get; the log-in rewrites it once the password has matched.
bool PasswordNeedsRehash(const QString& stored);

inline constexpr int kPasswordIterations = 600000;
inline constexpr int kMaxPasswordIterations = 10000000;
// The rounds of new hashes: kPasswordIterations, lowered by the tests for speed.
int PasswordIterations();
void SetPasswordIterations(int iterations);
