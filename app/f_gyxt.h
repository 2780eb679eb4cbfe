#pragma once

#include "ui/f_base_1.h"

class QFrame;
class QLabel;
class QPushButton;

// The about box: product, version and the maker's contact data, with links to the maker's web page.
class Tt_gyxt : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_gyxt(QWidget* parent = nullptr);

    QLabel* cxlbl1; // product line, a link
    QLabel* lbl2;   // maker
    QLabel* cxlbl5; // "官方网站:"
    QLabel* cxlbl6; // web address, a link
    QLabel* cxlbl3; // telephone
    QLabel* cxlbl4; // support
    QLabel* lbl1;   // bracketed number beside the support line
    QFrame* bvl1;
    QLabel* lbl3; // legal notice
    QPushButton* RzBitBtn1;

    void FormShow();
    void RzBitBtn1Click();
    void cxlbl1Click();
    void cxlbl6Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
