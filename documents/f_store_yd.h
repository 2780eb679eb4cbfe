#pragma once

#include "documents/documentwindow.h"

// 移库调拨单: goods moved from one warehouse to another at the leaving warehouse's cost, posted as the pair
// "异动移出" and "异动移入".
class Tt_store_yd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_store_yd(QWidget* parent = nullptr);

    static DocumentKind Kind();
};
