#pragma once

#include <QByteArray>
#include <QString>

class Camera;
class QDialog;

// The parts of the platform that need Qt Multimedia (sound, webcam) or libcurl (HTTP, mail) live in a library
// of their own, loaded when one of them is first used: with those libraries and the forty they pull in linked
// into the program, every start paid for loading them before the first window showed. The module uses
// nothing of the program but what its entry point is given; this is all the two share.

// Wave playback; the program has measured the file, and hands over its playing time.
class WaveOutput {
public:
    virtual ~WaveOutput() = default;
    virtual void play(const QString& path, int lengthMs) = 0;
    virtual bool stopped() const = 0;
    virtual bool playAndWait(const QString& path, int lengthMs) = 0;
};

// How one libcurl exchange ended: its CURLcode, the server's last reply code, and for a GET the body.
struct CurlOutcome {
    int code = 0;
    long reply = 0;
    QByteArray body;
};

// An SMTP exchange: a mail composed by the program, sent as it stands, over TLS only (smtps:// from the first
// byte, smtp:// after STARTTLS).
struct SmtpTransfer {
    QByteArray url;
    QByteArray trustedCertificates; // PEM the server's certificate must chain to; empty: the system's
    QByteArray user;
    QByteArray password;
    QByteArray from;
    QByteArray to;
    QByteArray message;
    int timeoutSeconds = 0;
};

struct DeviceModule {
    WaveOutput* (*waveOutput)(); // the module's one player, alive to the end
    Camera* (*camera)();         // the webcam, made on first call, alive to the end
    // A plain GET over http or https; a body beyond maxBytes ends it with CURLE_WRITE_ERROR.
    CurlOutcome (*httpGet)(const QByteArray& url, int timeoutSeconds, qint64 maxBytes);
    CurlOutcome (*sendMail)(const SmtpTransfer& transfer);
};

// What the module uses of the program.
struct DeviceHost {
    int (*showModal)(QDialog& window);
};

// The module's entry point, looked up by this name.
using DeviceModuleEntry = const DeviceModule* (*)(const DeviceHost& host);
inline constexpr char kDeviceModuleEntry[] = "ygt_device_module";
inline constexpr char kDeviceModuleFile[] = "libygtdevices.so";

// The module, loaded on the first call (from any thread); nullptr when it cannot be loaded, which its users
// report as a failure of their own.
const DeviceModule* Devices();
