#include "platform/messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget* activeParent() { return QApplication::activeWindow(); }

QString g_title = QStringLiteral("泓睿易柜通");

class DialogMessages : public MessageService {
public:
    void showMessage(const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, AppTitle(), text, QMessageBox::Ok, activeParent());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.exec();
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
        box.exec();
    }
    bool askYesNo(const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, activeParent());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        return box.exec() == QMessageBox::Yes;
    }
    bool askOkCancel(const QString& text, const QString& caption) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                        activeParent());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        return box.exec() == QMessageBox::Ok;
    }
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override {
        QFileDialog dlg(activeParent(), caption, dir, filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(defaultSuffix);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
        return dlg.selectedFiles().first();
    }
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(activeParent(), caption, dir, filter);
    }
    QString existingDirectory(const QString& caption, const QString& dir) override {
        return QFileDialog::getExistingDirectory(activeParent(), caption, dir);
    }
};

DialogMessages g_dialogs;
MessageService* g_service = nullptr;

} // namespace

MessageService& Msg() { return g_service ? *g_service : g_dialogs; }

void SetMessageService(MessageService* service) { g_service = service; }

QString AppTitle() { return g_title; }

void SetAppTitle(const QString& title) { g_title = title; }
