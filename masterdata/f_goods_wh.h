#pragma once

#include <optional>

#include "rules/goodsphoto.h"
#include "ui/f_base_1.h"

class DataSet;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The goods editor: a new goods item (goodswh_mode 1), the goods list's current row edited (2) or copied as a
// new item (3), each with its "零售价" and "会员价" prices and its picture; and the new-goods stock-in from
// the stock status window (4) and the main window (5), whose save books a paid cash purchase of one goods
// item.
class Tt_goods_wh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_goods_wh(QWidget* parent = nullptr);
    ~Tt_goods_wh() override;

    QTabWidget* rzpgcntrl1;
    QWidget* tbsht1; // 基本信息
    QWidget* tbsht2; // 图片、辅助信息

    QGroupBox* rzgrpbx1; // 基础项目
    QLineEdit* cxtxtdt6; // 条码
    QPushButton* btn4;   // barcode check (modes 4 and 5)
    QLineEdit* cxtxtdt1; // 商品名称
    QLineEdit* cxtxtdt2; // 规格型号
    QLineEdit* cxtxtdt4; // 单位
    QLineEdit* cxtxtdt8; // 颜色
    QLineEdit* cxtxtdt5; // 厂家/产地
    QComboBox* cbb2;     // 分类, from the category picker
    QPushButton* btn8;
    QLineEdit* cxtxtdt7;  // 自编码
    QLineEdit* cxtxtdt13; // 供货单位
    QPushButton* btn5;

    QGroupBox* rzgrpbx2; // 参考价格与基础价格策略设置 / 库存新增与定价
    QLabel* lbl6;
    QLineEdit* cxclcdt6; // 参考进价 / 初始进价
    QLabel* lbl7;
    QLineEdit* cxclcdt7; // 参考售价 / 库存数量
    QLabel* lbl10;
    QLineEdit* cxtxtdt10; // 存放仓库, from the warehouse picker
    QPushButton* btn3;
    QLineEdit* cxclcdt1; // 零售价格
    QLineEdit* cxclcdt2; // 会员价格

    QGroupBox* rzgrpbx3;  // 库存量控制与积分
    QLineEdit* cxclcdt3;  // 提成奖金
    QLineEdit* cxclcdt4;  // 库存上限
    QLineEdit* cxclcdt5;  // 库存下限
    QCheckBox* cxchckbx4; // 启用积分
    QLineEdit* cxtxtdt12; // 单品积分比例

    QLineEdit* cxtxtdt3; // 备注
    QLabel* lbl9;
    QLineEdit* cxtxtdt9; // 代号

    QGroupBox* rzgrpbx4;  // 其它项目
    QLineEdit* cxtxtdt11; // 货架编号
    QCheckBox* cxchckbx1; // 禁入
    QCheckBox* cxchckbx2; // 禁销
    QCheckBox* cxchckbx3; // 负库存销售 (hidden)

    QGroupBox* rzgrpbx5; // 视频预览
    QLabel* VideoCap1;
    QGroupBox* rzgrpbx6; // 照片预览
    QLabel* Image1;
    QPushButton* rzbtbtn1; // 准备拍照
    QPushButton* rzbtbtn2; // 拍照
    QPushButton* btn12;    // 选择图片
    QPushButton* btn13;    // 清空图片
    QPushButton* rzbtbtn5; // 视频格式
    QPushButton* rzbtbtn6; // 视频调整

    QPushButton* btn1; // 保存
    QPushButton* btn2; // 退出(Esc)

    void FormShow();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void btn1Click();
    void btn3Click();
    void btn4Click();
    void btn5Click();
    void btn8Click();
    void rzbtbtn1Click();
    void rzbtbtn2Click();
    void btn12Click();
    void btn13Click();
    void rzbtbtn5Click();
    void rzbtbtn6Click();

    // The picture the box shows, as the next save stores it.
    const GoodsPicture& picture() const { return m_picture; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Numbers;
    // A box of this editor refused, with the message to show.
    struct BoxRefusal {
        QString message;
        QString control;
    };

    void layOutStockIn();
    void fillFromGoods(const DataSet& goods, bool withSalePrice);
    void fillPrices(qint64 goodsid);
    void setPicture(const GoodsPicture& picture);

    std::optional<BoxRefusal> checkRequired(bool stockIn) const;
    std::optional<BoxRefusal> readNumbers(Numbers& numbers) const;
    void refuse(const BoxRefusal& refusal);
    void writeGoods(DataSet& goods, const Numbers& numbers, double ckjj, double cksj);
    void saveGoods(int mode);
    void saveStockIn();
    qint64 stockInGoods(const Numbers& numbers);
    void clearForNext();
    void closeCamera();

    QString m_tipPanel;
    GoodsPicture m_picture;
    bool m_cameraOpen = false;
};
