#pragma once

#include <QComboBox>
#include <QDialog>
#include <QList>

#include "platform/grid.h"
#include "ui/f_base_1.h"

class QCheckBox;
class DateBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// A drop-down list that says when it is about to open, so its owner can fill it anew each time.
class DropDownCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void droppingDown();
};

// Fills a drop-down list anew with the first column of a query, keeping the chosen text where it is listed.
void FillComboFromQuery(QComboBox* combo, const QString& sql);

// The common layout of the document windows: title strip with 报表设计 and 帮助, header panel, right button
// column, line grid with row numbers, entry bar (search mode, code, quantity, price, add, 打印票据) and the
// exit strip with the goods message. Descendants fill captions, bindings and handlers.
class Tt_base : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_base(QWidget* parent = nullptr);

    QFrame* bvl1;
    QLabel* cxlbl5;
    QToolButton* btn12;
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
    DropDownCombo* cbb1;
    QLabel* lblDate;
    DateBox* cxdtdt1;
    QWidget* pnl5;
    QPushButton* btn5;
    QPushButton* btn6;
    QPushButton* btn7;
    QPushButton* btn8;
    DataGrid* cxgrd1;
    QWidget* pnl6;
    QComboBox* cbb3;
    QLabel* cxlbl6;
    QLineEdit* cxtxtdt4;
    QToolButton* btn4;
    QLabel* lbl2;
    QLabel* lblQuantity;
    QLineEdit* cxclcdt1;
    QLabel* lblPrice;
    QLineEdit* cxclcdt2;
    QPushButton* btn11;
    QCheckBox* cxchckbx1;
    QWidget* pnl4;
    QToolButton* btn1;
    QLabel* lbl1;

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

public slots:
    virtual void btn1Click();
    virtual void btn10Click();

protected:
    // One field of the header: its caption, its box and the picker button beside it (caption and button may
    // be null).
    struct HeaderField {
        QWidget* label = nullptr;
        QWidget* box = nullptr;
        QWidget* button = nullptr;
    };
    // Lays the header panel out anew, row by row, field by field; what is not placed is hidden.
    void arrangeHeader(const QList<QList<HeaderField>>& rows);
    // A button of the right column, below 作废 and above the post button.
    void addSideButton(QPushButton* button);
    // The "…" button beside a box that opens its picker; it takes no focus, so Enter walks past it.
    static QToolButton* pickerButton(QWidget* parent, const QString& name, const QString& hint);

private:
    QGridLayout* m_header;
    int m_sideButtons = 3;
};
