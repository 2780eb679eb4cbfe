/*
 * Turns goods pictures into the GoodsPicture a goods row keeps: raw bytes, a kind code and a
 * decoded QImage. Stored rows come in through StoredPicture, picture files through PictureFile,
 * and camera frames through TakePhoto, which re-encodes them with EncodePhotoJpeg. Files that
 * cannot be read or written throw AppError, while stored bytes that will not decode just give a
 * null picture.
 */
#include "rules/goodsphoto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include "platform/camera.h"
#include "platform/errors.h"

namespace {

// Returns a null image when the bytes do not decode in the given format, so callers test isNull
// instead of a flag.
QImage Decode(const QByteArray& bytes, const char* format) {
    QImage image;
    image.loadFromData(bytes, format);
    return image;
}

} // namespace

GoodsPicture StoredPicture(const QByteArray& jpg, const QString& jpgbs) {
    // Only the two known kind codes map to a decoder. An empty or unknown kind leaves format null
    // and returns the default, null picture.
    const char* format = jpgbs == kPictureBitmap ? "BMP" : jpgbs == kPictureJpeg ? "JPEG" : nullptr;
    if (!format || jpg.isEmpty()) return {};
    GoodsPicture p{jpg, jpgbs, Decode(jpg, format)};
    if (p.image.isNull()) return {};
    return p;
}

GoodsPicture PictureFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QFile file(path);
    if (suffix.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取图片文件：") + QDir::toNativeSeparators(path));
    const QByteArray bytes = file.readAll();
    // The format follows the extension, so the bytes kept are surely of the kind stored with them.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, suffix.toLatin1());
    // Content sniffing is off, so a .bmp file that holds JPEG data fails here instead of being
    // stored under the wrong kind.
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        throw AppError(QStringLiteral("无法读取图片文件：") + QDir::toNativeSeparators(path) +
                       QLatin1Char(' ') + reader.errorString());
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return {bytes, kPictureJpeg, image};
    if (suffix == QLatin1String("bmp")) return {bytes, kPictureBitmap, image};
    // Any other readable extension, such as .png, is re-encoded, so the stored bytes always match
    // the kind stored with them.
    return {EncodePhotoJpeg(image), kPictureJpeg, image};
}

QByteArray EncodePhotoJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    // Converting to RGB888 drops any alpha channel and gives 24-bit input, whatever format the
    // frame or file decoded to.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        throw AppError(QStringLiteral("图片压缩失败：") + writer.errorString());
    return bytes;
}

std::optional<GoodsPicture> TakePhoto(Camera& camera, const QString& folder) {
    const QDir dir(folder);
    const QString bmpPath = dir.filePath(kCaptureBitmap);
    if (!SaveCurrentFrame(camera, bmpPath)) return std::nullopt;
    QImageReader reader(bmpPath, "bmp");
    const QImage frame = reader.read();
    if (frame.isNull())
        throw AppError(QStringLiteral("无法读取图片文件：") + QDir::toNativeSeparators(bmpPath) +
                       QLatin1Char(' ') + reader.errorString());
    GoodsPicture photo;
    photo.bytes = EncodePhotoJpeg(frame);
    photo.kind = kPictureJpeg;
    // The image is decoded back from the JPEG bytes, not taken from the frame, so what is shown
    // matches the lossy bytes that get stored.
    photo.image = Decode(photo.bytes, "JPEG");
    QFile jpg(dir.filePath(kCaptureJpeg));
    // A short write counts as a failure, the same as an open error.
    if (!jpg.open(QIODevice::WriteOnly | QIODevice::Truncate) || jpg.write(photo.bytes) != photo.bytes.size())
        throw AppError(QStringLiteral("无法保存图片文件：") + QDir::toNativeSeparators(jpg.fileName()));
    return photo;
}
