#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

class Camera;

// Kinds of the goods picture in `jpgbs`; empty: none.
inline const QString kPictureJpeg = QStringLiteral("0");
inline const QString kPictureBitmap = QStringLiteral("1");

// A goods picture as the goods row keeps it: the bytes of `jpg`, the kind of `jpgbs` and the decoded image.
struct GoodsPicture {
    QByteArray bytes;
    QString kind;
    QImage image;
    bool isNull() const { return image.isNull(); }
};

// The stored picture by its kind: "1" a bitmap, "0" a JPEG; any other kind, or bytes that do not decode as
// that kind, give no picture.
GoodsPicture StoredPicture(const QByteArray& jpg, const QString& jpgbs);

// A picture file, read in the format its extension names. A JPEG or a bitmap keeps its own bytes; any other
// picture is stored as JPEG, since the goods row knows no other kinds. Throws AppError when it cannot be
// read.
GoodsPicture PictureFile(const QString& path);

// A photo: JPEG, quality 90, baseline, 24-bit colour.
QByteArray EncodePhotoJpeg(const QImage& image);

// The frame files of a capture, in the program folder: each capture replaces both.
inline const QString kCaptureBitmap = QStringLiteral("Capture.bmp");
inline const QString kCaptureJpeg = QStringLiteral("Capture.jpg");

// Takes a photo: the camera's current frame is saved as a bitmap to Capture.bmp in the folder, read back,
// encoded as JPEG and saved as Capture.jpg. Nothing when the camera gives no frame (no device open, no
// frame yet, or the bitmap could not be written); throws AppError when Capture.bmp cannot be read back or
// Capture.jpg cannot be written.
std::optional<GoodsPicture> TakePhoto(Camera& camera, const QString& folder);
