#pragma once

#include "documents/documentwindow.h"

// 其它方式出库单: goods leaving a warehouse other than by sale (damage, donations, gifts).
class Tt_yd_ck : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_yd_ck(QWidget* parent = nullptr);

    static DocumentKind Kind();
};
