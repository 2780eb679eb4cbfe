#pragma once

#include <QImage>
#include <QStringList>

#include "platform/camera.h"

// A camera that yields a fixed frame: installed while it lives. With no device names it stands for a
// machine without a camera.
class FakeCamera : public Camera {
public:
    FakeCamera();
    ~FakeCamera() override { SetCamera(nullptr); }

    QStringList devices{QStringLiteral("Fake Camera")};
    QImage frame; // what the device shows; a 64×48 test pattern at first
    bool refuseOpen = false;
    int opened = -1; // index of the open device, -1 when closed
    int formatDialogs = 0;
    int adjustDialogs = 0;

    // The device shows another picture; the preview receives it.
    void show(const QImage& next);

    QStringList deviceNames() override { return devices; }
    bool open(int index) override;
    bool isOpen() const override { return opened >= 0; }
    void close() override { opened = -1; }
    QImage currentFrame() const override { return isOpen() ? frame : QImage(); }
    void setFrameHandler(FrameHandler handler) override { m_handler = std::move(handler); }
    void formatDialog(QWidget*) override {
        if (isOpen()) ++formatDialogs;
    }
    void adjustDialog(QWidget*) override {
        if (isOpen()) ++adjustDialogs;
    }

    // A picture in four colour quarters, so a decoded copy can be told from another.
    static QImage Pattern(QColor topLeft, int width = 64, int height = 48);

private:
    FrameHandler m_handler;
};
