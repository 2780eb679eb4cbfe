/*
 * The wholesale return window; WholesaleDocument builds its description from the kReturn texts
 * when given WholesaleKind::Return.
 */
#include "documents/f_sale_th.h"

#include "documents/f_sale_ck.h"
#include "platform/modal.h"
#include "ui/openers.h"

Tt_sale_th::Tt_sale_th(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_sale_th"));
}

DocumentKind Tt_sale_th::Kind() {
    return WholesaleDocument(WholesaleKind::Return);
}

REGISTER_WINDOW(Tt_sale_th)
