/*
 * Gives the program a webcam through Qt Multimedia. One capture session feeds one video sink; open
 * swaps the QCamera in the session, and close takes it out. Each frame that arrives while a camera
 * is open becomes the stored QImage and is passed to the frame handler. Two dialogs, shown through
 * the host's showModal, change the video format or the exposure and white balance of the open
 * camera. ModuleCamera hands out one instance that is never destroyed.
 */
#include <QCamera>
#include <QCameraDevice>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

#include "platform/camera.h"
#include "platform/module/module.h"

namespace {

// The webcam through Qt Multimedia: the frames of the device reach a video sink, which keeps the newest one
// for the grab and hands each to the preview.
class QtCamera : public Camera {
public:
    QtCamera() {
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink, [this](const QVideoFrame& frame) {
            // A frame that arrives after close is dropped, so currentFrame stays null.
            if (!m_camera) return;
            m_frame = frame.toImage();
            if (m_handler && !m_frame.isNull()) m_handler(m_frame);
        });
        // The sink is attached once. Cameras come and go in the session, but the sink stays.
        m_session.setVideoSink(&m_sink);
    }

    QStringList deviceNames() override {
        QStringList names;
        for (const QCameraDevice& d : QMediaDevices::videoInputs())
            names << d.description();
        return names;
    }

    bool open(int index) override {
        const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
        // A bad index returns before close, so a camera that is already open stays open.
        if (index < 0 || index >= devices.size()) return false;
        // The old device is stopped and detached before the new one is made.
        close();
        m_camera = std::make_unique<QCamera>(devices[index]);
        m_session.setCamera(m_camera.get());
        m_camera->start();
        // The error is checked right after start. A failing device is closed again, so isOpen
        // reports false.
        if (m_camera->error() != QCamera::NoError) {
            close();
            return false;
        }
        return true;
    }

    bool isOpen() const override { return m_camera != nullptr; }

    void close() override {
        if (!m_camera) return;
        m_camera->stop();
        // The session is detached before the camera is destroyed, so it never points at a deleted
        // camera.
        m_session.setCamera(nullptr);
        m_camera.reset();
        m_frame = QImage();
    }

    // Null while no camera is open, even if a frame was stored.
    QImage currentFrame() const override { return m_camera ? m_frame : QImage(); }

    void setFrameHandler(FrameHandler handler) override { m_handler = std::move(handler); }

    void formatDialog(QWidget* parent) override {
        if (!m_camera) return;
        const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
        if (formats.isEmpty()) return;
        QDialog dialog(parent);
        dialog.setWindowTitle(QStringLiteral("视频格式"));
        auto* form = new QFormLayout(&dialog);
        auto* choice = new QComboBox(&dialog);
        choice->setObjectName(QStringLiteral("cbbFormat"));
        for (const QCameraFormat& f : formats)
            choice->addItem(QStringLiteral("%1×%2  %3fps")
                                .arg(f.resolution().width())
                                .arg(f.resolution().height())
                                .arg(double(f.maxFrameRate()), 0, 'g', 3));
        // indexOf gives -1 when the current format is not in the list, and std::max then picks the
        // first entry.
        choice->setCurrentIndex(std::max(0, int(formats.indexOf(m_camera->cameraFormat()))));
        form->addRow(QStringLiteral("分辨率"), choice);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        form->addRow(buttons);
        // The camera is checked again after the dialog returns. The combo box holds exactly one
        // item per format, in order, so its index selects from formats.
        if (Host().showModal(dialog) == QDialog::Accepted && m_camera)
            m_camera->setCameraFormat(formats[choice->currentIndex()]);
    }

    void adjustDialog(QWidget* parent) override {
        if (!m_camera) return;
        struct Balance {
            QCamera::WhiteBalanceMode mode;
            const char* name;
        };
        // Only the modes the camera supports are offered, and the current mode is preselected.
        static const Balance balances[] = {
            {QCamera::WhiteBalanceAuto, "自动"},       {QCamera::WhiteBalanceSunlight, "日光"},
            {QCamera::WhiteBalanceCloudy, "阴天"},     {QCamera::WhiteBalanceShade, "阴影"},
            {QCamera::WhiteBalanceTungsten, "白炽灯"}, {QCamera::WhiteBalanceFluorescent, "荧光灯"},
            {QCamera::WhiteBalanceFlash, "闪光灯"},    {QCamera::WhiteBalanceSunset, "日落"},
        };
        QDialog dialog(parent);
        dialog.setWindowTitle(QStringLiteral("视频调整"));
        auto* form = new QFormLayout(&dialog);
        auto* exposure = new QDoubleSpinBox(&dialog);
        exposure->setObjectName(QStringLiteral("edtExposure"));
        // Exposure compensation runs from -2 to 2 in steps of 0.5.
        exposure->setRange(-2.0, 2.0);
        exposure->setSingleStep(0.5);
        exposure->setValue(m_camera->exposureCompensation());
        form->addRow(QStringLiteral("曝光补偿"), exposure);
        auto* balance = new QComboBox(&dialog);
        balance->setObjectName(QStringLiteral("cbbBalance"));
        for (const Balance& b : balances) {
            if (!m_camera->isWhiteBalanceModeSupported(b.mode)) continue;
            // The mode travels as the item's data and is read back when the dialog is accepted.
            balance->addItem(QString::fromUtf8(b.name), int(b.mode));
            if (m_camera->whiteBalanceMode() == b.mode) balance->setCurrentIndex(balance->count() - 1);
        }
        // With no supported mode the row is left out, and the white balance is then left
        // unchanged.
        if (balance->count() > 0) form->addRow(QStringLiteral("白平衡"), balance);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        form->addRow(buttons);
        // The camera may have been closed while the dialog ran; in that case nothing is set.
        if (Host().showModal(dialog) != QDialog::Accepted || !m_camera) return;
        m_camera->setExposureCompensation(float(exposure->value()));
        if (balance->count() > 0)
            m_camera->setWhiteBalanceMode(QCamera::WhiteBalanceMode(balance->currentData().toInt()));
    }

private:
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    std::unique_ptr<QCamera> m_camera;
    QImage m_frame;
    FrameHandler m_handler;
};

} // namespace

Camera* ModuleCamera() {
    // It lives to the end of the run, past the application object its Qt objects would need to be destroyed.
    static QtCamera* camera = new QtCamera;
    return camera;
}
