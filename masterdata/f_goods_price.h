#pragma once

#include "ui/f_base_1.h"
#include "ui/guarded.h"

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// The prices of one goods item under the strategies, with its purchase statistics in the header. Opened from
// the goods list (goodsprice_mode 1), the stock status (2) and the stock by store (3), each of which leaves
// the goods as the current row of its shared query. The grid and the price editor share the query goodsprice.
class Tt_goods_price : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_goods_price(QWidget* parent = nullptr);

    QLabel* lbl1; // "商品信息:"
    QLabel* lbl2; // goods name, read by the price editor
    QLabel* lbl3; // goods id, hidden, read by the price editor
    QLabel* lbl4; // 最近进价
    QLabel* lbl5; // 最低进价
    QLabel* lbl6; // 平均成本
    DataGrid* cxgrd1;
    QPushButton* btn5; // 新增
    QPushButton* btn6; // 修改
    QPushButton* btn7; // 删除
    QPushButton* btn8; // 刷新
    QPushButton* btn1; // 导出
    QPushButton* btn2; // 打印
    QPushButton* btn3; // 计算
    QPushButton* btn9; // 帮助
    QPushButton* btn4; // 退出(Esc)

    void btn5Click();
    void btn6Click();
    void btn7Click();
    void btn8Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    qint64 goodsId() const;
    // The price editor on the goods the list shows: 1 adds a price, 2 changes the current one.
    void openPriceEditor(int mode);
};
