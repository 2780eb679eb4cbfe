/*
 * Converts standard Base64 in fixed-size blocks. The stream functions read one block, convert it
 * whole with encodeBlock or decodeBlock, and write it before reading on, stopping at an empty or
 * short read. The string functions run them over QBuffers.
 */
#include "rules/base64unit.h"

#include "platform/errors.h"

#include <QBuffer>
#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
// 45 bytes are 15 three-byte groups and encode to exactly 60 characters, so only the last block of
// a stream is padded.
constexpr qint64 kEncodeBlock = 45;
// 88 characters are 22 four-character groups and decode to at most 66 bytes. The size must stay a
// multiple of four, or decodeBlock rejects every full block.
constexpr qint64 kDecodeBlock = 88;
constexpr uchar kInvalid = 127;

// Every byte starts as kInvalid, then each alphabet character maps to its position, from 'A' at 0
// up to '/' at 63.
constexpr std::array<uchar, 256> makeReverse() {
    std::array<uchar, 256> reverse{};
    for (auto& value : reverse)
        value = kInvalid;
    for (int i = 0; i < 64; ++i)
        reverse[uchar(kAlphabet[i])] = uchar(i);
    return reverse;
}
constexpr std::array<uchar, 256> kReverse = makeReverse();

[[noreturn]] void invalidCharacter() {
    throw AppError(QStringLiteral("Invalid Base64 Character"));
}

QByteArray encodeBlock(const QByteArray& block) {
    QByteArray text;
    text.reserve((block.size() + 2) / 3 * 4);
    qsizetype i = 0;
    for (; i + 3 <= block.size(); i += 3) {
        // Three bytes become 24 bits, read as four 6-bit indices from the top: "Man" is 0x4D616E,
        // which gives indices 19, 22, 5 and 46 and the text "TWFu".
        const uint bits = uint(uchar(block[i])) << 16 | uint(uchar(block[i + 1])) << 8 | uchar(block[i + 2]);
        text.append(kAlphabet[bits >> 18 & 63]);
        text.append(kAlphabet[bits >> 12 & 63]);
        text.append(kAlphabet[bits >> 6 & 63]);
        text.append(kAlphabet[bits & 63]);
    }
    const qsizetype rest = block.size() - i;
    // Leftover bytes are filled out with zero bits: one byte gives two characters and "==", two
    // bytes give three characters and "=".
    if (rest == 1) {
        const uint bits = uint(uchar(block[i])) << 16;
        text.append(kAlphabet[bits >> 18 & 63]);
        text.append(kAlphabet[bits >> 12 & 63]);
        text.append(kPad);
        text.append(kPad);
    } else if (rest == 2) {
        const uint bits = uint(uchar(block[i])) << 16 | uint(uchar(block[i + 1])) << 8;
        text.append(kAlphabet[bits >> 18 & 63]);
        text.append(kAlphabet[bits >> 12 & 63]);
        text.append(kAlphabet[bits >> 6 & 63]);
        text.append(kPad);
    }
    return text;
}

// The whole block is checked before anything of it is written.
QByteArray decodeBlock(const QByteArray& block) {
    if (block.size() % 4 != 0) invalidCharacter();
    QByteArray bytes;
    bytes.reserve(block.size() / 4 * 3);
    for (qsizetype g = 0; g < block.size(); g += 4) {
        uchar v[4];
        for (int k = 0; k < 4; ++k) {
            const uchar c = uchar(block[g + k]);
            // A pad counts as zero bits and is accepted only in third or fourth place.
            if (c == kPad && k >= 2) {
                v[k] = 0;
                continue;
            }
            // Also rejects signs between '+' and 'z' that are not in the alphabet, and a leading '='.
            if (kReverse[c] == kInvalid) invalidCharacter();
            v[k] = kReverse[c];
        }
        const bool thirdPad = block[g + 2] == kPad;
        const bool fourthPad = block[g + 3] == kPad;
        // A pad in third place leaves one byte, a pad only in fourth place leaves two, and no pad
        // leaves three.
        bytes.append(char(v[0] << 2 | v[1] >> 4));
        if (!thirdPad) bytes.append(char((v[1] & 15) << 4 | v[2] >> 2));
        if (!thirdPad && !fourthPad) bytes.append(char((v[2] & 3) << 6 | v[3]));
    }
    return bytes;
}

} // namespace

void Base64EncodeStream(QIODevice& in, QIODevice& out) {
    for (;;) {
        const QByteArray block = in.read(kEncodeBlock);
        if (block.isEmpty()) return;
        out.write(encodeBlock(block));
        // A short read ends the stream, so in must deliver whole blocks until its end.
        if (block.size() < kEncodeBlock) return;
    }
}

void Base64DecodeStream(QIODevice& in, QIODevice& out) {
    for (;;) {
        const QByteArray block = in.read(kDecodeBlock);
        if (block.isEmpty()) return;
        out.write(decodeBlock(block));
        if (block.size() < kDecodeBlock) return;
    }
}

QByteArray Base64EncodeString(const QByteArray& bytes) {
    // QBuffer takes a non-const array, hence the copy.
    QByteArray source = bytes;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    Base64EncodeStream(in, out);
    return result;
}

QByteArray Base64DecodeString(const QByteArray& text) {
    QByteArray source = text;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    Base64DecodeStream(in, out);
    return result;
}
