#pragma once

#include <QString>
#include <optional>

#include "data/f_dm.h"
#include "ui/modes.h"
#include "ui/windowrequests.h"

class QWidget;

// What the box beside the quantity holds in the line editor.
enum class LineRemark {
    GoodsRemark, // 备注: the goods' remark, saved into the line's bz
    Discount, // 折扣: the line's dpzk, digits only, linked to the unit price through the strategy's price
    Empty,    // 备注: starts empty, saved into bz
};

// When the caller's total boxes are refreshed after a save, against the message "修改成功！".
enum class LineRefresh { None, BeforeMessage, AfterMessage };

// What the line editor Tt_xg needs of the window whose line it edits: the caller's work table and how its
// lines are priced, shown and refreshed. Each caller carries its profile (a document kind its own); the
// editor goes by it alone.
struct LineEditorProfile {
    static QString window() { return QStringLiteral("Tt_xg"); }
    static int& modeValue() { return xg_mode; }

    int mode = 0;                    // xg_mode, which names the caller
    DataSet Tt_dm::*lines = nullptr; // the caller's work table, also its grid's data set
    bool priced = true;              // the lines carry a unit price and an amount
    QString priceCaption = QStringLiteral("单价");
    LineRemark remark = LineRemark::GoodsRemark;
    bool lineStore = false;      // 存放仓库 shows the line's store
    bool referencePrices = true; // 参考进价 and 参考售价 are filled
    LineRefresh refresh = LineRefresh::None;
    QString strategy = {}; // Discount: the price strategy the discount follows
};

// A window whose lines the line editor changes: the counter, the retail return and the document windows.
class LineEditorCaller {
public:
    virtual ~LineEditorCaller() = default;

    // The line was saved: rewrite the total boxes from the lines, as after any other change of a line
    // (结算金额; 共计 and 品规 at the counter and the retail return).
    virtual void lineSaved() = 0;
};

// The editor's caller: its parent, when that is one.
LineEditorCaller* LineEditorCallerOf(QWidget* editor);

// The editor's side: RunLineEditor hands it the caller's profile before it shows. Every caller passes one;
// opened without, the editor edits nothing.
class LineEditorWindow : public RequestedWindow<LineEditorProfile> {
public:
    void setProfile(LineEditorProfile profile) { setRequest(std::move(profile)); }

protected:
    // The caller's profile; none when no caller handed one over.
    const std::optional<LineEditorProfile>& profile() const { return openerRequest(); }
};

// Opens the line editor modally on the current line of the caller's work table, with xg_mode set to the
// profile's mode. A window not in this build says so; while the openings are recorded, it is recorded.
void RunLineEditor(const LineEditorProfile& profile, QWidget* caller);

// 结算金额 as a document window fills it from its footer total: "0" when the footer shows nothing, else the
// footer text. The price adjustment always settles a positive sum (signless): a total of −12.5 gives "12.5".
QString SettlementText(const QString& footerTotal, bool signless = false);
