#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "rules/trees.h"
#include "ui/treeview.h"

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The add / modify / delete panel of a tree: a name box, a parent box, a remark box and three buttons, with
// the messages every tree window shows. 新增 and 修改 work in two presses (the first turns the caption into a
// red "保存"); after each saved change the window's reload runs.
class TreeEditor : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool topUnderRoot = false;    // a node added without a parent goes under "全部" (partner list)
        bool refuseDeleteRoot = true; // the stock windows may delete "全部"
    };

    TreeEditor(QTreeWidget* tree, QLineEdit* nameBox, QLineEdit* parentBox, QLineEdit* remarkBox,
               QAbstractButton* addButton, QAbstractButton* modifyButton, QAbstractButton* deleteButton,
               QObject* parent = nullptr);

    // Without a kind the buttons do nothing.
    void setKind(const std::optional<TreeKind>& kind) { m_kind = kind; }
    const std::optional<TreeKind>& kind() const { return m_kind; }
    void setOptions(Options options) { m_options = options; }
    // Runs after every saved change; the default reloads the tree and locks the boxes.
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }

    // Boxes read-only on sky blue, as after every load.
    void lockBoxes();
    // A node click: the boxes take the node's name, remark and parent.
    void showNode(QTreeWidgetItem* node);

    void addClick();
    void modifyClick();
    void deleteClick();

private:
    void unlockBoxes();
    void setSaving(QAbstractButton* button, const QString& idleCaption, bool saving);
    void resetAdd();
    void reload(const TreeChange& change = {});
    void saveAdd();
    void saveModify();

    QTreeWidget* m_tree;
    QLineEdit* m_name;
    QLineEdit* m_parent;
    QLineEdit* m_remark;
    QAbstractButton* m_add;
    QAbstractButton* m_modify;
    QAbstractButton* m_delete;
    std::optional<TreeKind> m_kind;
    Options m_options;
    std::function<void()> m_reload;
    QString m_oldName;
};

// pnl19: name edt11, parent edt17 and remark edt18 of a class with its add / modify (btn18) / delete (btn19)
// buttons, for a TreeEditor.
struct ClassPanel {
    QWidget* panel;
    QLineEdit* name;
    QLineEdit* parentName;
    QLineEdit* remark;
    QPushButton* add;
    QPushButton* modify;
    QPushButton* remove;
};
ClassPanel BuildClassPanel(QWidget* parent, const QString& addName);
