#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// A video-capture device with a live preview, in place of a capture driver: choose a device by index
// (0 = the first), open it and start the preview, grab the current frame, and the device's format and
// adjustment dialogs. Tests install a fake that yields a fixed frame.
class Camera {
public:
    using FrameHandler = std::function<void(const QImage& frame)>;

    virtual ~Camera() = default;

    // Names of the capture devices present, index 0 first.
    virtual QStringList deviceNames() = 0;
    // Opens the device and starts the preview; false when there is no such device or it cannot start.
    virtual bool open(int index) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    // The newest frame of the open device; a null image before the first frame or while closed.
    virtual QImage currentFrame() const = 0;
    // Receives every preview frame while the device is open; an empty handler stops the delivery.
    virtual void setFrameHandler(FrameHandler handler) = 0;
    // The device's video-format and picture-adjustment dialogs; nothing happens while no device is open.
    virtual void formatDialog(QWidget* parent) = 0;
    virtual void adjustDialog(QWidget* parent) = 0;
};

Camera& TheCamera();
void SetCamera(Camera* camera); // tests; nullptr restores the real devices

// Saves the current frame as a 24-bit bitmap file, replacing the file. False when no device is open, no frame
// has arrived yet or the file cannot be written.
bool SaveCurrentFrame(Camera& camera, const QString& bmpPath);
