#pragma once

#include "ui/f_base_1.h"

class DataGrid;
class QLabel;
class QPushButton;

// 零售挂单: the held tickets by their hold time, with the lines of the chosen one; a recall moves it back onto
// the counter that opened the window.
class Tt_sale_gdqd : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_sale_gdqd(QWidget* parent = nullptr);

    DataGrid* cxgrd1; // the held tickets
    DataGrid* cxgrd2; // the lines of the current one
    QLabel* lbl1;     // the hint
    QPushButton* RzBitBtn1; // 取单
    QPushButton* RzBitBtn2; // 退出
    QPushButton* RzBitBtn3; // 帮助

    void FormShow();
    void RzBitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLines();
};
