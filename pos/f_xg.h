#pragma once

#include <optional>

#include "ui/f_base_1.h"
#include "ui/lineeditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The line editor: changes the unit price, the quantity and the remark (at the counter the discount) of the
// current line of its caller's work table, showing the goods card with the line's goods from the goods
// master. The caller's LineEditorProfile names the work table, which boxes count and what is refreshed after
// a save (LineEditorCaller). The card is read-only.
class Tt_xg : public Tt_base_1, public LineEditorWindow {
    Q_OBJECT
public:
    explicit Tt_xg(QWidget* parent = nullptr);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    QTabWidget* cxpgcntrl1;
    // 基础项目
    QLineEdit* cxtxtdt1; // 商品名称
    QComboBox* cbb2;     // 分类
    QLineEdit* cxtxtdt2; // 规格型号
    QLineEdit* cxtxtdt6; // 条码
    QLineEdit* cxtxtdt4; // 单位
    QLineEdit* cxtxtdt7; // 自编码
    QLineEdit* cxtxtdt5; // 厂家/产地
    QLineEdit* cxtxtdt8; // 颜色
    // 库存量控制
    QLineEdit* cxclcdt4; // 库存上限
    QLineEdit* cxclcdt5; // 库存下限
    QCheckBox* cxchckbx4; // 启用积分
    QLineEdit* cxtxtdt12; // points per unit sold
    // 其它项目
    QCheckBox* cxchckbx1; // 禁入
    QCheckBox* cxchckbx2; // 禁销
    QCheckBox* cxchckbx3; // 负库存销售, hidden
    QLineEdit* cxtxtdt11; // 货架编号
    // 参考价格与基础价格策略设置
    QLineEdit* cxclcdt10; // 参考进价
    QLineEdit* cxclcdt11; // 参考售价
    QLineEdit* cxtxtdt10; // 存放仓库
    QLineEdit* cxclcdt1;  // 零售价格
    QLineEdit* cxclcdt2;  // 会员价格
    QLineEdit* cxclcdt3;  // 提成奖金
    // 修改(可调整项目)
    QLineEdit* cxtxtdt9; // 代号
    QLabel* lbl1;        // 单价, or 差价
    QLineEdit* cxclcdt6; // unit price
    QLineEdit* cxclcdt7; // 数量
    QLabel* lbl2;        // 备注, or 折扣
    QLineEdit* cxtxtdt3; // remark, or discount
    // 辅助信息
    QLabel* image1;
    QPushButton* btn1; // 保存
    QPushButton* btn2; // 退出(Esc)

    void btn1Click();
    void cxclcdt6Exit();
    void cxtxtdt3Exit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // The discount and the unit price follow each other: the profile's remark box is the discount and a goods
    // is shown.
    bool linksDiscount() const;
    // The goods' price under the profile's strategy; nothing without a goods id or a price there.
    std::optional<double> strategyPrice();
};
