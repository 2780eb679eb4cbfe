#pragma once

#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

enum class MsgIcon { None, Information, Warning, Error, Question };

// What the user chose in a save dialog; path is empty when cancelled.
struct SaveChoice {
    QString path;
    QString filter; // the name filter it was chosen under, as offered ("XML文件 (*.xml)")
};

// Every message box, question and file or printer choice of the program goes through this service, so that
// tests can record what the user would have seen and answer from a script.
class MessageService {
public:
    virtual ~MessageService() = default;
    // A plain message box under the program's title.
    virtual void showMessage(const QString& text) = 0;
    // A box with its own caption and icon, OK button.
    virtual void messageBox(const QString& text, const QString& caption, MsgIcon icon) = 0;
    // Yes/no question; true for yes.
    virtual bool askYesNo(const QString& text, const QString& caption) = 0;
    // OK/Cancel question; true for OK.
    virtual bool askOkCancel(const QString& text, const QString& caption) = 0;
    // File and folder choices; empty when cancelled. filter is in Qt's form ("Excel文件 (*.xls);;...").
    // With a defaultSuffix, a name typed without an extension takes the chosen filter's (ChosenSuffix), as
    // Windows' own dialog does when the user picks another type.
    virtual SaveChoice saveFileName(const QString& caption, const QString& dir, const QString& filter,
                                    const QString& defaultSuffix) = 0;
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString existingDirectory(const QString& caption, const QString& dir) = 0;
};

// The extension a name typed without one takes under the chosen filter: the filter's first pattern's ("xml"
// for "XML文件 (*.xml)"), spelled as defaultSuffix when the two agree; defaultSuffix for a filter without one
// ("*"); none without a defaultSuffix.
QString ChosenSuffix(const QString& filter, const QString& defaultSuffix);
// The file name with suffix added unless the user typed an extension: what follows the file name's last dot,
// when it is ASCII letters and digits with at least one letter ("a.htm" has one; "v1.2", "2024.06" and
// "账.本" do not). Trailing dots go, as Windows drops them.
QString WithSuffix(const QString& path, const QString& suffix);

MessageService& Msg();
// Replaces the service (tests); nullptr restores the dialogs.
void SetMessageService(MessageService* service);

// The program's title, used as the caption of plain messages.
QString AppTitle();
void SetAppTitle(const QString& title);

// Widens a message box so that its whole title shows in the window's title bar, which Qt does not measure.
void FitTitle(QMessageBox& box);
