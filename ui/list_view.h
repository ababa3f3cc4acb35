// A non-owning view of a report-style list control: one-line calls for the
// rows, cells, columns and selection a form works with.
#pragma once

#include <windows.h>

#include <string>

namespace bemo::ui {

class ListView {
public:
    explicit ListView(HWND list) : list_(list) {}
    HWND Handle() const { return list_; }

    // A column at the end, `width` pixels wide.
    void AddColumn(const wchar_t* caption, int width);
    void SetColumnWidth(int column, int width);

    int RowCount() const;
    // A row at the end with the text and image of its first cell; the index
    // it got, or -1.
    int AppendRow(const std::wstring& text, int image);
    // The text and image (-1: none) of one cell of an existing row.
    void SetCell(int row, int column, const std::wstring& text, int image);
    void DeleteRow(int row);
    void DeleteAllRows();

    // The first row with the state (LVNI_SELECTED, LVNI_FOCUSED), or -1.
    int NextRow(UINT state) const;
    // Selects the row, gives it the focus mark and scrolls it into view.
    void SelectAndFocus(int row);

private:
    HWND list_;
};

} // namespace bemo::ui
