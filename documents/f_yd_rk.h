#pragma once

#include "documents/documentwindow.h"

// 其它方式入库单: goods that arrive other than by purchase (donations, gifts), posted as "异动入库"; the
// purchase receipt with the differences of its own.
class Tt_yd_rk : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_yd_rk(QWidget* parent = nullptr);

    static DocumentKind Kind();
};
