// The settings dialog `Tfm_alset`, shared by its two sources: alset.cpp
// makes the window, lays it out and hands its events to the controller's
// handlers of the same names; alset_view.cpp is the window as the
// controller sees it (rows, editors, previews, pages' state, messages).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "alset/alset_controller.h"
#include "alset/alset_system.h"
#include "alset/clock_popup.h"
#include "picture/picture.h"
#include "platform/app.h"
#include "platform/handles.h"
#include "platform/media_player.h"
#include "ui/window.h"

namespace bemo {

class Tfm_alset final : public ui::Window, private AlsetView {
public:
    explicit Tfm_alset(AppContext& ctx);
    ~Tfm_alset() override;

    bool Make();
    // The window is shown after its start-up sequence, unless that ended it.
    bool Show();

private:
    // Set-up and layout (alset.cpp).
    void SetupPageControl();
    void LayOut() override;
    void SetIcons();
    void SetupList();
    void SetupEditors();
    void SetupToolBar();
    void SetupRecordPage();
    void RecordCell(NMLVDISPINFOW& info) const;
    void LayOutToolBar();

    // Pages.
    void PlacePages();
    int TabCount() const;
    void AddTab(int page, const wchar_t* caption);
    void ActivatePage(int page);
    void OnTabChange();

    // Events.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnCommand(int cmd, int code);
    void DrawButton(const DRAWITEMSTRUCT& d);
    void OpenClock(HWND editor);
    HWND FirstEditor() const;
    void RestoreFocus();

    // AlsetView (alset_view.cpp).
    void ShowScheduleAndPasswordPages() override;
    void ShowSinglePage(int page) override;
    void CloseWindow() override;
    void ClearRows() override;
    void AppendRow(const RowContent& row) override;
    void SetRow(size_t index, const RowContent& row) override;
    void RemoveRow(size_t index) override;
    int SelectedRow() const override;
    int FocusedRow() const override;
    void SelectAndFocusRow(size_t index) override;
    int ModePosition() const override;
    void SetModePosition(int position) override;
    bool EnabledTicked() const override;
    void SetEnabledTicked(bool ticked) override;
    double Time1() const override;
    double Time2() const override;
    void SetTimes(double t1, double t2) override;
    int SpinValue(Spin s) const override;
    void SetSpinValue(Spin s, int value) override;
    std::string MemoText() const override;
    void SetMemoText(const std::string& text) override;
    std::string PictureText() const override;
    void SetPictureText(const std::string& text) override;
    std::string MusicText() const override;
    void SetMusicText(const std::string& text) override;
    uint8_t WeekdaysTicked() const override;
    void SetWeekdaysTicked(uint8_t days) override;
    void ApplyLayout(const ModeLayout& l) override;
    void ClearPreview() override;
    bool LoadPreview(const std::string& path) override;
    Outcome OpenMusic(const std::string& path) override;
    bool SaveEnabled() const override;
    void SetSaveEnabled(bool enabled) override;
    void ShowElevatedSave(bool shown) override;
    void SetBusy(bool busy) override;
    int PauseMinutes() const override;
    std::string PasswordText(int index) const override;
    bool AutostartTicked() const override;
    void SetAutostartTicked(bool ticked) override;
    void SetAutostartEnabled(bool enabled) override;
    bool RecordAllTicked() const override;
    void SetRecordRows(std::vector<RecordRow> rows, const std::string& caption) override;
    void SetAutostartMachineWide(bool machineWide) override;
    void Notice(const std::string& text) override;
    void ErrorBox(const std::string& text) override;

    // The view's helpers (alset_view.cpp).
    void SetCells(int index, const RowContent& row);
    HWND SpinEdit(Spin s) const;
    void SetQuietly(HWND edit, const std::string& text);
    void ApplyDesignLayout();
    void EnablePlayer();
    void Browse(HWND edit, const std::string& filter, const wchar_t* title);
    void BrowsePicture();
    void BrowseMusic();
    void ResumeListDrawing();

    // Posted by ClearRows: the list draws again once the command that
    // refills it has returned.
    static constexpr UINT kResumeListDrawing = WM_APP + 41;

    AppContext& ctx_;
    WinAlsetSystem system_;
    AlsetController controller_;
    std::vector<HWND> c_; // the design's controls, by their indices
    win::ImageListHandle images_;
    win::BitmapHandle tick_;
    win::IconHandle icons_[2]; // large, small
    HWND lastFocus_ = nullptr;
    int listGive_ = 0;    // pixels the list gives way on a small screen
    bool placed_ = false; // the pages have their places
    bool redrawPending_ = false;
    Picture picture_;
    win::MediaPlayer player_;
    ui::OwnedWindow<ClockPopup> clock_;
    std::string musicFilter_;
    std::string musicTitle_;
    std::vector<std::array<std::wstring, 3>> logRows_; // the record page's rows, as listed
    int activePage_ = kPageSchedule;
    bool quiet_ = false;
    bool closing_ = false;
};

} // namespace bemo
