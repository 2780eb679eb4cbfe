#pragma once

#include <QByteArray>

class QIODevice;

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

// Appends the Base64 text of in (from its position to its end) to out.
void Base64EncodeStream(QIODevice& in, QIODevice& out);

// Appends the bytes the Base64 text of in stands for to out. Throws AppError("Invalid Base64 Character")
// on bad input; the 88-character blocks before the bad one have been written by then.
void Base64DecodeStream(QIODevice& in, QIODevice& out);

QByteArray Base64EncodeString(const QByteArray& bytes);
QByteArray Base64DecodeString(const QByteArray& text);
