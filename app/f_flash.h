#pragma once

#include "ui/f_base_1.h"

class QLabel;

// The splash window shown while the program starts.
class Tt_flash : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_flash(QWidget* parent = nullptr);

    QLabel* img1;
};
