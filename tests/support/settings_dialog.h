// The settings dialog of the real executable, driven from outside: by
// window messages as a user's clicks and keys arrive, or by real clicks on
// the screen; list cells, toolbar buttons and time editors are read through
// memory in the dialog's process, as accessibility tools do.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alset/alset_ids.h"
#include "support/desktop.h"
#include "support/process_helpers.h"

namespace bemo::test {

// Answers a password dialog as a user does: the text typed into its edit,
// then 确定. False when the dialog did not get ready in time.
bool AnswerPasswordDialog(HWND dlg, const std::wstring& password);

class SettingsDialog {
public:
    // Notices that the dialog's start shows before the dialog itself (a
    // settings file with entries that cannot be read, say): taken, or
    // counted as a failure to open.
    enum class OpeningNotices { Refused, Taken };

    // Starts `bemo.exe alset <args>` in the sandbox, answers its password
    // dialog and waits for the settings dialog.
    SettingsDialog(const Sandbox& box, const std::wstring& args, const std::wstring& password,
                   OpeningNotices notices = OpeningNotices::Refused);
    // The settings dialog that another process of the program started (the
    // tray's 定时设置 and 暂停服务).
    explicit SettingsDialog(const TopWindow& shown);

    HWND Form() const { return form_; }
    Process& Proc() { return proc_; }
    const Process& Proc() const { return proc_; }
    bool Gone() const { return !IsWindow(form_); }
    bool Ended(std::chrono::milliseconds t = std::chrono::seconds(10)) const { return proc_.WaitExit(t); }
    // From the accepted password to the filled dialog (or its first
    // opening notice), and to the dialog shown.
    double ReadySeconds() const { return readySeconds_; }
    double OpenSeconds() const { return openSeconds_; }
    const std::vector<std::wstring>& OpeningNoticesTaken() const { return openingNotices_; }

    // Controls.
    HWND Control(int controlId) const { return FindChildById(form_, controlId); }
    std::wstring Text(int controlId) const;
    void SetText(int controlId, const std::wstring& text) const;
    bool Visible(int controlId) const { return IsWindowVisible(Control(controlId)) != FALSE; }
    bool Checked(int controlId) const;
    // The control that has the keyboard in the dialog's thread.
    HWND Focus() const;
    // A click on a button (posted: the click may open a modal notice).
    void Click(int controlId) const { PostMessageW(Control(controlId), BM_CLICK, 0, 0); }
    // Key down and up, posted to the control.
    void Key(int controlId, WPARAM vk) const;
    // Waits until the dialog has handled everything posted so far: a
    // posted change of an editor's "modified" mark comes after them.
    void Sync() const;
    void Close() const { PostMessageW(form_, WM_CLOSE, 0, 0); }

    // Toolbar: a button's rectangle in the toolbar's client coordinates, or
    // on the screen.
    RECT ToolRect(int cmd) const;
    RECT ToolRectOnScreen(int cmd) const;
    std::wstring ToolText(int cmd) const;
    bool ToolEnabled(int cmd) const;
    bool SaveEnabled() const;
    // A mouse click in the middle of the button, posted to the toolbar.
    void Tool(int cmd) const;
    // The button's command as the toolbar reports a click on it.
    void ToolCommand(int cmd) const;
    // A real click on the button, through the screen.
    void ClickToolOnScreen(int cmd) const;

    // Mode selector, as the user changes it.
    void ChooseMode(int position) const;
    int ModePosition() const;

    // Entry list.
    // The entry list's, or those of the list `listId`.
    int Rows(int listId = alset_ids::kAview) const;
    std::wstring Cell(int row, int col, int listId = alset_ids::kAview) const;
    int Image(int row, int col) const;
    // Every cell of a row, caption first.
    std::vector<std::wstring> Row(int row, int listId = alset_ids::kAview) const;
    // A part of a row (LVIR_ICON, LVIR_LABEL, ...) in the list's client
    // coordinates.
    RECT RowRect(int row, int part) const;
    std::wstring ColumnText(int i) const;
    int ColumnWidth(int i, int listId = alset_ids::kAview) const;
    // A mouse click on a row (selection and focus mark), or on the empty
    // space below the rows (row = -1).
    void ClickRow(int row) const;
    int FocusedRow() const;

    // Time editors.
    SYSTEMTIME Time(int controlId) const;
    void SetTime(int controlId, int h, int m, int s) const;
    void SetTime(int controlId, int secondsOfDay) const {
        SetTime(controlId, secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60);
    }

    // Page control.
    int Tabs() const;
    std::wstring TabText(int i) const;
    // A mouse click on a tab, posted to the page control.
    void ClickTab(int index) const;

    // The notice (a reminder window) that the dialog shows: its message,
    // after which it is closed with its 确认; `look` sees the window first.
    std::wstring TakeNotice(const std::function<void(HWND)>& look = {}) const;

private:
    Process proc_;
    HWND form_ = nullptr;
    std::unique_ptr<Remote> remote_;
    double readySeconds_ = 0;
    double openSeconds_ = 0;
    std::vector<std::wstring> openingNotices_;
};

// The message of a notice (a reminder window) that `p` shows, after which
// it is closed with its 确认; "<no notice>" when none comes. `look` sees the
// window first.
std::wstring TakeNotice(const Process& p, const std::function<void(HWND)>& look = {});

} // namespace bemo::test
