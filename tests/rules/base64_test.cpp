/*
 * Checks the Base64 unit's string and stream encoders and decoders against fixed texts, Qt's own
 * toBase64 and malformed input. bytesOfLength supplies reproducible byte runs of any length.
 * expectInvalid requires the decoder to throw AppError with its invalid-character message. The
 * stream cases show that both directions start at the input device's current position and write
 * through the output device, and that decoding writes whole 88-character blocks before a bad block
 * throws.
 */
#include "rules/base64unit.h"

#include "platform/errors.h"
#include "platform/gbk.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The formula gives a repeatable run of varied byte values, so an expected result can be rebuilt
// by calling it again.
QByteArray bytesOfLength(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char((i * 37 + 11) & 0xFF));
    return bytes;
}

// Only AppError is caught, so any other exception also fails the test.
void expectInvalid(const QByteArray& text) {
    try {
        Base64DecodeString(text);
        ADD_FAILURE() << "accepted " << text.toStdString();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid Base64 Character")) << text.toStdString();
    }
}

} // namespace

TEST(Base64, EncodesAndDecodesSmallTexts) {
    const struct {
        QByteArray bytes;
        QByteArray text;
    } cases[] = {
        {"", ""},        {"a", "YQ=="},        {"ab", "YWI="},
        {"abc", "YWJj"}, {"abcd", "YWJjZA=="}, {QByteArray("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64EncodeString(c.bytes), c.text);
        EXPECT_EQ(Base64DecodeString(c.text), c.bytes) << c.text.toStdString();
    }
}

TEST(Base64, EncodesAcrossBlocksWithoutSeparators) {
    // 45 input bytes make one block of 60 characters; 88 characters make one decoding block.
    for (const int n : {44, 45, 46, 65, 66, 67, 90, 135, 136, 1000}) {
        const QByteArray bytes = bytesOfLength(n);
        const QByteArray text = Base64EncodeString(bytes);
        // For n = 44 the length is 4 * ((44 + 2) / 3) = 60; for n = 46 it is 64. Matching toBase64
        // shows that no line breaks are inserted between blocks.
        EXPECT_EQ(text.size(), 4 * ((n + 2) / 3)) << n;
        EXPECT_EQ(text, bytes.toBase64()) << n;
        EXPECT_EQ(Base64DecodeString(text), bytes) << n;
    }
}

TEST(Base64, EncodesGbkTextByteByByte) {
    const QByteArray gbk = ToGbk(QStringLiteral("泓睿易柜通"));
    EXPECT_EQ(Base64EncodeString(gbk), gbk.toBase64());
    EXPECT_EQ(FromGbk(Base64DecodeString(Base64EncodeString(gbk))), QStringLiteral("泓睿易柜通"));
}

// Each '='-padded group decodes on its own: "YQ==" yields "a", then "YWJj" yields "abc".
TEST(Base64, PaddingInsideTheTextEndsEachGroupOnItsOwn) {
    EXPECT_EQ(Base64DecodeString("YQ==YWJj"), QByteArray("aabc"));
    EXPECT_EQ(Base64DecodeString("YWI=YQ=="), QByteArray("aba"));
}

TEST(Base64, RejectsBadInput) {
    // The rejected inputs cover whitespace and line ends, lengths that are not a multiple of four,
    // characters outside the standard alphabet, and '=' in a group's first or second place. All of
    // them raise the same message.
    for (const QByteArray& text : {
             QByteArray("YW\nJj"),
             QByteArray("YW Jj"),
             QByteArray("YWJjY"),
             QByteArray("YWJ"),
             QByteArray("YW-j"),
             QByteArray("YW:j"),
             QByteArray("YW[j"),
             QByteArray("YW_j"),
             QByteArray("=WJj"),
             QByteArray("Y=Jj"),
             QByteArray("YW{j"),
             QByteArray("YW\xC0j"),
             QByteArray("YWJj\r\n"),
         })
        expectInvalid(text);
}

TEST(Base64, StreamsReadFromThePositionAndAppendAtThePosition) {
    QByteArray source("skipabc");
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    // Seeking past "skip" leaves only "abc" to encode; Append keeps "head:" in front of the
    // output.
    in.seek(4);
    QByteArray target("head:");
    QBuffer out(&target);
    out.open(QIODevice::WriteOnly | QIODevice::Append);
    Base64EncodeStream(in, out);
    EXPECT_EQ(target, QByteArray("head:YWJj"));

    QByteArray text("xxYWJj");
    QBuffer textIn(&text);
    textIn.open(QIODevice::ReadOnly);
    textIn.seek(2);
    QByteArray decoded("1");
    QBuffer decodedOut(&decoded);
    decodedOut.open(QIODevice::WriteOnly | QIODevice::Append);
    Base64DecodeStream(textIn, decodedOut);
    EXPECT_EQ(decoded, QByteArray("1abc"));
}

TEST(Base64, BlocksBeforeTheBadOneAreWritten) {
    // 66 bytes encode to exactly 88 characters with no padding. A bad block after one good block
    // leaves 66 bytes written. A bad character anywhere in the first block leaves nothing, even
    // after the valid "YWJj", so output is written per whole block. Two good blocks leave 132
    // bytes.
    const QByteArray good = Base64EncodeString(bytesOfLength(66)); // exactly one 88-character block
    ASSERT_EQ(good.size(), 88);
    const struct {
        QByteArray text;
        int writtenBytes;
    } cases[] = {
        {good + "YW Jj", 66},
        {good + "YWJjY", 66},
        {"YWJj YWJj" + good, 0}, // the bad character lies after a good group of the same block
        {good + good + "!!!!", 132},
    };
    for (const auto& c : cases) {
        QByteArray text = c.text;
        QBuffer in(&text);
        in.open(QIODevice::ReadOnly);
        QByteArray written;
        QBuffer out(&written);
        out.open(QIODevice::WriteOnly);
        EXPECT_THROW(Base64DecodeStream(in, out), AppError);
        EXPECT_EQ(written.size(), c.writtenBytes);
        EXPECT_EQ(written, bytesOfLength(66).repeated(c.writtenBytes / 66));
    }
}
