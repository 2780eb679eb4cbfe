/*
 * The sales order window takes its description from OrderDocument with the Sales kind, the builder
 * it shares with the purchase order.
 */
#include "documents/f_sale_dd.h"

#include "documents/f_buy_dd.h"
#include "platform/modal.h"
#include "ui/openers.h"

Tt_sale_dd::Tt_sale_dd(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_sale_dd"));
}

DocumentKind Tt_sale_dd::Kind() {
    return OrderDocument(OrderKind::Sales);
}

REGISTER_WINDOW(Tt_sale_dd)
