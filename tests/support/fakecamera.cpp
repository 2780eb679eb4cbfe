/*
 * Installs itself as the camera on construction and feeds its frame to the handler when a device
 * opens and on each show while open.
 */
#include "support/fakecamera.h"

#include <QPainter>

FakeCamera::FakeCamera() : frame(Pattern(Qt::red)) {
    SetCamera(this);
}

QImage FakeCamera::Pattern(QColor topLeft, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = width / 2, h = height / 2;
    p.fillRect(0, 0, w, h, topLeft);
    p.fillRect(w, 0, width - w, h, Qt::green);
    p.fillRect(0, h, w, height - h, Qt::blue);
    p.fillRect(w, h, width - w, height - h, Qt::white);
    return image;
}

void FakeCamera::show(const QImage& next) {
    frame = next;
    // While closed, the new frame is only stored until the next open.
    if (isOpen() && m_handler) m_handler(frame);
}

bool FakeCamera::open(int index) {
    // An empty devices list makes every open fail.
    if (refuseOpen || index < 0 || index >= devices.size()) return false;
    opened = index;
    if (m_handler) m_handler(frame);
    return true;
}
