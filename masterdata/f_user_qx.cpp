/*
 * Lets an administrator set which rights each user has. The left tree lists the users from
 * t_user_info. The right tree holds the rights grouped under one root, with tri-state check boxes
 * whose parents follow their children. Clicking a user first offers to save unsaved changes for
 * the user shown before, then loads the clicked user's rows of t_user_qx into the check boxes. The
 * save button rewrites the shown user's rows. m_loading keeps check changes made by the code from
 * setting m_changed, and m_userId names the user the checks belong to.
 */
#include "masterdata/f_user_qx.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/fittext.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/rights_tree.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/openers.h"
#include "ui/tippanels.h"

using namespace formrows;

namespace {

// Item data role on the user tree's nodes that holds the user's id as an integer; the top node
// carries none.
constexpr int kUserIdRole = Qt::UserRole;

const QString kCaption = QStringLiteral(":权限设置");

// Heading for a user node: the text "张三[7]" gives "\"张三[7]\":权限设置".
QString Heading(const QString& nodeText) {
    return QLatin1Char('"') + nodeText + QLatin1Char('"') + kCaption;
}

} // namespace

Tt_user_qx::Tt_user_qx(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_user_qx"));
    setWindowTitle(QStringLiteral("权限设置"));
    resize(600, 526);
    auto* root = new QVBoxLayout(this);

    lbl1 = new ElidedLabel(QStringLiteral("lbl1"), this);
    QFont headingFont = lbl1->font();
    headingFont.setPixelSize(16);
    headingFont.setBold(true);
    lbl1->setFont(headingFont);
    root->addWidget(lbl1);

    auto* trees = new QHBoxLayout;
    PoliceTree = new QTreeWidget(this);
    PoliceTree->setObjectName(QStringLiteral("PoliceTree"));
    PoliceTree->setHeaderHidden(true);
    PoliceTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PurviewTree = new QTreeWidget(this);
    PurviewTree->setObjectName(QStringLiteral("PurviewTree"));
    PurviewTree->setHeaderHidden(true);
    PurviewTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trees->addWidget(PoliceTree, 2);
    trees->addWidget(PurviewTree, 3);
    root->addLayout(trees, 1);

    const SaveExit strip = AddSaveExit(root, this);
    btn1 = strip.save;
    btn2 = strip.exit;

    buildRightsTree();
    AttachTipPanel(this, QStringLiteral("rzgrpbx12"));

    // Check changes made while building or loading also fire itemChanged; m_loading keeps them
    // from marking the rights as changed.
    connect(PurviewTree, &QTreeWidget::itemChanged, this, [this] {
        if (!m_loading) m_changed = true;
    });
    connect(PoliceTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { PoliceTreeClick(node); });
    connect(btn1, &QPushButton::clicked, this, &Tt_user_qx::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the fixed rights tree. The root and each group are auto-tristate, so checking a right
// makes its group and the root partly or fully checked, and checking a group or the root checks
// everything under it. m_loading is held around the build so these changes are not counted as
// edits.
void Tt_user_qx::buildRightsTree() {
    m_loading = true;
    const Qt::ItemFlags node = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    auto* top = new QTreeWidgetItem(PurviewTree, {RightsRootName()});
    top->setFlags(node | Qt::ItemIsAutoTristate);
    top->setCheckState(0, Qt::Unchecked);
    for (const RightsGroup& group : RightsTree()) {
        auto* g = new QTreeWidgetItem(top, {group.name});
        g->setFlags(node | Qt::ItemIsAutoTristate);
        g->setCheckState(0, Qt::Unchecked);
        for (const QString& right : group.rights) {
            auto* r = new QTreeWidgetItem(g, {right});
            r->setFlags(node);
            r->setCheckState(0, Qt::Unchecked);
        }
    }
    PurviewTree->expandAll();
    m_loading = false;
}

// Walks the whole tree in pre-order and returns the first node whose text matches exactly, or
// nullptr; a group and a right with the same name yield whichever comes first.
QTreeWidgetItem* Tt_user_qx::rightNode(const QString& name) const {
    for (QTreeWidgetItemIterator it(PurviewTree); *it; ++it)
        if ((*it)->text(0) == name) return *it;
    return nullptr;
}

void Tt_user_qx::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // Shown once per opening; the user shown is changed only by a click on the user tree.
    if (m_shown) return;
    m_shown = true;
    FormShow();
}

void Tt_user_qx::FormShow() {
    Guarded([this] { loadUsers(); });
}

// Fills the user tree under a single "姓名" node, one child per user except "sys", labelled with the
// trimmed name and the id, e.g. "张三[7]". The last user listed becomes the one shown. With no users
// the heading is cleared and m_userId is 0, so saving does nothing.
void Tt_user_qx::loadUsers() {
    PoliceTree->clear();
    auto* top = new QTreeWidgetItem(PoliceTree, {QStringLiteral("姓名")});
    DataSet users(&t_dm->con1);
    users.reopen(QStringLiteral("select * from t_user_info where name<>'sys'"));
    QTreeWidgetItem* last = nullptr;
    for (int row = 0; row < users.recordCount(); ++row) {
        const QString id = users.fieldAt(row, QStringLiteral("userid")).asString();
        last = new QTreeWidgetItem(top, {users.fieldAt(row, QStringLiteral("name")).asString().trimmed() +
                                         QLatin1Char('[') + id + QLatin1Char(']')});
        last->setData(0, kUserIdRole, users.fieldAt(row, QStringLiteral("userid")).asInteger());
    }
    PoliceTree->expandAll();
    if (!last) {
        lbl1->clear();
        m_userId = 0;
        return;
    }
    lbl1->setText(Heading(last->text(0)));
    loadRights(last->data(0, kUserIdRole).toInt());
}

void Tt_user_qx::loadRights(int userid) {
    // m_userId is set before the query, so a later save writes to this user.
    m_userId = userid;
    DataSet rights(&t_dm->con1);
    rights.reopen(QStringLiteral("select * from t_user_qx where userid=:a"), {{QStringLiteral("a"), userid}});
    m_loading = true;
    QTreeWidgetItem* top = PurviewTree->topLevelItem(0);
    // Unchecking the auto-tristate root unchecks every node below it, so the tree starts empty
    // before the stored rights are applied.
    top->setCheckState(0, Qt::Unchecked);
    for (int row = 0; row < rights.recordCount(); ++row) {
        const QString name = rights.fieldAt(row, QStringLiteral("qxmc")).asString().trimmed();
        // Only rights count; stored groups and the root follow from them.
        for (QTreeWidgetItemIterator it(PurviewTree); *it; ++it) {
            // Only leaves are matched, and only the first leaf with that trimmed name; a stored
            // name that matches no right is ignored.
            if ((*it)->childCount() == 0 && (*it)->text(0).trimmed() == name) {
                (*it)->setCheckState(0, Qt::Checked);
                break;
            }
        }
    }
    m_loading = false;
    // The tree now matches the database, so nothing is pending.
    m_changed = false;
}

void Tt_user_qx::PoliceTreeClick(QTreeWidgetItem* node) {
    if (!node) return;
    // The heading follows any click, including a click on the top node, which has no user and so
    // loads nothing.
    lbl1->setText(Heading(node->text(0)));
    if (!node->parent()) return;
    // The question concerns the user shown before the click, whom m_userId still names; answering
    // No drops those changes when the clicked user's rights are loaded.
    if (m_changed && Msg().askYesNo(QStringLiteral("权限已改变，是否保存修改？"), QStringLiteral("提示")))
        saveRights();
    Guarded([&] { loadRights(node->data(0, kUserIdRole).toInt()); });
}

void Tt_user_qx::btn1Click() {
    saveRights();
}

// Replaces the shown user's rights in one transaction. It deletes all their rows, then inserts one
// row of trimmed text per node that is not unchecked. It returns false with no user shown or on a
// database error, which is shown in an error box.
bool Tt_user_qx::saveRights() {
    if (m_userId == 0) return false;
    try {
        Connection& con = t_dm->con1;
        Transaction tr(con);
        const QString id = QStringLiteral("a");
        con.execute(QStringLiteral("delete from t_user_qx where userid=:a"), {{id, m_userId}});
        for (QTreeWidgetItemIterator it(PurviewTree); *it; ++it) {
            if ((*it)->checkState(0) == Qt::Unchecked) continue;
            con.execute(QStringLiteral("insert into t_user_qx (userid,qxmc) values (:a,:b)"),
                        {{id, m_userId}, {QStringLiteral("b"), (*it)->text(0).trimmed()}});
        }
        tr.commit();
    } catch (const AppError& e) {
        ShowErrorBox(e);
        return false;
    }
    // Only a completed commit clears the pending flag; after an error the checks stay marked as
    // changed.
    m_changed = false;
    Msg().messageBox(QStringLiteral("保存成功！"), QStringLiteral("提示"), MsgIcon::Information);
    return true;
}

REGISTER_WINDOW(Tt_user_qx)
