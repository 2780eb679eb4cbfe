/*
 * Checks the two-way conversion between QString and GBK bytes. Characters GBK can hold map to
 * their bytes and back, and empty input gives empty output. Anything that cannot be converted, in
 * either direction, becomes one '?' for each character or bad byte.
 */
#include "platform/gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, EncodesAndDecodesChineseAndLatin) {
    const QString name = QStringLiteral("可口可乐 500ml");
    // Each of the four Chinese characters takes two bytes and the Latin tail one byte each, so
    // these 10 characters give 14 bytes.
    const QByteArray gbk("\xBF\xC9\xBF\xDA\xBF\xC9\xC0\xD6 500ml");
    EXPECT_EQ(ToGbk(name), gbk);
    EXPECT_EQ(FromGbk(gbk), name);
    EXPECT_TRUE(ToGbk(QString()).isEmpty());
    EXPECT_TRUE(FromGbk(QByteArray()).isEmpty());
}

TEST(Gbk, CharactersGbkCannotHoldBecomeQuestionMarks) {
    const struct {
        QString text;
        QByteArray gbk;
    } cases[] = {
        {QStringLiteral("aกb"), "a?b"}, // Thai letter
        {QStringLiteral("a😀b"), "a?b"}, // emoji: one character of two UTF-16 units
        {QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"), "x?y"}, // lone surrogate
        {QStringLiteral("ก乐ก"), "?\xC0\xD6?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToGbk(c.text), c.gbk) << c.text.toStdString();
}

TEST(Gbk, BytesThatAreNoGbkBecomeQuestionMarks) {
    const struct {
        QByteArray gbk;
        QString text;
    } cases[] = {
        {QByteArray("a\xFF") + "b", QStringLiteral("a?b")},
        {"\xC0\xD6\xC0", QStringLiteral("乐?")}, // lead byte cut off at the end
        {"\x81 x", QStringLiteral("? x")},       // lead byte with a bad partner: the partner stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromGbk(c.gbk), c.text) << c.gbk.toHex().toStdString();
}

TEST(Gbk, LongTextsRoundTrip) {
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += (i % 3 == 0) ? QStringLiteral("x") : QStringLiteral("泓");
    EXPECT_EQ(FromGbk(ToGbk(text)), text);
    // Every third character, counting from i = 0, is x, which gives 6667 single bytes. The other
    // 13333 are 泓 at two bytes each, so 6667 + 26666 = 33333 bytes.
    EXPECT_EQ(ToGbk(text).size(), 20000 / 3 + 1 + (20000 - 20000 / 3 - 1) * 2);
}
