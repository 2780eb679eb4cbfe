#pragma once

#include "ui/f_base_1.h"

class DataGrid;
class QPushButton;

// The gift catalogue, and with zpdetail_mode 1 the gift picker of the redemption window.
class Tt_zp_detail : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_zp_detail(QWidget* parent = nullptr);

    DataGrid* cxgrd1;
    QPushButton* btn5;    // 新增赠品
    QPushButton* btn7;    // 修改赠品
    QPushButton* Button1; // 选择赠品
    QPushButton* btn1;    // 删除赠品
    QPushButton* btn2;    // 会员兑换历史跟踪
    QPushButton* btn4;    // 退出(Esc)

    void btn5Click();
    void btn7Click();
    void Button1Click();
    void btn1Click();
    void btn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};
