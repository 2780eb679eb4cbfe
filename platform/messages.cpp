#include "platform/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "platform/modal.h"

namespace {

QWidget* activeParent() {
    return TopWindow();
}

int ShowBox(QMessageBox& box) {
    FitTitle(box);
    return ShowModal(box);
}

QString g_title = QStringLiteral("泓睿易柜通");

class DialogMessages : public MessageService {
public:
    void showMessage(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, AppTitle(), text, QMessageBox::Ok, activeParent());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        ShowBox(box);
    }
    void messageBox(const QString& text, const QString& caption, MsgIcon icon) override {
        QMessageBox::Icon qi = QMessageBox::NoIcon;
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
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override {
        QFileDialog dlg(activeParent(), caption, dir, filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(defaultSuffix);
        if (ShowModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
        return dlg.selectedFiles().first();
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

} // namespace

void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    // The window manager draws the title in a bold face of its own, beside an icon and three buttons.
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle());
    const int width = title * 5 / 4 + 150;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

MessageService& Msg() { return g_service ? *g_service : g_dialogs; }

void SetMessageService(MessageService* service) { g_service = service; }

QString AppTitle() { return g_title; }

void SetAppTitle(const QString& title) { g_title = title; }
