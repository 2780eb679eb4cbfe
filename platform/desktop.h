#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the program asks of the desktop: open a document or a web page with the desktop's standard opener,
// or start a program named in the settings. Never a shell command line built from text.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool openDocument(const QString& path) = 0;
    virtual bool openUrl(const QString& url) = 0;
    virtual bool startProgram(const QString& program, const QStringList& args) = 0;
};

Desktop& TheDesktop();
void SetDesktop(Desktop* desktop); // tests; nullptr restores the real desktop
