#pragma once

#include <optional>
#include <variant>

#include "platform/grid.h"
#include "support/harness.h"
#include "ui/picks.h"

// What a picker opened with a request (setRequest, as RunPicker opens it) handed back, when it is a pick of
// that kind.
template <class P> std::optional<P> PickedAs(const Picker& picker) {
    if (const auto* p = picker.picked() ? std::get_if<P>(&*picker.picked()) : nullptr) return *p;
    return std::nullopt;
}

// Picks in a picker window the way a user does: the row of its grid whose field holds the value, then its
// pick button.
inline void PickRow(QDialog& picker, const QString& field, const QString& value, const char* button,
                    const char* grid = "cxgrd1") {
    DataGrid* g = Grid(&picker, grid);
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->cellText(r, field) == value) g->setCurrentRow(r);
    Click(&picker, button);
}
