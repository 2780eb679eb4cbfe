#pragma once

#include "documents/documentwindow.h"
#include "rules/stockmoves.h"

// 库存报溢: goods found in a warehouse beyond its stock, added at the chosen cost basis.
class Tt_check_rk : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_check_rk(QWidget* parent = nullptr);

    static DocumentKind Kind();
};

// The stock gain and its twin, the stock-take, differ in their catalogue row, their words and their posting.
struct CountWords {
    const char* window;
    const char* tipPanel;
    const char* warehouse;      // the warehouse box's caption
    const char* hint;           // its picker button's hint
    const char* quantity;       // the quantity box's caption
    const char* column;         // the grid's quantity column
    const char* emptyQuantity;  // what an empty quantity box, or one of "0", adds
    const char* noWarehouse;    // the goods lookup without a warehouse
    const char* noBasis;        // the goods lookup without a cost basis
    const char* noBasisOnEnter; // Enter in the empty cost-basis box
    const char* goodsMessage;   // lbl1 when a goods is picked, before "[" + id + "]"
    StockCountKind posting;
};
DocumentKind CountKind(const CountWords& words);
