#pragma once

#include "ui/f_base_1.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TreeEditor;

// The tree window: keeps one of the four trees (departments, warehouses, partner classes, goods categories)
// and picks a node for the editor or document window that opened it, as its NodePickRequest says.
class Tt_flwh : public Tt_base_1, public Picker {
    Q_OBJECT
public:
    explicit Tt_flwh(QWidget* parent = nullptr);

    QLabel* lbl1;
    QPushButton* btn5;
    QTreeWidget* tv1;
    QLabel* lbl11;
    QLineEdit* edt11;
    QLabel* lbl17;
    QLineEdit* edt17;
    QLabel* lbl18;
    QLineEdit* edt18;
    QPushButton* btn1;
    QPushButton* btn2;
    QPushButton* btn3;
    QPushButton* btn4;

    void FormShow();
    void tv1Click(QTreeWidgetItem* node);
    void btn5Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TreeEditor* m_editor;
    QString m_currentPrefix;
};
