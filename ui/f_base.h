#pragma once

#include <QDialog>

#include "platform/grid.h"
#include "ui/f_base_1.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The common layout of the document windows: title strip, header panel, right button column, line grid with
// row numbers, entry panel and the exit strip. Descendants fill captions, bindings and handlers.
class Tt_base : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_base(QWidget* parent = nullptr);

    QFrame* bvl1;
    QLabel* cxlbl5;
    QToolButton* btn10;
    QWidget* pnl2;
    QLabel* cxlbl1;
    QLineEdit* cxtxtdt1;
    QToolButton* btn2;
    QLabel* cxlbl3;
    QLineEdit* cxtxtdt3;
    QToolButton* btn3;
    QLabel* cxlbl2;
    QLineEdit* cxtxtdt2;
    QWidget* pnl3;
    QComboBox* cbb1;
    QLabel* lblDate;
    QDateEdit* cxdtdt1;
    QWidget* pnl5;
    QPushButton* btn5;
    QPushButton* btn6;
    QPushButton* btn7;
    QPushButton* btn8;
    DataGrid* cxgrd1;
    QWidget* pnl6;
    QLabel* cxlbl6;
    QLineEdit* cxtxtdt4;
    QToolButton* btn4;
    QPushButton* btn11;
    QCheckBox* cxchckbx1;
    QWidget* pnl4;
    QToolButton* btn1;

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

public slots:
    virtual void btn1Click();
    virtual void btn10Click();
};
