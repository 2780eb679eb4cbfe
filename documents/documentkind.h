#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "data/f_dm.h"
#include "platform/grid.h"
#include "rules/postingkind.h"
#include "rules/rights.h"
#include "rules/roles.h"
#include "ui/lineeditor.h"
#include "ui/picks.h"

// A report window a history button opens and the mode value, naming the caller, that is set just before it
// opens.
struct DocumentOpening {
    QString window;
    int* mode = nullptr;
    int value = 0;
};

// One box of the header, holding its role (rules/roles.h). The kind of control follows its name: cxtxtdt/cxclcdt
// a text box, cbb a combo box, cxchckbx a check box, cxdtdt a date box. The partner, handler, warehouse and
// account boxes take no typing: their pickers fill them (a warehouse or strategy combo also lists its nodes when
// it drops down). 优惠金额 sets 结算金额 := total − discount on every change; a last-purchase check box is
// ticked whenever the window opens.
struct HeaderBox {
    HeaderRole role = HeaderRole::Remark;
    QString control;
    QString caption;        // the label beside it; a check box's own text
    QString next;           // where Enter goes: from a filled picker box, or from any other box
    QString emptyMessage;   // shown by Enter in the empty box, which keeps the focus
    // Picker boxes: the request of the picker their button and Enter in the empty box open. A strategy picker
    // that keeps its pick as the default (section and key) has the combo show that default when the list
    // holds it.
    std::optional<PickRequest> picker;
    QString pickedFocus; // the box that takes the focus after a pick; empty: it stays
    QString button;      // the picker's button ("btn2")
    QString hint;        // the button's hint
    QStringList items;   // a combo's fixed items
    QString listSql;     // a combo refilled from the first column of this each time it drops down
    QString remembered;  // the key of the kind's section that keeps a combo's text
};

// A button of the right column that opens a partner's history.
struct HistoryButton {
    QString control;
    QString caption;
    QString partnerMissing; // refused without a partner, focusing it; empty: no partner needed
    QString right;          // checked before it opens
    RefusalEnding ending = RefusalEnding::A;
    DocumentOpening target;
    QString operation; // instead of a right and a target: the main window's operation by handler name
};

// The description of one kind of document: everything in which the twelve document windows differ, apart
// from the steps of their postings (PostingKind).
struct DocumentKind {
    QString title;    // the title label and the caption
    QString tipPanel; // the main window's tip panel shown while the window is open
    const PostingKind* posting = nullptr;
    DataSet Tt_dm::*lines = nullptr; // the shared query over the work table, also the grid's data set

    // Settings: [section] CHAXUN (search mode) and the remembered combos, [PRINTS] printKey (打印票据).
    QString section;
    QString printKey;
    bool firstItemsWithoutSettings = false; // without config.ini the combos start on their first item
    QString templateName;                   // prints/<templateName>.frf, printed after posting

    QStringList searchModes;        // cbb3, in the order of the goods picker's search fields
    QList<QList<HeaderBox>> header; // rows of boxes
    QList<GridColumn> columns;
    QList<GridFooter> footers;

    QString quantityCaption = QStringLiteral("数量");
    QString priceCaption = QStringLiteral("单价"); // empty: the lines have no price and no amount
    QString addCaption;
    QString emptyQuantity = QStringLiteral("1"); // an empty quantity box, or one of "0", adds this
    bool signlessSettlement = false;             // 结算金额 takes the total without its sign
    bool lineRemarkFromGoods = false;            // a new line's bz is the goods' own remark, else empty
    // Refuse an empty or "0" quantity or price at entry with these messages, instead of taking a default.
    QString zeroQuantity;
    QString zeroPrice;

    // The goods lookup: the goods picker's store rule, refusals and price rule (the window fills in the
    // search and the boxes the price rule reads), and the text before "[" + id + "]" + name + "..." in lbl1
    // when a goods is picked.
    std::optional<GoodsPickRequest> goods;
    QString goodsMessage;
    // Or the purchase-line picker: it picks a posted line, whose warehouse the label lbl3 and the message
    // lbl4 show; the new line is kept in that warehouse.
    std::optional<PurchaseLinePickRequest> purchaseLines;
    // Refuses the goods lookup before the picker opens (a warehouse the price proposal needs).
    std::function<std::optional<Refusal>(const DocumentHeader& header)> lookupCheck;
    // The line editor: what the kind asks of it; its work table and whether the lines are priced follow from
    // the kind (editorProfile).
    LineEditorProfile lineEditor;

    QString postControl = QStringLiteral("btn8");
    QString postCaption;
    QString designControl = QStringLiteral("btn12"); // 报表设计
    QString editCaption = QStringLiteral("修改(F9)");
    QString deleteCaption = QStringLiteral("删除(F10)");
    QString voidCaption = QStringLiteral("作废(F11)");
    QString voidQuestion;
    QList<HistoryButton> histories;

    bool gridEnterEdits = false;        // Enter in the grid edits the line; otherwise it goes to the code box
    bool printClickFocusesCode = false; // a click on 打印票据 puts the focus back into the code box

    HeaderBox* box(HeaderRole role);
    const HeaderBox* box(HeaderRole role) const;
    // The profile the line editor is opened with.
    LineEditorProfile editorProfile() const;
};

// Pieces most kinds share.

// A box typed into or chosen from a list, and the box Enter moves to.
HeaderBox PlainBox(HeaderRole role, const QString& control, const QString& caption, const QString& next);
// A box its picker fills: the picker's request, its button and the button's hint, and the box that takes the
// focus after a pick (none: it stays).
HeaderBox PickerBox(HeaderRole role, const QString& control, const QString& caption, const QString& next,
                    const PickRequest& picker, const QString& button, const QString& hint,
                    const QString& pickedFocus = {});

// The five search modes; the pinyin and name searches spelled 模糊 (fuzzy) or 精确.
QStringList SearchModes(bool fuzzy);
// 代号, 商品名称, 规格, 单位, 厂家/产地, the quantity, the price and 金额 when the lines have them, 颜色, and
// 备注 when asked for.
QList<GridColumn> LineColumns(const QString& quantityCaption, const QString& priceCaption, bool remark = false);
// The quantity sum, the line count and, with amounts, the amount sum.
QList<GridFooter> LineFooters(bool amounts);

// One row of the catalogue of the twelve document windows: what each is called and keeps, and the mode
// values it sets for its pickers and the line editor, as the pickers and the editor number their callers (0:
// it opens no such picker). What the pickers and the editor do for it is in its kind's requests.
struct CatalogueEntry {
    const char* window; // the class name it is registered and opened by
    const char* title;
    DataSet Tt_dm::*lines;
    const char* section;
    const char* printKey;
    const char* templateName;
    const char* postCaption;
    const char* addCaption;
    const char* voidQuestion;
    int goods, partner, handler, warehouse, toWarehouse, account, editor;
};

const QList<CatalogueEntry>& DocumentCatalogue();
const CatalogueEntry& CatalogueEntryOf(const QString& window);
// A kind with its catalogue row filled in: title, lines, settings, template, captions, and the mode values of
// the goods picker and the line editor; the requests' rules, the header and the rest are the window's own.
DocumentKind CatalogueKind(const CatalogueEntry& entry);

// The header boxes most kinds share, their pickers opened with the catalogue's mode values; pickedFocus is
// the box that takes the focus after a pick (none: it stays).
HeaderBox PartnerBox(const CatalogueEntry& e, const QString& caption, const QString& next, const QString& hint);
HeaderBox HandlerBox(const CatalogueEntry& e, const QString& next, const QString& pickedFocus = {});
// The warehouse combo cbb1, its list refilled from t_store_info.
HeaderBox WarehouseBox(const CatalogueEntry& e, const QString& caption, const QString& next,
                       const QString& hint, const QString& pickedFocus);
// A warehouse text box its tree picker fills: the kind's warehouse or, for ToWarehouse, the receiving one.
HeaderBox TreeWarehouseBox(const CatalogueEntry& e, HeaderRole role, const QString& control,
                           const QString& caption, const QString& next, const QString& button,
                           const QString& hint, const QString& pickedFocus);
HeaderBox AccountBox(const CatalogueEntry& e, const QString& caption, const QString& next,
                     const QString& pickedFocus = {});
// 结算金额 and 优惠金额.
QList<HeaderBox> SettlementBoxes();
// The price-strategy combo cbb2, its list refilled from t_price_cl; its picker (pricecl_mode) keeps the pick
// as the window's default under [section] key.
HeaderBox StrategyBox(int mode, const QString& button, const QString& next, const QString& section,
                      const QString& key);
