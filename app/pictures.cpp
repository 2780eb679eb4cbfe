/*
 * Turns a DrawnPicture into a pixmap, reading its pixels from a cache file when one matches and
 * drawing and saving them otherwise. PictureOf hashes everything the pixels depend on into a key.
 * Read accepts a file only when its header carries that key and its length is exactly the header
 * plus one image's bytes. On any miss, Draw runs and Write keeps the result. The file holds the
 * magic text, the 20-byte SHA-1 key, then the raw RGB32 rows and nothing else.
 */
#include "app/pictures.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Raises with any change to how a picture is drawn or kept.
constexpr quint32 kFormat = 1;
// sizeof counts the terminating zero, so the header starts with eight bytes.
constexpr char kMagic[] = "ygtpict";

// The gradient runs from the top-left to the bottom-right corner and covers every pixel of the
// uninitialised buffer before captions go on. Each caption takes a fresh copy of the application
// font, so one caption's size and boldness never carry over to the next.
QImage Draw(const DrawnPicture& picture) {
    QImage image(picture.size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, picture.size.width(), picture.size.height());
    g.setColorAt(0, picture.from);
    g.setColorAt(1, picture.to);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    for (const DrawnPicture::Caption& c : picture.captions) {
        QFont f = QApplication::font();
        f.setPixelSize(c.pixelSize);
        f.setBold(c.bold);
        p.setFont(f);
        p.drawText(c.rect, int(c.alignment), c.text);
    }
    p.end();
    return image;
}

// Everything the pixels depend on: the picture, the font it is drawn in and what the system offers for it.
QByteArray Key(const DrawnPicture& picture) {
    QByteArray data;
    QDataStream s(&data, QIODevice::WriteOnly);
    // The format number and Qt's version join the key, so pixels kept by another build are never
    // accepted.
    s << kFormat << QByteArray(QT_VERSION_STR) << picture.size << picture.from << picture.to;
    for (const DrawnPicture::Caption& c : picture.captions)
        s << c.text << c.pixelSize << c.bold << c.rect << int(c.alignment);
    // Installing or removing any font family changes this list and with it the key.
    s << QApplication::font().toString() << QFontDatabase::families();
    return QCryptographicHash::hash(data, QCryptographicHash::Sha1);
}

QString CacheFile(const DrawnPicture& picture) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a writable cache folder the path is empty, and PictureOf draws on every call and
    // keeps nothing.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(picture.name + QStringLiteral(".pixels"));
}

QImage Read(const QString& path, const QByteArray& key, const QSize& size) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = f.read(sizeof kMagic + key.size());
    if (head != QByteArray(kMagic, sizeof kMagic) + key) return {};
    QImage image(size, QImage::Format_RGB32);
    const qint64 bytes = image.sizeInBytes();
    // The exact-length check rejects shortened or padded files. For the splash, 492 pixels of four
    // bytes make 1968-byte rows, and 260 rows make 511,680 bytes.
    if (f.size() != f.pos() + bytes || f.read(reinterpret_cast<char*>(image.bits()), bytes) != bytes) return {};
    return image;
}

void Write(const QString& path, const QByteArray& key, const QImage& image) {
    QDir().mkpath(QFileInfo(path).path());
    // Written whole or not at all: another start may read it meanwhile.
    QSaveFile f(path);
    // If the open fails, any earlier file stays in place, and the key check decides on the next
    // start whether it is used.
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QByteArray(kMagic, sizeof kMagic) + key);
    f.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    f.commit();
}

} // namespace

QPixmap PictureOf(const DrawnPicture& picture) {
    const QString path = CacheFile(picture);
    const QByteArray key = Key(picture);
    QImage image = path.isEmpty() ? QImage() : Read(path, key, picture.size);
    if (image.isNull()) {
        image = Draw(picture);
        if (!path.isEmpty()) Write(path, key, image);
    }
    return QPixmap::fromImage(std::move(image));
}

DrawnPicture SplashPicture() {
    const QSize size(492, 260);
    return {QStringLiteral("splash"),
            size,
            QColor(12, 52, 120),
            QColor(70, 150, 220),
            {{QStringLiteral("泓睿易柜通"), 48, true, QRect(0, 50, size.width(), 80), Qt::AlignCenter},
             {QStringLiteral("电脑收银系统"), 20, false, QRect(0, 130, size.width(), 40), Qt::AlignCenter},
             {QStringLiteral("正在启动,请稍候... Ver 1.8.0"), 13, false,
              QRect(0, size.height() - 40, size.width() - 16, 30), Qt::AlignRight | Qt::AlignVCenter}}};
}

// The title's pixel size is half the banner's height, 32, and it starts 24 pixels in from the
// left.
DrawnPicture LoginBanner() {
    const QSize size(472, 64);
    const QRect all(QPoint(), size);
    return {QStringLiteral("loginbanner"),
            size,
            QColor(16, 64, 140),
            QColor(90, 160, 225),
            {{QStringLiteral("泓睿易柜通"), size.height() / 2, true, all.adjusted(24, 0, 0, 0),
              Qt::AlignLeft | Qt::AlignVCenter},
             {QStringLiteral("电脑收银系统"), 14, false, all.adjusted(0, 0, -20, -8), Qt::AlignRight | Qt::AlignBottom}}};
}
