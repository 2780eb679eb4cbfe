#pragma once

#include "ui/reportwindow.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TreeEditor;

// 库存状况: the stock of every goods item with its goods data, without a period; goods at or below their lower
// limit or above their upper limit, the goods-class upkeep, and the goods' stock-in, stock by store, prices
// and tracking.
class Tt_stock : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_stock(QWidget* parent = nullptr);

    static ReportDescription Description();

    QPushButton* btn11;
    QWidget* pnl19;
    QLineEdit* edt11;
    QLineEdit* edt17;
    QLineEdit* edt18;
    QPushButton* btn17;
    QPushButton* btn18;
    QPushButton* btn19;
    QPushButton* btn5;
    QPushButton* btn6;
    QPushButton* btn7;
    QPushButton* btn1;
    QPushButton* btn2;
    QCheckBox* cxchckbx1;
    QPushButton* btn4;
    QCheckBox* cxchckbx2;

public slots:
    void btn11Click();
    void btn5Click();
    void btn6Click();
    void btn7Click();
    void btn1Click();
    void btn2Click();
    void btn4Click();
    void cxchckbx1Click();
    void cxchckbx2Click();

protected:
    void firstQuery() override;

private:
    bool hasRows() const;
    void limitList(const QString& condition);

    TreeEditor* m_editor;
};
