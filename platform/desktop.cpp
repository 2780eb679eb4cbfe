/*
 * TheDesktop returns the Desktop set by SetDesktop, or else a RealDesktop that hands paths and
 * URLs to QDesktopServices and starts programs detached with QProcess.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

class RealDesktop : public Desktop {
public:
    bool openDocument(const QString& path) override {
        // A missing file returns false without asking the opener.
        return QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    bool openUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }
    bool startProgram(const QString& program, const QStringList& args) override {
        return !program.isEmpty() && QProcess::startDetached(program, args);
    }
};

RealDesktop g_real;
Desktop* g_desktop = nullptr;

} // namespace

Desktop& TheDesktop() { return g_desktop ? *g_desktop : g_real; }

void SetDesktop(Desktop* desktop) { g_desktop = desktop; }
