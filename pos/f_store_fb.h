#pragma once

#include "ui/picks.h"
#include "ui/reportwindow.h"

class QLineEdit;
class QPushButton;
class TreeEditor;

// 库存分布: stock per warehouse with the warehouse tree and its upkeep. storefb_mode names the caller: the
// stock status (1, the goods of its current row), the main menu (2, all) and the goods list (4, its current
// goods). With a StockLookupRequest it is the counter's goods lookup: it runs the counter's search and hands
// back the goods priced for the counter.
class Tt_store_fb : public ReportWindow, public Picker {
    Q_OBJECT
public:
    explicit Tt_store_fb(QWidget* parent = nullptr);

    static ReportDescription Description();

    QPushButton* btn1;  // 选择商品
    QPushButton* btn7;  // 价格信息
    QPushButton* btn11; // 分类操作
    QWidget* pnl1;      // the upkeep panel
    QLineEdit* edt11;   // 仓库名称
    QLineEdit* edt17;   // 上级仓库
    QLineEdit* edt18;   // 备注
    QPushButton* btn17; // 新增
    QPushButton* btn18; // 修改
    QPushButton* btn19; // 删除

    void btn1Click();
    void btn7Click();
    void btn11Click();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void done(int result) override;

    // The grid's column layout file: Layout/Tt_store_fbcxgrd1.ini in the program folder.
    static QString LayoutFile();

protected:
    void firstQuery() override;
    void drillDown() override;

private:
    void saveLayout();

    TreeEditor* m_editor;
    bool m_hasLayout = false;
};
