/*
 * Shows one of four trees in a QTreeWidget, chosen by the tree of the NodePickRequest it was
 * opened with, and either keeps that tree or hands back a picked node. Texts maps the request's
 * tree to its kind and captions. FormShow reloads the tree and points the TreeEditor at that kind,
 * and the TreeEditor runs the name, parent and remark boxes and the add, change and delete
 * buttons, calling FormShow again after each change. A click shows the node in the panel. A double
 * click, btn5, or a typed character in the tree builds a NodePick and hands it over, unless the
 * request is for upkeep only.
 */
#include "masterdata/f_flwh.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/treeeditor.h"
#include "platform/fittext.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"
#include "ui/treeview.h"

namespace {

// The captions and tree kind for one tree, as used to relabel the window.
struct TreeTexts {
    const TreeKind& kind;
    QString caption;
    QString nameLabel;
    QString parentLabel;
    QString currentPrefix;
};

// GoodsCategories, and any value not listed, falls to the goods category tree.
TreeTexts Texts(PickTree tree) {
    switch (tree) {
    case PickTree::Departments:
        return {DepartmentTree(), QStringLiteral("部门维护"), QStringLiteral("部门名称"),
                QStringLiteral("上级部门名称"), QStringLiteral("您当前操作的部门名称是:")};
    case PickTree::Warehouses:
        return {WarehouseTree(), QStringLiteral("仓库维护"), QStringLiteral("仓库名称"),
                QStringLiteral("上级仓库名称"), QStringLiteral("您当前操作的仓库是:")};
    case PickTree::PartnerClasses:
        return {PartnerClassTree(), QStringLiteral("类别维护"), QStringLiteral("类别名称"),
                QStringLiteral("上级类别名称"), QStringLiteral("您当前操作的客户分类是:")};
    case PickTree::GoodsCategories:
        break;
    }
    return {GoodsCategoryTree(), QStringLiteral("类别维护"), QStringLiteral("类别名称"),
            QStringLiteral("上级类别名称"), QStringLiteral("您当前操作的商品分类是:")};
}

// Sets a fixed pixel height instead of a point size.
QFont PixelFont(const QString& family, int pixels) {
    QFont f(family);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

// Starts with a default NodePickRequest until an opener supplies its own.
Tt_flwh::Tt_flwh(QWidget* parent) : Tt_base_1(parent), Picker(&DefaultRequestOf<NodePickRequest>) {
    setObjectName(QStringLiteral("t_flwh"));
    setWindowTitle(QStringLiteral("分类维护"));
    resize(582, 386);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbl1 = new ElidedLabel(QStringLiteral("lbl1"), this);
    lbl1->setFont(PixelFont(QStringLiteral("宋体"), 19));
    lbl1->hide();
    btn5 = new QPushButton(QStringLiteral("选择"), this);
    btn5->setObjectName(QStringLiteral("btn5"));
    btn5->setStyleSheet(QStringLiteral("color: blue;"));
    // None of the buttons is an auto default, so Enter goes to the key handling rather than
    // pressing a button.
    btn5->setAutoDefault(false);
    top->addWidget(lbl1, 1);
    top->addWidget(btn5);
    layout->addLayout(top);

    tv1 = new QTreeWidget(this);
    tv1->setObjectName(QStringLiteral("tv1"));
    tv1->setHeaderHidden(true);
    // Nodes cannot be renamed in the tree itself. Names change only through the panel boxes and
    // the TreeEditor.
    tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv1->setFont(PixelFont(QStringLiteral("宋体"), 16));
    layout->addWidget(tv1, 1);

    auto* panel = new QGridLayout;
    lbl11 = new QLabel(QStringLiteral("分类名称"), this);
    lbl11->setObjectName(QStringLiteral("lbl11"));
    edt11 = new QLineEdit(this);
    edt11->setObjectName(QStringLiteral("edt11"));
    lbl17 = new QLabel(QStringLiteral("上级分类名称"), this);
    lbl17->setObjectName(QStringLiteral("lbl17"));
    edt17 = new QLineEdit(this);
    edt17->setObjectName(QStringLiteral("edt17"));
    lbl18 = new QLabel(QStringLiteral("备注"), this);
    lbl18->setObjectName(QStringLiteral("lbl18"));
    edt18 = new QLineEdit(this);
    edt18->setObjectName(QStringLiteral("edt18"));
    panel->addWidget(lbl11, 0, 0);
    panel->addWidget(edt11, 0, 1);
    panel->addWidget(lbl17, 0, 2);
    panel->addWidget(edt17, 0, 3);
    panel->addWidget(lbl18, 1, 0);
    panel->addWidget(edt18, 1, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("新增"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("修改"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn3 = new QPushButton(QStringLiteral("删除"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn4 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btn4->setObjectName(QStringLiteral("btn4"));
    for (QPushButton* b : {btn1, btn2, btn3, btn4}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    panel->addLayout(buttons, 2, 0, 1, 4);
    layout->addLayout(panel);

    // The TreeEditor shares the tree, the three boxes and the add, change and delete buttons.
    // setReload makes it rebuild the whole tree through FormShow after it changes anything.
    m_editor = new TreeEditor(tv1, edt11, edt17, edt18, btn1, btn2, btn3, this);
    m_editor->setReload([this] { FormShow(); });

    connect(tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tv1Click(node); });
    connect(tv1, &QTreeWidget::itemDoubleClicked, this, [this] { btn5Click(); });
    connect(btn5, &QPushButton::clicked, this, &Tt_flwh::btn5Click);
    connect(btn4, &QPushButton::clicked, this, &Tt_flwh::reject);
}

void Tt_flwh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

// Without a request, the editor gets no kind and its boxes are locked, so clicks and edits do
// nothing. A load error is shown, but the boxes are still locked and the tree is still expanded.
void Tt_flwh::FormShow() {
    tv1->clear();
    const std::optional<NodePickRequest> request = requestAs<NodePickRequest>();
    if (!request) {
        m_editor->setKind(std::nullopt);
        m_editor->lockBoxes();
        return;
    }
    const TreeTexts texts = Texts(request->tree);
    setWindowTitle(texts.caption);
    lbl11->setText(texts.nameLabel);
    lbl17->setText(texts.parentLabel);
    m_currentPrefix = texts.currentPrefix;
    m_editor->setKind(texts.kind);
    try {
        LoadTree(tv1, texts.kind);
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
    m_editor->lockBoxes();
    tv1->expandAll();
}

// Ignores clicks until FormShow has given the editor a kind. The label reads as the prefix for
// this tree followed by the node's text.
void Tt_flwh::tv1Click(QTreeWidgetItem* node) {
    if (!node || !m_editor->kind()) return;
    m_editor->showNode(node);
    lbl1->setText(m_currentPrefix + node->text(0));
    lbl1->show();
}

// An upkeep-only request never hands a pick back. Otherwise the pick carries the request's mode,
// and a name only when a node is current. For example, the partner editor's request {3,
// PartnerClasses} with node A current gives {3, "A"}.
void Tt_flwh::btn5Click() {
    const std::optional<NodePickRequest> request = requestAs<NodePickRequest>();
    if (!request || request->upkeepOnly) return;
    NodePick pick{request->mode, std::nullopt};
    if (QTreeWidgetItem* node = tv1->currentItem()) {
        // The node's text goes through edt11 and is trimmed there, so the name handed back has no
        // surrounding spaces.
        edt11->setText(node->text(0));
        pick.name = edt11->text().trimmed();
    }
    HandOver(this, pick);
}

bool Tt_flwh::eventFilter(QObject* watched, QEvent* event) {
    // Any character typed in the tree, Enter included, picks. The base window filters the whole application,
    // so the tree's keys pass here first.
    if (watched == tv1 && event->type() == QEvent::KeyPress) {
        // Arrow keys and other non-printing keys carry no printable text, so they still move
        // through the tree.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\r'))) {
            btn5Click();
            return true;
        }
    }
    return Tt_base_1::eventFilter(watched, event);
}

REGISTER_WINDOW(Tt_flwh)
