#pragma once

#include "ui/f_base_1.h"

class QLineEdit;
class QPushButton;

// 满额促销: spend X, save Y, applied at once to every line of the counter's ticket that reaches X.
class Tt_mecx : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_mecx(QWidget* parent = nullptr);

    QLineEdit* cxclcdt1; // X, 满
    QLineEdit* cxclcdt6; // Y, 元 折
    QPushButton* btn1;   // 确定(F2)
    QPushButton* btn2;   // 取消(Esc)

    void btn1Click();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
