#include "platform/camera.h"

#include <QImageWriter>

#include "platform/devicemodule.h"

namespace {

// Without the devices module there is no webcam to choose.
class NoCamera : public Camera {
public:
    QStringList deviceNames() override { return {}; }
    bool open(int) override { return false; }
    bool isOpen() const override { return false; }
    void close() override {}
    QImage currentFrame() const override { return {}; }
    void setFrameHandler(FrameHandler) override {}
    void formatDialog(QWidget*) override {}
    void adjustDialog(QWidget*) override {}
};

Camera* g_camera = nullptr;

} // namespace

Camera& TheCamera() {
    if (g_camera) return *g_camera;
    // Made on first use only: loading the multimedia libraries and starting their backend costs time and may
    // probe devices.
    if (const DeviceModule* devices = Devices()) return *devices->camera();
    static NoCamera none;
    return none;
}

void SetCamera(Camera* camera) {
    g_camera = camera;
}

bool SaveCurrentFrame(Camera& camera, const QString& bmpPath) {
    if (!camera.isOpen()) return false;
    const QImage frame = camera.currentFrame();
    if (frame.isNull()) return false;
    QImageWriter writer(bmpPath, "bmp");
    return writer.write(frame.convertToFormat(QImage::Format_RGB888));
}
