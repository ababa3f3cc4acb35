/*
 * Turns each row, cell, column and selection request into one SendMessageW to the control held in
 * list_, so every call acts on the control's own state at once and nothing is cached in this
 * object.
 */
#include "ui/list_view.h"

#include <commctrl.h>

namespace bemo::ui {

void ListView::AddColumn(const wchar_t* caption, int width) {
    // The header's current item count is the new column's index, so the column lands after the
    // last one; the same number becomes its sub-item, which is the `column` SetCell addresses.
    const int at = static_cast<int>(SendMessageW(ListView_GetHeader(list_), HDM_GETITEMCOUNT, 0, 0));
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.pszText = const_cast<wchar_t*>(caption);
    col.cx = width;
    col.iSubItem = at;
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&col));
}

void ListView::SetColumnWidth(int column, int width) {
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width);
}

int ListView::RowCount() const { return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

int ListView::AppendRow(const std::wstring& text, int image) {
    // A copy, because LVITEMW takes a non-const text pointer; it lives until SendMessageW returns.
    std::wstring t = text;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    // An index equal to the row count puts the new row after the last one.
    item.iItem = RowCount();
    item.pszText = t.data();
    item.iImage = image;
    return static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListView::SetCell(int row, int column, const std::wstring& text, int image) {
    std::wstring t = text;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = t.data();
    item.iImage = image;
    SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void ListView::DeleteRow(int row) { SendMessageW(list_, LVM_DELETEITEM, static_cast<WPARAM>(row), 0); }

void ListView::DeleteAllRows() { SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0); }

int ListView::NextRow(UINT state) const {
    // A start index of -1 begins the search before the first row, so the first row with the state
    // is found.
    return static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), state));
}

void ListView::SelectAndFocus(int row) {
    LVITEMW item{};
    // The mask limits the change to the selected and focused bits; the row's other state bits stay
    // as they are.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

} // namespace bemo::ui
