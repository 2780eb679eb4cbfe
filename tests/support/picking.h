#pragma once

#include <optional>
#include <variant>

#include "ui/picks.h"

// What a picker opened with a request (setRequest, as RunPicker opens it) handed back, when it is a pick of
// that kind.
template <class P> std::optional<P> PickedAs(const Picker& picker) {
    if (const auto* p = picker.picked() ? std::get_if<P>(&*picker.picked()) : nullptr) return *p;
    return std::nullopt;
}
