#pragma once

#include "ui/f_base_1.h"

class QPushButton;

// The exit dialog: backup and exit, or exit at once. Every way out of it ends the program, except a failed
// backup, which leaves it open.
class Tt_tcxt : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_tcxt(QWidget* parent = nullptr);

    QPushButton* rzbtbtn1; // 备份退出
    QPushButton* rzbtbtn2; // 直接退出

    void rzbtbtn1Click();
    void rzbtbtn2Click();

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// Backs the open database up into the backup folder as "yyyy-MM-dd hh-mm-ss.db"; returns the file written.
QString BackupOnExit();
