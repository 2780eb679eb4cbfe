/*
 * Drives the add, modify and delete buttons of a category tree against its table, using the name,
 * parent and remark boxes as input. Add and modify each take two presses. The first press unlocks
 * the boxes and turns the caption into a red save caption; the second validates and writes through
 * TreeTable. Modify also remembers the name shown at its first press as the node to change. After
 * each write, reload refreshes this tree, opens the changed node and reloads trees of the same
 * table in other windows.
 */
#include "ui/treeeditor.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTreeWidget>

#include "data/f_dm.h"
#include "platform/messages.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/treeview.h"

namespace {

// The caption is the mode flag: addClick and modifyClick compare the button text with kAdd or
// kModify to tell a first press from a save press.
const QString kSave = QStringLiteral("保存");
const QString kAdd = QStringLiteral("新增");
const QString kModify = QStringLiteral("修改");

// "无" in the parent box means no parent, as an empty box does.
bool NoParent(const QString& parent) {
    // Callers pass trimmed text, so a box holding only spaces also counts as no parent.
    return parent.isEmpty() || parent == QStringLiteral("无");
}

} // namespace

TreeEditor::TreeEditor(QTreeWidget* tree, QLineEdit* nameBox, QLineEdit* parentBox, QLineEdit* remarkBox,
                       QAbstractButton* addButton, QAbstractButton* modifyButton,
                       QAbstractButton* deleteButton, QObject* parent)
    : QObject(parent), m_tree(tree), m_name(nameBox), m_parent(parentBox), m_remark(remarkBox),
      m_add(addButton), m_modify(modifyButton), m_delete(deleteButton) {
    connect(m_add, &QAbstractButton::clicked, this, &TreeEditor::addClick);
    connect(m_modify, &QAbstractButton::clicked, this, &TreeEditor::modifyClick);
    connect(m_delete, &QAbstractButton::clicked, this, &TreeEditor::deleteClick);
}

void TreeEditor::lockBoxes() {
    for (QLineEdit* box : {m_name, m_parent, m_remark}) {
        box->setReadOnly(true);
        box->setStyleSheet(QStringLiteral("background-color: #A6CAF0;"));
    }
}

void TreeEditor::unlockBoxes() {
    for (QLineEdit* box : {m_name, m_parent, m_remark}) {
        box->setReadOnly(false);
        // Clearing the style sheet also drops any other style set on these boxes.
        box->setStyleSheet(QString());
    }
}

void TreeEditor::setSaving(QAbstractButton* button, const QString& idleCaption, bool saving) {
    button->setText(saving ? kSave : idleCaption);
    button->setStyleSheet(saving ? QStringLiteral("color: red;") : QString());
}

void TreeEditor::resetAdd() {
    m_parent->clear();
    setSaving(m_add, kAdd, false);
}

// With a custom reload the boxes are not locked here; that is left to the callback.
void TreeEditor::reload(const TreeChange& change) {
    if (m_reload) {
        m_reload();
    } else {
        LoadTree(m_tree, *m_kind);
        m_tree->expandAll();
        lockBoxes();
    }
    // A window's reload may leave the new node's parent closed (the goods list opens its tree closed).
    RevealNode(m_tree, change.node);
    // The same tree in the windows behind this one (the list that opened an editor that opened this picker).
    ReloadTreesOf(*m_kind, m_tree, change);
}

void TreeEditor::showNode(QTreeWidgetItem* node) {
    if (!node || !m_kind) return;
    m_name->setText(node->text(0));
    // The remark is read from the table by the node's name. The parent box gets the item's parent
    // text, which is empty for a top node.
    Guarded([&] { m_remark->setText(TreeTable(*m_kind, t_dm->con1).remark(m_name->text().trimmed())); });
    m_parent->setText(node->parent() ? node->parent()->text(0) : QString());
}

void TreeEditor::addClick() {
    if (!m_kind) return;
    // Both presses unlock the boxes, so a save press that fails validation leaves them editable
    // for another try.
    unlockBoxes();
    if (m_add->text().trimmed() == kAdd) {
        m_name->setFocus();
        setSaving(m_add, kAdd, true);
        return;
    }
    Guarded([&] { saveAdd(); });
}

void TreeEditor::saveAdd() {
    TreeTable table(*m_kind, t_dm->con1);
    if (table.isEmpty()) {
        // The first node of a tree is always its root, whatever was typed.
        table.addRoot();
        // addRoot takes none of the typed values, and resetAdd ends save mode, so adding the typed
        // node needs two more presses.
        reload();
        resetAdd();
        return;
    }
    const QString name = m_name->text().trimmed();
    const QString parent = m_parent->text().trimmed();
    const QString remark = m_remark->text().trimmed();
    // An empty name keeps the button in save mode, so the user can type a name and press again.
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("\r请输入类别名称！"));
        return;
    }
    // With a parent, every outcome ends save mode, because a duplicate name, a missing parent and
    // a successful add all reach resetAdd. For example, Drinks under Food is added only if Drinks
    // is absent and Food exists.
    if (!NoParent(parent)) {
        if (table.exists(name)) {
            Msg().showMessage(QStringLiteral("\r该类已经存在"));
        } else if (!table.exists(parent)) {
            Msg().showMessage(QStringLiteral("该上级不存在！！请查阅后重新输入"));
        } else {
            table.add(name, parent, remark);
            reload({.node = name});
        }
        resetAdd();
        return;
    }
    // Without a parent, a duplicate name keeps save mode, unlike the branch above.
    if (table.exists(name)) {
        Msg().showMessage(QStringLiteral("\r该类型已经存在！"));
        return;
    }
    // A parentless node goes under kTreeRoot when topUnderRoot is set; otherwise it is stored with
    // an empty parent name.
    table.add(name, m_options.topUnderRoot ? kTreeRoot : QString(), remark);
    reload({.node = name});
    resetAdd();
}

void TreeEditor::modifyClick() {
    if (!m_kind) return;
    unlockBoxes();
    if (m_modify->text().trimmed() == kModify) {
        m_name->setFocus();
        // The name box's text at the first press is the node to rename, normally set by showNode
        // from the clicked node. Editing the box before this press changes which node is looked
        // up.
        m_oldName = m_name->text();
        setSaving(m_modify, kModify, true);
        return;
    }
    Guarded([&] { saveModify(); });
}

void TreeEditor::saveModify() {
    TreeTable table(*m_kind, t_dm->con1);
    const QString name = m_name->text().trimmed();
    const QString oldName = m_oldName.trimmed();
    const QString parent = m_parent->text().trimmed();
    // Without a node to change there is nothing to rename; an empty old name would also match the top nodes.
    if (name.isEmpty() || oldName.isEmpty() || !table.exists(oldName)) {
        Msg().showMessage(QStringLiteral("请选择将要修改的分类!谢谢!!"));
        return;
    }
    // Its own subtree can never become a node's parent: the subtree would hang in the air.
    if (!NoParent(parent) && table.isWithin(parent, oldName)) {
        Msg().showMessage(QStringLiteral("不能修改自身为自身的子类！！"));
        return;
    }
    // The comparison ignores case, so changing only the case of a name, such as abc to ABC, skips
    // the duplicate check.
    if (name.compare(oldName, Qt::CaseInsensitive) != 0 && table.exists(name)) {
        Msg().showMessage(QStringLiteral("所修改的类名称已经存在！"));
        // Only this failure ends save mode and clears the parent box; the other failures keep save
        // mode so the boxes can be corrected.
        setSaving(m_modify, kModify, false);
        m_parent->clear();
        return;
    }
    if (!NoParent(parent) && !table.exists(parent)) {
        Msg().showMessage(QStringLiteral("所修改的上级不存在！！请查阅后重新输入"));
        return;
    }
    table.change(oldName, name, NoParent(parent) ? QString() : parent, m_remark->text().trimmed());
    reload({.node = name, .oldName = oldName});
    setSaving(m_modify, kModify, false);
}

void TreeEditor::deleteClick() {
    if (!m_kind) return;
    Guarded([&] {
        QTreeWidgetItem* node = m_tree->currentItem();
        // Delete takes a single press and needs both a current node and a non-empty name box.
        if (m_name->text().trimmed().isEmpty() || !node) {
            Msg().showMessage(QStringLiteral("\r请选择将要删除的分类！"));
            return;
        }
        // Only leaves can be deleted, so a parent's children must go first.
        if (node->childCount() > 0) {
            Msg().showMessage(QStringLiteral("对不起! 不能删除含有子类的分类！"));
            return;
        }
        if (m_options.refuseDeleteRoot && node->text(0) == kTreeRoot) {
            Msg().showMessage(QStringLiteral("对不起! 不能删除[全部]！"));
            return;
        }
        // The node that was tested goes, not whatever the name box was edited to.
        TreeTable(*m_kind, t_dm->con1).remove(node->text(0));
        Msg().showMessage(QStringLiteral("\r删除成功"));
        delete node;
        reload();
    });
}

ClassPanel BuildClassPanel(QWidget* parent, const QString& addName) {
    ClassPanel p{};
    p.panel = new QWidget(parent);
    p.panel->setObjectName(QStringLiteral("pnl19"));
    auto* grid = new QGridLayout(p.panel);
    p.name = formrows::Box(QStringLiteral("edt11"), p.panel);
    p.parentName = formrows::Box(QStringLiteral("edt17"), p.panel);
    p.remark = formrows::Box(QStringLiteral("edt18"), p.panel);
    grid->addWidget(new QLabel(QStringLiteral("分类名称"), p.panel), 0, 0);
    grid->addWidget(p.name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("上级分类"), p.panel), 1, 0);
    grid->addWidget(p.parentName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("备注"), p.panel), 2, 0);
    grid->addWidget(p.remark, 2, 1);
    auto* buttons = new QHBoxLayout;
    // Only the add button's object name comes from the caller; modify and delete always get btn18
    // and btn19.
    p.add = formrows::Button(addName, QStringLiteral("新增"), p.panel);
    p.modify = formrows::Button(QStringLiteral("btn18"), QStringLiteral("修改"), p.panel);
    p.remove = formrows::Button(QStringLiteral("btn19"), QStringLiteral("删除"), p.panel);
    for (QPushButton* b : {p.add, p.modify, p.remove})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);
    return p;
}
