#pragma once

#include "ui/f_base_1.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Adds an account (yhwh_mode 1) or changes the current account of the list (2); stays open after a save.
class Tt_yh_wh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_yh_wh(QWidget* parent = nullptr);

    QLineEdit* cxtxtdt3;  // 账户名称
    QLineEdit* cxclcdt3;  // 期初金额
    QPlainTextEdit* mmo1; // 摘要
    QPushButton* btn1;    // 保存
    QPushButton* btn3;    // 退出(Esc)

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void btn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    // 期初金额 shows its amount formatted "0" while the focus is elsewhere and as typed while it is edited;
    // the amount saved is always the one typed.
    void setOpening(const QString& typed);
    void showOpening();
    QString m_opening;
    // The account being changed: its name when the dialog opened or was last saved.
    QString m_current;
};
