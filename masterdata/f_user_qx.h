#pragma once

#include "ui/f_base_1.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The rights window: the users on the left, the rights tree with tri-state check boxes on the right. A
// user's rights are the rows of t_user_qx with the user's id; every node that is checked or partly checked
// is stored, so checking one right stores it, its group and the root.
class Tt_user_qx : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_user_qx(QWidget* parent = nullptr);

    QLabel* lbl1;
    QTreeWidget* PoliceTree;
    QTreeWidget* PurviewTree;
    QPushButton* btn1; // 保存
    QPushButton* btn2; // 退出(Esc)

    void FormShow();
    void btn1Click();
    void PoliceTreeClick(QTreeWidgetItem* node);

    // The id of the user whose rights are shown, 0 when none.
    int shownUserId() const { return m_userId; }
    bool changed() const { return m_changed; }
    // The node of a right, group or the root.
    QTreeWidgetItem* rightNode(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildRightsTree();
    void loadUsers();
    void loadRights(int userid);
    bool saveRights();

    int m_userId = 0;
    bool m_changed = false;
    bool m_loading = false;
    bool m_shown = false;
};
