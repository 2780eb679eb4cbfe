#pragma once

#include "ui/f_base_1.h"

class QLineEdit;
class QPushButton;

// Backup of the database file to a folder, restore from a chosen copy and compaction, each of the last two
// after a safety copy.
class Tt_bfhf : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_bfhf(QWidget* parent = nullptr);

    QLineEdit* cxtxtdt2;    // the backup folder, read-only
    QPushButton* rzbtbtn4;  // "备份路径"
    QLineEdit* cxtxtdt3;    // "数据库位置"
    QLineEdit* cxtxtdt1;    // "程序位置"
    QPushButton* rzbtbtn1;  // "备份"
    QPushButton* rzbtbtn2;  // "恢复"
    QPushButton* rzbtbtn3;  // "优化"
    QPushButton* rzbtbtn5;  // "退出(Esc)"

    void FormShow();
    void rzbtbtn1Click();
    void rzbtbtn2Click();
    void rzbtbtn3Click();
    void rzbtbtn4Click();
    void cxtxtdt2PropertiesChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The folder of the box, or the default folder while the box is empty; created when missing.
    QString folderCheck();
};
