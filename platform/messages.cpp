/*
 * Shows the program's message boxes and file dialogs through Qt. DialogMessages is the service
 * used unless a test has set one with SetMessageService, and Msg() picks between the two. Each box
 * or dialog takes TopWindow as its parent, has its buttons relabelled in Chinese, and runs through
 * ShowModal. ChosenSuffix and WithSuffix decide which extension a saved name gets. FitTitle widens
 * a box before it is shown.
 */
#include "platform/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "platform/modal.h"

namespace {

QWidget* activeParent() {
    return TopWindow();
}

// FitTitle runs before ShowModal so that the spacer already counts when the box is laid out and
// shown.
int ShowBox(QMessageBox& box) {
    FitTitle(box);
    return ShowModal(box);
}

QString g_title = QStringLiteral("泓睿易柜通");

class DialogMessages : public MessageService {
public:
    void showMessage(const QString& text) override {
        // The caption is read from AppTitle on each call, so a later SetAppTitle applies to the
        // next box.
        QMessageBox box(QMessageBox::NoIcon, AppTitle(), text, QMessageBox::Ok, activeParent());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        ShowBox(box);
    }
    void messageBox(const QString& text, const QString& caption, MsgIcon icon) override {
        QMessageBox::Icon qi = QMessageBox::NoIcon;
        // Error maps to Qt's Critical icon. None keeps NoIcon.
        switch (icon) {
        case MsgIcon::Information: qi = QMessageBox::Information; break;
        case MsgIcon::Warning: qi = QMessageBox::Warning; break;
        case MsgIcon::Error: qi = QMessageBox::Critical; break;
        case MsgIcon::Question: qi = QMessageBox::Question; break;
        case MsgIcon::None: break;
        }
        QMessageBox box(qi, caption, text, QMessageBox::Ok, activeParent());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        ShowBox(box);
    }
    bool askYesNo(const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, activeParent());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        return ShowBox(box) == QMessageBox::Yes;
    }
    bool askOkCancel(const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                        activeParent());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        return ShowBox(box) == QMessageBox::Ok;
    }
    SaveChoice saveFileName(const QString& caption, const QString& dir, const QString& filter,
                            const QString& defaultSuffix) override {
        QFileDialog dlg(activeParent(), caption, dir, filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // The starting suffix follows the filter that is selected when the dialog opens. The
        // connection below updates it each time the user picks another filter.
        dlg.setDefaultSuffix(ChosenSuffix(dlg.selectedNameFilter(), defaultSuffix));
        if (!defaultSuffix.isEmpty())
            QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg,
                             [&dlg, defaultSuffix](const QString& chosen) {
                                 dlg.setDefaultSuffix(ChosenSuffix(chosen, defaultSuffix));
                             });
        // The loop reopens the dialog when the user declines to replace the file that the added
        // suffix now names.
        for (;;) {
            // Cancelling, or accepting with no file, gives an empty SaveChoice.
            if (ShowModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
            SaveChoice choice{dlg.selectedFiles().first(), dlg.selectedNameFilter()};
            if (defaultSuffix.isEmpty()) return choice;
            // The dialog adds the suffix only to a name without a dot, and asks about that name alone: a name
            // such as "v1.2" takes it here, and the file it then names is asked about in the dialog's words.
            const QString path = WithSuffix(choice.path, ChosenSuffix(choice.filter, defaultSuffix));
            // The question is asked only when the suffix changed the path, because the dialog has
            // already asked about the name as typed. Answering no continues the loop.
            if (path != choice.path && QFileInfo::exists(path) &&
                !askYesNo(QCoreApplication::translate("QFileDialog",
                                                      "%1 already exists.\nDo you want to replace it?")
                              .arg(QFileInfo(path).fileName()),
                          caption))
                continue;
            choice.path = path;
            return choice;
        }
    }
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override {
        QFileDialog dlg(activeParent(), caption, dir, filter);
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (ShowModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
        return dlg.selectedFiles().first();
    }
    QString existingDirectory(const QString& caption, const QString& dir) override {
        QFileDialog dlg(activeParent(), caption, dir);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        if (ShowModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
        return dlg.selectedFiles().first();
    }
};

DialogMessages g_dialogs;
MessageService* g_service = nullptr;

// The extension of a filter's first pattern: "xml" for "XML文件 (*.xml *.XML)"; none for "*" or a pattern.
QString FilterExtension(const QString& filter) {
    // The last parenthesised group is used. "XML文件 (*.xml *.XML)" gives "*.xml *.XML", and its
    // first pattern "*.xml" gives "xml". Without parentheses the whole filter is split.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    const QString first = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QLatin1String("*."))) return {};
    const QString extension = first.mid(2);
    // A wildcard or a second dot means the pattern has no single extension: "*.tar.gz" and "*.x?"
    // give none.
    for (const QChar c : extension)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('.'))
            return {};
    return extension;
}

bool IsTypedExtension(const QString& text) {
    bool letter = false;
    for (const QChar c : text) {
        // Only ASCII letters and digits count, and at least one must be a letter. "htm" passes;
        // "2" and an empty text fail.
        if (c.unicode() >= 128 || !c.isLetterOrNumber()) return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

} // namespace

QString ChosenSuffix(const QString& filter, const QString& defaultSuffix) {
    if (defaultSuffix.isEmpty()) return {};
    const QString extension = FilterExtension(filter);
    // When the two agree apart from case, the defaultSuffix spelling wins: filter "*.XML" with
    // "xml" gives "xml".
    if (extension.isEmpty() || extension.compare(defaultSuffix, Qt::CaseInsensitive) == 0)
        return defaultSuffix;
    return extension;
}

QString WithSuffix(const QString& path, const QString& suffix) {
    if (suffix.isEmpty()) return path;
    // With no slash this is -1, so the whole path is the file name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString result = path;
    // Trailing dots go first: "a.." becomes "a", which then takes the suffix.
    while (result.endsWith(QLatin1Char('.')))
        result.chop(1);
    // When no file name is left ("dir/" or "dir/."), the path comes back unchanged.
    if (result.size() <= slash + 1) return path;
    const qsizetype dot = result.lastIndexOf(QLatin1Char('.'));
    // A dot counts only when it lies after the last slash, so "/v1.2/report" still gets the
    // suffix. "a.htm" keeps its name, while "v1.2" becomes "v1.2.xml".
    if (dot > slash && IsTypedExtension(result.mid(dot + 1))) return result;
    return result + QLatin1Char('.') + suffix;
}

void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // A box without a grid layout is left as it is.
    if (!grid) return;
    // The window manager draws the title in a bold face of its own, beside an icon and three buttons.
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle());
    // A title 200 px wide gives 200*5/4+150 = 400 px. The spacer fills a new bottom row across
    // every column and sets a minimum width.
    const int width = title * 5 / 4 + 150;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// With no test service set, the Qt dialogs are used.
MessageService& Msg() { return g_service ? *g_service : g_dialogs; }

void SetMessageService(MessageService* service) { g_service = service; }

QString AppTitle() { return g_title; }

void SetAppTitle(const QString& title) { g_title = title; }
