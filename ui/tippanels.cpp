/*
 * Holds a fixed table of usage notes and turns it into a stack of hidden group boxes inside one
 * tip area widget. BuildTipPanels records the area in a static guarded pointer and creates one box
 * with a label for each note. ShowTipPanel and HideTipPanel look a box up by object name among the
 * area's direct children, then show and raise it or hide it. AttachTipPanel links a box to a
 * window through an event filter object that lives as long as that window. Until an area is built,
 * or once it is destroyed, every lookup finds nothing and these calls do nothing.
 */
#include "ui/tippanels.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Built once for TipPanels. Each entry holds the object name, the caption and the note lines
// joined by newlines, all read as UTF-8 literals.
QList<TipPanel> buildPanels() {
    auto p = [](const char* name, const char* caption, const char* lines) {
        return TipPanel{QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(lines)};
    };
    return {
        p("RzGroupBox2", "采购入库",
          "1.选择供货单位、入库仓库和经办人,再逐一录入商品和数量;\n"
          "2.商品可按条码、拼音码、名称、自编码或代号查找;\n"
          "3.录入完成后按[审核入库(F8)]过账,库存和应付款同时更新。"),
        p("RzGroupBox3", "采购退货",
          "1.选择退回单位、退货仓库和经办人;\n"
          "2.只能退回所选仓库中有库存的商品,勾选\"默认最后一次进价\"可自动带出进价;\n"
          "3.按F8审核退货,库存和应付款同时减少。"),
        p("RzGroupBox4", "库存盈亏",
          "1.选择盘点仓库和经办人,录入商品的实盘数量;\n"
          "2.系统按账面数量计算盘盈或盘亏;\n"
          "3.按F8审核后库存调整为实盘数量。"),
        p("RzGroupBox5", "库存报溢",
          "1.选择报溢仓库和经办人,录入多出的商品和数量;\n"
          "2.成本可按平均成本价或最近进价;\n"
          "3.按F8审核后库存增加。"),
        p("RzGroupBox6", "销售出库(主要针对批发或调拨客户,零售客户也可以使用,出库票据使用针式打印机)",
          "1.选择购货单位、出库仓库、价格策略和经办人;\n"
          "2.录入商品后按所选价格策略带出售价,可以修改;\n"
          "3.按F8审核出库,出库单请使用针式打印机打印。"),
        p("RzGroupBox7", "销售退回(主要针对批发或调拨客户,零售客户也可以使用)",
          "1.选择退回单位、入库仓库、价格策略和经办人;\n"
          "2.录入退回的商品和数量;\n"
          "3.按F8审核,库存增加,应收款减少。"),
        p("RzGroupBox8", "POS销售(主要针对零售客户)",
          "1.扫描条码或输入编码后回车,商品加入销售清单;\n"
          "2.F2至F11为收银快捷键,可挂单、取单、修改和删除商品;\n"
          "3.选择会员后按会员等级折扣或会员价计价;\n"
          "4.结算时输入现金、银行卡或储值卡金额,系统计算找零。"),
        p("RzGroupBox9", "POS零售退回(主要针对零售客户)",
          "1.选择退货仓库和收银员,录入退回的商品;\n"
          "2.会员退货时同时扣回积分;\n"
          "3.确认退回后库存增加,可打印退货小票。"),
        p("RzGroupBox10", "商品信息",
          "1.左侧为商品分类,点击分类显示该类商品;\n"
          "2.可新增、修改、复制、删除商品,维护价格和图片;\n"
          "3.可按条码、拼音码、名称等查询,查询结果可导出和打印。"),
        p("RzGroupBox11", "商品信息维护",
          "1.商品名称必须填写,拼音码自动生成;\n"
          "2.条码可扫描录入,同一条码不能重复;\n"
          "3.可设置库存上下限,用于库存报警。"),
        p("RzGroupBox12", "期初新增",
          "1.录入新商品的资料、入库数量和进价;\n"
          "2.选择供货单位和入库仓库;\n"
          "3.保存后商品直接入库,并记入采购和付款。"),
        p("RzGroupBox13", "商品跟踪",
          "1.选择商品和时间段,查看该商品的进、销、存明细;\n"
          "2.双击单据可查看单据详情。"),
        p("RzGroupBox15", "会员跟踪",
          "1.按卡号或会员查询消费、充值和积分变动;\n"
          "2.可选择时间段,导出或打印查询结果。"),
        p("rzgrpbx1", "移库调拨(针对不同仓库之间商品同价移库)",
          "1.选择调出仓库和调入仓库,两者不能相同;\n"
          "2.录入移动的商品和数量,按成本同价移库;\n"
          "3.审核后两个仓库的库存同时调整。"),
        p("rzgrpbx2", "其它方式入库(针对捐助,馈赠等非采购方式商品入库)",
          "1.用于捐助、馈赠等非采购方式的商品入库;\n"
          "2.成本可按平均成本价或最近进价;\n"
          "3.审核后库存增加。"),
        p("rzgrpbx3", "其它方式出库(针对报损、破损、捐助,馈赠等非销售方式商品出库)",
          "1.用于报损、破损、捐助、馈赠等非销售方式的商品出库;\n"
          "2.成本可按平均成本价或最近进价;\n"
          "3.审核后库存减少。"),
        p("rzgrpbx4", "销售订单",
          " 1.购货单位、经办人是必填项,敲击回车即可完成移库\n"
          " 2.在[编码]前点选需要的查询方式,在[编码]处输入后,敲击回车即可.可边新增边做订单\n"
          " 3.商品录入完成后,点击[订单审核],审核完成"),
        p("rzgrpbx5", "采购订单",
          " 1.供货单位、经办人是必填项,敲击回车即可完成移库\n"
          " 2.在[编码]前点选需要的查询方式,在[编码]处输入后,敲击回车即可.可边新增边做订单\n"
          " 3.商品录入完成后,点击[订单审核],审核完成"),
        p("rzgrpbx6", "库存状况",
          " 1.<库存状况>是所有库存商品的合计汇总\n"
          " 2.点击所查商品,然后点击<库存分布>,查看该商品的所有库存分布情况\n"
          " 3.<商品跟踪>查询所选商品的业务历程\n"
          " 4.<价格信息>设置商品的相关价格"),
        p("rzgrpbx7", "会员等级",
          "1.设置会员等级及其折扣;\n"
          "2.启用折扣的等级按折扣计价,否则按会员价计价。"),
        p("rzgrpbx8", "会员赠品(礼品)兑换",
          "1.选择会员和礼品,按礼品所需积分兑换;\n"
          "2.兑换后扣减会员积分并记录兑换明细。"),
        p("rzgrpbx9", "价格维护",
          "1.为商品设置各价格策略下的售价;\n"
          "2.零售价和会员价用于POS收银。"),
        p("rzgrpbx10", "客户维护",
          "1.左侧为客户分类,可新增、修改和删除客户;\n"
          "2.可维护客户的联系人,查看往来汇总。"),
        p("rzgrpbx11", "客户维护",
          "1.客户名称必须填写且不能重复,拼音码自动生成;\n"
          "2.修改客户名称后,应收应付中的名称同步更新。"),
        p("rzgrpbx12", "权限设置",
          "1.左侧选择用户,右侧勾选该用户拥有的权限;\n"
          "2.权限修改后即时生效,无需重新登录。"),
        p("rzgrpbx13", "用户维护",
          "1.按部门管理用户(员工),可新增、修改和删除;\n"
          "2.可为用户分配权限,新用户以初始密码登录。"),
        p("rzgrpbx14", "用户维护",
          "1.用户编号和姓名必须填写,用户编号不能重复;\n"
          "2.新用户以初始密码登录,登录后请及时修改密码。"),
        p("rzgrpbx15", "系统初始",
          " 1.系统初始化操作请慎重,是不可逆操作.操作之前可做一次数据备份,以备误操作恢复"),
        p("rzgrpbx16", "单据目录",
          "1.按时间段和业务类型查询已审核的单据;\n"
          "2.双击单据查看明细,可重新打印小票。"),
        p("rzgrpbx17", "供应商采购汇总",
          " 1.在左侧窗口点击可以按供应商类别进行采购汇总查询\n"
          " 2.鼠标双击汇总条目可以查看采购进货明细\n"
          " 3.单击字段列标题可以进行升序或降序排行"),
        p("rzgrpbx18", "采购进货排行汇总",
          " 1.鼠标双击汇总条目可以查看采购进货明细\n"
          " 2.单击字段列标题可以进行升序或降序排行"),
        p("rzgrpbx19", "经办人采购汇总",
          " 1.鼠标双击汇总条目可以查看采购进货明细\n"
          " 2.单击字段列标题可以进行升序或降序排行"),
        p("rzgrpbx20", "POS零售日统计",
          " 1.鼠标双击汇总条目可以查看零售明细\n"
          " 2.单击字段列标题可以进行升序或降序排行"),
        p("rzgrpbx21", "满额促销",
          " 1.满额促销,单条记录满多少元优惠多少元"),
        p("rzgrpbx22", "账户管理",
          " 1.鼠标双击条目可查看该账户收支明细\n"
          " 2.单击选择一个账户,然后选择右侧项目,可对账户进行相关操作"),
        p("rzgrpbx23", "钱箱款出入",
          " 1.本功能可作为交班功能使用\n"
          " 2.[本次入款]即可当做备用金使用\n"
          " 3.[上次结余]即上次钱箱的备用金金额或钱箱余款"),
        p("rzgrpbx24", "采购调价",
          "1.供应商对已供商品进行调价或者入库时进货价格错误,都可以通过本窗口调整\n"
          "2.[采购数量]:需要调整差价的进货数量\n"
          "3.[采购差价]:输入原始进价和最新进价的差价.正数为调高,负数为调低\n"
          "4.[结算金额]、[优惠金额]无论是调高还是调低,只输入正数"),
    };
}

// The main window's tip area; it goes with the main window.
QPointer<QWidget>& tipArea() {
    // A QPointer becomes null when the widget it watches is destroyed, so after the area is gone
    // findPanel returns null rather than a dangling pointer.
    static QPointer<QWidget> area;
    return area;
}

QGroupBox* findPanel(const QString& name) {
    QWidget* area = tipArea();
    // Only direct children are searched, and those are the boxes BuildTipPanels made; each label
    // sits one level deeper, inside its box.
    return area ? area->findChild<QGroupBox*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

// It is a child of the window it watches, so Qt deletes it together with that window, and its
// destructor hides the panel even if no Hide event came first.
class TipPanelFollower : public QObject {
public:
    TipPanelFollower(QWidget* window, const QString& name) : QObject(window), m_name(name) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent()) {
            if (event->type() == QEvent::Show)
                ShowTipPanel(m_name);
            else if (event->type() == QEvent::Hide)
                HideTipPanel(m_name);
        }
        // Returning false lets the window still handle its own Show and Hide events; the filter
        // only observes them.
        return false;
    }
    ~TipPanelFollower() override { HideTipPanel(m_name); }

private:
    QString m_name;
};

} // namespace

const QList<TipPanel>& TipPanels() {
    // A function-local static, built on the first call and shared by every later call.
    static const QList<TipPanel> panels = buildPanels();
    return panels;
}

void BuildTipPanels(QWidget* area) {
    tipArea() = area;
    for (const TipPanel& tip : TipPanels()) {
        // Each box is a direct child of the area, which findPanel relies on, and its object name
        // is the key that ShowTipPanel and HideTipPanel look up.
        auto* box = new QGroupBox(tip.caption, area);
        box->setObjectName(tip.name);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(8, 2, 8, 2);
        auto* label = new QLabel(tip.lines, box);
        // For example, the panel rzgrpbx6 gets a label named rzgrpbx6_lbl.
        label->setObjectName(tip.name + QStringLiteral("_lbl"));
        QFont f = label->font();
        f.setPixelSize(12);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: blue;"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Stretch factor 1 gives the label all the spare height, and top alignment keeps the lines
        // at the top of it.
        layout->addWidget(label, 1);
        // A panel in front hides whatever lies behind it.
        box->setAutoFillBackground(true);
        // Every box covers the whole area and starts hidden, so all of them lie in one stack and
        // only a shown box is seen.
        box->setGeometry(area->rect());
        box->hide();
    }
}

void ShowTipPanel(const QString& name) {
    if (QGroupBox* box = findPanel(name)) {
        // The area may have been resized since the box was built, so the box is stretched to the
        // area again before it shows.
        box->setGeometry(box->parentWidget()->rect());
        box->show();
        // Raising puts this box above its siblings. Hiding it later leaves the box raised before
        // it on top, and that is how the earlier window's panel comes back.
        box->raise();
    }
}

void HideTipPanel(const QString& name) {
    if (QGroupBox* box = findPanel(name)) box->hide();
}

void AttachTipPanel(QWidget* window, const QString& name) {
    // Each call adds one more follower, so attaching the same window twice makes two followers
    // react to its events.
    new TipPanelFollower(window, name);
}
