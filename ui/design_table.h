// A form's design table with its control indices checked at compile time.
// Each row names the index it stands for; RowsInOrder tells whether every
// row sits at its own index, so a form asserts it next to its table and an
// index enum and a table can no longer drift apart:
//
//     enum Control : size_t { title, ok, kControlCount };
//     constexpr ui::DesignRow<Control> kRows[] = {
//         {title, {L"STATIC", ...}},
//         {ok, {L"BUTTON", ...}},
//     };
//     static_assert(ui::RowsInOrder(kRows, kControlCount));
//     constexpr auto kDesign = ui::ControlsOf(kRows); // for CreateControls
#pragma once

#include <array>
#include <cstddef>

#include "ui/window.h"

namespace bemo::ui {

template <typename Index> struct DesignRow {
    Index at;
    ControlDesign design;
};

// True when there are `count` rows and row i names index i.
template <typename Index, size_t N> constexpr bool RowsInOrder(const DesignRow<Index> (&rows)[N], size_t count) {
    if (N != count) return false;
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(rows[i].at) != i) return false;
    return true;
}

// The rows' control designs in table order.
template <typename Index, size_t N> constexpr std::array<ControlDesign, N> ControlsOf(const DesignRow<Index> (&rows)[N]) {
    std::array<ControlDesign, N> designs{};
    for (size_t i = 0; i < N; ++i) designs[i] = rows[i].design;
    return designs;
}

} // namespace bemo::ui
