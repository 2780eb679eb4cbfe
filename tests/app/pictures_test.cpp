/*
 * Tests that a drawn picture is stored as a pixel file in the cache folder and read back from it.
 * The fixture points XDG_CACHE_HOME at a temporary folder for each test and restores the old value
 * afterwards, so kept() resolves inside that folder and the user's own cache is left alone.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/pictures.h"

namespace {

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_cache.isValid());
        m_old = qgetenv("XDG_CACHE_HOME");
        // On Linux the cache location follows XDG_CACHE_HOME, so kept() below resolves inside
        // m_cache.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }
    void TearDown() override { qputenv("XDG_CACHE_HOME", m_old); }

    static QString kept(const DrawnPicture& p) {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
            .filePath(p.name + QStringLiteral(".pixels"));
    }

    QTemporaryDir m_cache;
    QByteArray m_old;
};

// The pixels kept are the picture drawn; what changes the picture draws it anew, and a damaged file is
// drawn over.
TEST_F(PicturesTest, AKeptPictureIsTheDrawnOneUntilItChanges) {
    const DrawnPicture banner = LoginBanner();
    const QImage drawn = PictureOf(banner).toImage();
    ASSERT_EQ(drawn.size(), banner.size);
    ASSERT_TRUE(QFile::exists(kept(banner)));
    EXPECT_EQ(PictureOf(banner).toImage(), drawn);

    // Read back, not drawn again: pixels changed in the file show.
    QFile file(kept(banner));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Zeroes the last four bytes, which belong to the pixel data, so the next image differs from
    // the drawn one only if it was read from the file.
    file.seek(file.size() - 4);
    file.write(QByteArray(4, '\0'));
    file.close();
    EXPECT_NE(PictureOf(banner).toImage(), drawn);

    DrawnPicture other = banner;
    other.captions[0].text = QStringLiteral("另一家店");
    const QImage otherImage = PictureOf(other).toImage();
    EXPECT_NE(otherImage, drawn);
    EXPECT_EQ(PictureOf(banner).toImage(), drawn);

    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Halving the file leaves it too short to read, so the picture is drawn and written again: 8
    // bytes for the tag with its terminator, 20 header bytes and the image bytes.
    file.resize(file.size() / 2);
    file.close();
    EXPECT_EQ(PictureOf(banner).toImage(), drawn);
    EXPECT_EQ(QFileInfo(kept(banner)).size(), qint64(sizeof "ygtpict") + 20 + drawn.sizeInBytes());
}

} // namespace
