#pragma once

#include "documents/documentwindow.h"

// 采购调价: re-values purchased goods by a price difference against the supplier; its lines are picked from
// the posted purchase lines.
class Tt_bill_zk : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_bill_zk(QWidget* parent = nullptr);
    static DocumentKind Kind();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
