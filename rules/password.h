#pragma once

#include <QString>

// Passwords are stored as salted PBKDF2-SHA256 hashes, never as typed. Both sides trim blanks first, as the
// log-in always compared trimmed texts.
QString HashPassword(const QString& password);
bool VerifyPassword(const QString& password, const QString& stored);
