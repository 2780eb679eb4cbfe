#pragma once

#include <QColor>

#include "ui/f_base_1.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The settings dialog: devices, receipt texts, points rules, company data, the start-up dashboard and the
// counter's colours. Edits the settings row t_jbsz (only the active page's columns) and keys of config.ini.
class Tt_jcsz : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_jcsz(QWidget* parent = nullptr);

    QTabWidget* rzpgcntrl1;
    QPushButton* RzBitBtn1;
    QPushButton* rzbtbtn1;

    // 收银设置
    QRadioButton* cxRadioButton7;
    QComboBox* cxComboBox3;
    QRadioButton* cxRadioButton8;
    QComboBox* cxComboBox4;
    QComboBox* RzComboBox1;
    QPushButton* RzBitBtn2;
    QLabel* lbl26;
    QRadioButton* cxRadioButton2;
    QRadioButton* cxRadioButton1;
    QLineEdit* cxclcdt1;
    QCheckBox* cxchckbx1;
    QComboBox* cxComboBox1;
    QComboBox* cxComboBox5;
    QComboBox* cxComboBox2;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QRadioButton* cxRadioButton3;
    QLineEdit* cxclcdt2;
    QLineEdit* cxclcdt3;
    QRadioButton* cxRadioButton4;
    QLineEdit* cxclcdt4;
    QCheckBox* cxchckbx3;
    QCheckBox* cxchckbx4;

    // POS小票内容设置
    QLineEdit* edt3;
    QLineEdit* edt1;
    QLineEdit* edt4;
    QLineEdit* edt5;
    QLineEdit* edt6;
    QLineEdit* edt8;
    QLineEdit* edt9;
    QComboBox* cbb3;
    QCheckBox* chk1;
    QCheckBox* chk12;
    QCheckBox* chk13;

    // 单位信息
    QLineEdit* cxtxtdt1;
    QLineEdit* cxtxtdt2;
    QLineEdit* cxtxtdt3;
    QLineEdit* cxtxtdt4;
    QLineEdit* cxtxtdt5;
    QLineEdit* cxtxtdt6;
    QLineEdit* cxtxtdt7;
    QLineEdit* cxtxtdt8;

    // 开机提醒
    QCheckBox* cxchckbx5;

    // 收银界面颜色设置
    QComboBox* cxColorComboBox1;
    QComboBox* cxColorComboBox2;
    QCheckBox* cxchckbx2;
    QLineEdit* edt2;

public slots:
    void FormShow();
    void RzBitBtn1Click();
    void rzbtbtn1Click();
    void RzComboBox1Change();
    void RzBitBtn2Click();
    void cxColorComboBox1PropertiesChange();
    void cxColorComboBox2PropertiesChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildPage0();
    QWidget* buildPage1();
    QWidget* buildPage2();
    QWidget* buildPage3();
    QWidget* buildPage4();
    // The counter window when the dialog was opened from it, else nullptr.
    QWidget* counterWindow() const;
    // The name of the box that stops the save; empty when all can be saved.
    QString invalidInput() const;
    void writeConfigKeys();
    void writeRow(bool* rowExisted);

    bool m_loading = false;
};
