// The settings dialog's behaviour without its window: the start-up
// sequence, the selection and layout steps, the previews, the toolbar
// commands, the pause and password pages and autostart. The window
// implements AlsetView and hands every event to the handler of the same
// name; tests drive the controller with a fake view.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alset/alset_logic.h"
#include "alset/record_page.h"
#include "data/data.h"
#include "data/outcome.h"
#include "launcher/cmdline.h"

namespace bemo {

// The window as the controller sees it. Setters called by the controller
// never run change handlers; the controller runs them itself.
class AlsetView {
public:
    virtual ~AlsetView() = default;

    // Pages.
    virtual void ShowScheduleAndPasswordPages() = 0; // two tabs, page 0 active
    virtual void ShowSinglePage(int page) = 0;       // no tabs
    virtual void CloseWindow() = 0;                  // ends the process

    // Entry list rows (parallel to the controller's row references).
    virtual void ClearRows() = 0;
    virtual void AppendRow(const RowContent& row) = 0;
    virtual void SetRow(size_t index, const RowContent& row) = 0;
    virtual void RemoveRow(size_t index) = 0;
    virtual int SelectedRow() const = 0; // -1: none
    virtual int FocusedRow() const = 0;  // -1: none
    virtual void SelectAndFocusRow(size_t index) = 0;

    // Editors.
    virtual int ModePosition() const = 0; // -1: none
    virtual void SetModePosition(int position) = 0;
    virtual bool EnabledTicked() const = 0;
    virtual void SetEnabledTicked(bool ticked) = 0;
    virtual double Time1() const = 0;
    virtual double Time2() const = 0;
    virtual void SetTimes(double dtm1, double dtm2) = 0;
    enum Spin { kIbrmts, kIrmts, kIwrmts };
    virtual int SpinValue(Spin spin) const = 0;
    virtual void SetSpinValue(Spin spin, int value) = 0;
    virtual std::string MemoText() const = 0; // CR LF line breaks
    virtual void SetMemoText(const std::string& text) = 0;
    virtual std::string PictureText() const = 0;
    virtual void SetPictureText(const std::string& text) = 0;
    virtual std::string MusicText() const = 0;
    virtual void SetMusicText(const std::string& text) = 0;
    // The days of the week ticked, as TalRec::weekdays holds them.
    virtual uint8_t WeekdaysTicked() const = 0;
    virtual void SetWeekdaysTicked(uint8_t days) = 0;
    virtual void ApplyLayout(const ModeLayout& layout) = 0;

    // Previews. LoadPreview: false when the file cannot be shown (the
    // preview then keeps what it showed). OpenMusic: fails with the media
    // layer's error text when the player cannot open the file.
    virtual void ClearPreview() = 0;
    virtual bool LoadPreview(const std::string& path) = 0;
    virtual Outcome OpenMusic(const std::string& path) = 0;

    // Toolbar.
    virtual bool SaveEnabled() const = 0;
    virtual void SetSaveEnabled(bool enabled) = 0;
    // 以管理员身份保存, hidden until a save is refused for want of rights.
    virtual void ShowElevatedSave(bool shown) = 0;
    // The whole window takes no input while the elevated save runs.
    virtual void SetBusy(bool busy) = 0;

    // Pause and password pages.
    virtual int PauseMinutes() const = 0;
    virtual std::string PasswordText(int index) const = 0; // edpwd0, edpwd1, edpwd2
    virtual bool AutostartTicked() const = 0;
    virtual void SetAutostartTicked(bool ticked) = 0;
    virtual void SetAutostartEnabled(bool enabled) = 0;
    // The box's caption: the user's own autostart, or the machine's, which
    // starts the program for every user.
    virtual void SetAutostartMachineWide(bool machineWide) = 0;

    // Record page: the range chosen (最近 7 天 or 全部), and the rows it
    // lists with the caption that counts them.
    virtual bool RecordAllTicked() const = 0;
    virtual void SetRecordRows(std::vector<RecordRow> rows, const std::string& caption) = 0;

    // Messages: the modal notice, and the error box titled with the
    // application title.
    virtual void Notice(const std::string& text) = 0;
    virtual void ErrorBox(const std::string& text) = 0;
};

// What the dialog needs of the system besides the settings store.
class AlsetSystem {
public:
    virtual ~AlsetSystem() = default;
    virtual bool FileExists(const std::string& path) const = 0;
    enum class RunValue { Unavailable, Absent, Present };
    // Opens (creating it when missing) the per-user Run key and tells
    // whether the autostart value is there; Unavailable when the key
    // cannot be opened or created.
    virtual RunValue QueryRunValue() = 0;
    // Writes the autostart value (the quoted path of the running
    // executable) or deletes it; false when the key cannot be opened or
    // created or the value cannot be written. Deleting an absent value
    // succeeds.
    virtual bool SetRunValue(bool present) = 0;
    // Opens a text file in the system's text editor; false when nothing
    // could be started.
    virtual bool OpenInEditor(const std::string& path) = 0;
    // Whether the machine's Run key holds the autostart value: the program
    // was installed for every user of the machine, who cannot change that.
    virtual bool MachineRunValue() = 0;

    // Saving with administrator rights.
    // A new empty file of this user's in the temporary folder; its path in
    // `path`.
    virtual Outcome NewTempFile(std::string& path) = 0;
    // The file at `path`, read and replaced as the settings file is.
    virtual std::unique_ptr<FileStore> FileAt(const std::string& path) = 0;
    virtual void RemoveFile(const std::string& path) = 0;
    // Starts the running executable with `arguments` and administrator
    // rights (the system asks the user for them) and waits for its end,
    // the dialog's messages going on meanwhile.
    virtual ElevatedRun RunElevated(const std::string& arguments) = 0;
};

class AlsetController {
public:
    AlsetController(TdataM& data, AlsetView& view, AlsetSystem& system, CommandLine args);

    // Handlers, named after their controls and events.
    void FormShow();
    void aviewClick();
    void modeChange();
    void srmpicChange();
    void srunprgChange();
    void ToolButton1Click(); // 增加
    void bbdelsetClick();    // 删除
    void ToolButton3Click(); // 修改确认
    void bbsvsetClick();     // 保存退出
    void bbsvadminClick();   // 以管理员身份保存
    void ToolButton5Click(); // 重载设置
    void bbeverydayClick();  // 每天
    void bbworkdaysClick();  // 工作日
    void bbweekendClick();   // 周末
    void bbstopClick();      // 确认 on the pause page
    void bbpwdClick();       // 确认 on the password page
    void chregautoClick();   // the autostart box
    void RecordPageShow();   // the record page comes into view: read again
    void RecordRangeClick(); // 最近 7 天 / 全部
    void bbopenlogClick();   // 打开记录文件

    // The file name that a file-name editor's text yields.
    std::string FileNameOf(const std::string& text) const;
    // Row references, parallel to the data module's list.
    const std::vector<TalRec*>& Rows() const { return rows_; }
    const PasswordAttempts& Attempts() const { return attempts_; }

private:
    void SetAutostartBox();
    // The entries on no day stop a save: the first is named.
    bool EveryEntryHasADay();
    std::string SettingsFolder() const;
    void FillRows();
    void FillRecordRows();

    TdataM& data_;
    AlsetView& view_;
    AlsetSystem& system_;
    CommandLine args_;
    std::vector<TalRec*> rows_;
    PasswordAttempts attempts_;
    std::vector<RecordEntry> record_; // as last read, oldest first
    bool machineAutostart_ = false; // the machine starts the program for every user
    bool elevating_ = false;        // the elevated save runs
};

} // namespace bemo
