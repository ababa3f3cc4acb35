#include "alset/alset_controller.h"

#include <string>
#include <utility>

#include "data/slot_values.h"
#include "launcher/cmdlines.h"

namespace bemo {


AlsetController::AlsetController(TdataM& data, AlsetView& view, AlsetSystem& system, CommandLine args)
    : data_(data), view_(view), system_(system), args_(std::move(args)) {}

std::string AlsetController::SettingsFolder() const {
    const FileStore* file = data_.Env().file;
    return file ? file->Folder() : std::string();
}

std::string AlsetController::FileNameOf(const std::string& text) const {
    return EditorFileName(text, [this](const std::string& p) { return system_.FileExists(p); });
}

// ---------------------------------------------------------------------------
// Start-up sequence, run when the window is shown and by 重载设置.
void AlsetController::FormShow() {
    data_.WriteSlot(slot::kClear);

    const PageChoice choice = ChoosePages(args_);
    switch (choice.set) {
    case PageSet::ScheduleAndPassword:
        view_.ShowScheduleAndPasswordPages();
        break;
    case PageSet::Autostart:
        // Nothing is asked: the value is written and the dialog ends, also
        // when the Run key cannot be opened (after saying so). Where the
        // machine starts the program for every user, there is nothing to add.
        if (!system_.MachineRunValue() && !system_.SetRunValue(true)) view_.Notice(kRegistryErrorMessage);
        view_.CloseWindow();
        return;
    case PageSet::SinglePage:
        view_.ShowSinglePage(choice.page);
        if (choice.page == kPagePause) data_.WriteSlot(slot::kPausePage);
        break;
    }
    // The pause page alone needs neither the schedule nor the box.
    if (data_.ReadSlot() == slot::kPausePage) return;

    SetAutostartBox();
    data_.LoadSettings(true, false);
    FillRows();
    // A file with more entry sections than a load can list: say so before
    // the user edits a schedule that the save will refuse to write.
    const bool schedulePage = choice.set == PageSet::ScheduleAndPassword || choice.page == kPageSchedule;
    if (schedulePage && data_.UnseenEntries() > 0)
        view_.Notice("设置文件里的定时项目太多：只读入了前 " + std::to_string(rows_.size()) + " 项，其后的 " +
                     std::to_string(data_.UnseenEntries()) + " 项未能读入。为免删除它们，这份设置不能在此保存。");
}

void AlsetController::FillRows() {
    rows_.clear();
    view_.ClearRows();
    for (const auto& e : data_.alList) {
        data_.curAl = e.get();
        rows_.push_back(e.get());
        view_.AppendRow(FillListItem(data_, *e));
    }
    if (!rows_.empty()) {
        view_.SelectAndFocusRow(0);
        aviewClick();
    }
}

// ---------------------------------------------------------------------------
// Selection step: the row with the focus mark becomes the current entry and
// fills the editors.
void AlsetController::aviewClick() {
    const int focused = view_.FocusedRow();
    if (focused < 0 || static_cast<size_t>(focused) >= rows_.size()) return;
    TalRec* e = rows_[static_cast<size_t>(focused)];
    data_.curAl = e;

    view_.SetModePosition(SafeMode(e->mode));
    // Only 1 switches an entry off (the tray service runs every other
    // value), so the box and the list's image agree with the tray.
    view_.SetEnabledTicked(e->bstop != 1);
    view_.SetTimes(e->dtm1, e->dtm2);
    view_.SetSpinValue(AlsetView::kIbrmts, ClampSpin(e->ibrmts));
    view_.SetSpinValue(AlsetView::kIrmts, ClampSpin(e->irmts));
    view_.SetSpinValue(AlsetView::kIwrmts, ClampSpin(e->iwrmts));
    view_.SetMemoText(ExpandLineBreaks(e->sremind));
    view_.SetWeekdaysTicked(e->weekdays);

    // An assignment that changes an editor's text runs its change handler,
    // as a user's edit does; the music preview acts only for 休息, which the
    // mode selector already shows.
    if (view_.PictureText() != e->srmpic) {
        view_.SetPictureText(e->srmpic);
        srmpicChange();
    }
    if (view_.MusicText() != e->srunprg) {
        view_.SetMusicText(e->srunprg);
        srunprgChange();
    }

    // The preview shows this entry's picture or nothing. A picture that
    // cannot be read leaves it empty, silently.
    view_.ClearPreview();
    const std::string name = FileNameOf(view_.PictureText());
    if (Utf8Length(name) > 4) view_.LoadPreview(name);

    modeChange();
}

void AlsetController::modeChange() { view_.ApplyLayout(LayoutForMode(view_.ModePosition())); }

// Picture preview, on every change of the picture editor's text.
void AlsetController::srmpicChange() {
    const std::string name = FileNameOf(view_.PictureText());
    if (Utf8Length(FileExtension(name)) <= 3) return;
    if (!view_.LoadPreview(name)) {
        // A name that does not load is dropped without a word; the emptied
        // editor then has nothing more to show.
        view_.SetPictureText("");
        srmpicChange();
    }
}

// Music preview, on every change of the music/program editor's text.
void AlsetController::srunprgChange() {
    if (view_.ModePosition() != AM_REMIND) return;
    if (const Outcome opened = view_.OpenMusic(FileNameOf(view_.MusicText())); !opened) view_.ErrorBox(opened.error);
}

// ---------------------------------------------------------------------------
// Toolbar.

// 增加: a new switched-off entry of mode 0, current, in a new last row.
void AlsetController::ToolButton1Click() {
    auto e = std::make_unique<TalRec>();
    e->mode = AM_NONE;
    e->bstop = 1;
    TalRec* added = data_.AppendEntry(std::move(e));
    data_.curAl = added;
    rows_.push_back(added);
    view_.AppendRow(FillListItem(data_, *added));
}

// 删除: the selected row and its entry.
void AlsetController::bbdelsetClick() {
    const int selected = view_.SelectedRow();
    if (selected < 0 || static_cast<size_t>(selected) >= rows_.size()) return;
    const size_t i = static_cast<size_t>(selected);
    data_.DeleteEntry(i); // clears curAl when it was this entry
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
    view_.RemoveRow(i);
    view_.SetSaveEnabled(true);
}

// 修改确认: the editors into the current entry.
void AlsetController::ToolButton3Click() {
    size_t found = rows_.size();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (data_.curAl && rows_[i] == data_.curAl) {
            found = i;
            break;
        }
    }
    if (found == rows_.size()) {
        view_.Notice(kEmptyItemMessage);
        return;
    }
    // An entry that acts on no day is never made here; the editors keep
    // what they show for the user to tick a day.
    const uint8_t days = view_.WeekdaysTicked() & kEveryDay;
    if (days == 0) {
        view_.Notice(kNoDayMessage);
        return;
    }
    TalRec& e = *data_.curAl;
    e.mode = static_cast<uint8_t>(SafeMode(view_.ModePosition()));
    e.dtm1 = view_.Time1();
    e.dtm2 = view_.Time2();
    e.ibrmts = view_.SpinValue(AlsetView::kIbrmts);
    e.irmts = view_.SpinValue(AlsetView::kIrmts);
    e.iwrmts = view_.SpinValue(AlsetView::kIwrmts);
    e.sremind = MemoToStored(view_.MemoText());
    e.srmpic = FileNameOf(view_.PictureText());
    e.srunprg = FileNameOf(view_.MusicText());
    e.bstop = view_.EnabledTicked() ? 0 : 1;
    e.weekdays = days;
    view_.SetRow(found, FillListItem(data_, e));
    view_.SetSaveEnabled(true);
}

bool AlsetController::EveryEntryHasADay() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if ((rows_[i]->weekdays & kEveryDay) == 0) {
            view_.Notice(NoDayEntryMessage(i + 1));
            return false;
        }
    }
    return true;
}

// 保存退出: every entry to the settings file, 100 for the tray service, end.
void AlsetController::bbsvsetClick() {
    // An entry on no day (from a hand-edited file) is not saved: the user
    // is told which one, and every change stays for another try.
    if (!EveryEntryHasADay()) return;
    data_.WriteSlot(slot::kSaved);
    view_.SetSaveEnabled(false);
    const Outcome r = data_.SaveEntries();
    if (!r) {
        // Nothing was saved: the tray service must not reload, and every
        // change stays on the screen for another try, or for a save with
        // administrator rights when rights were what was missing.
        data_.WriteSlot(slot::kClear);
        view_.SetSaveEnabled(true);
        if (OffersElevatedSave(r)) view_.ShowElevatedSave(true);
        view_.Notice(UnsavedMessage("设置", r, SettingsFolder()));
        return;
    }
    // The record: a save, with the number of entries it holds.
    data_.Record().Write(event::kSettingsSaved, std::to_string(rows_.size()));
    view_.CloseWindow();
}

// 以管理员身份保存: what 保存退出 would write goes to a file of this user's;
// the elevated process asks for the password and saves it into the
// settings file. The file goes whatever came of it.
void AlsetController::bbsvadminClick() {
    // The wait goes on handling the window's messages: a click that still
    // reaches the button meanwhile starts nothing more.
    if (elevating_ || !EveryEntryHasADay()) return;
    std::string path;
    if (const Outcome made = system_.NewTempFile(path); !made) {
        view_.Notice(UnsavedMessage("设置", made, SettingsFolder()));
        return;
    }
    const std::unique_ptr<FileStore> temp = system_.FileAt(path);
    if (const Outcome written = data_.SaveEntriesTo(*temp); !written) {
        system_.RemoveFile(path);
        view_.Notice(UnsavedMessage("设置", written, SettingsFolder()));
        return;
    }
    view_.SetBusy(true);
    elevating_ = true;
    const ElevatedRun run = system_.RunElevated(cmdlines::ElevatedSaveArguments(path));
    elevating_ = false;
    view_.SetBusy(false);
    std::string reason;
    if (run.start == ElevatedRun::Start::Ran && run.exitCode == static_cast<uint32_t>(ExitCodeOf(ElevatedResult::Failed))) {
        // What the elevated process left in the file in place of the
        // entries: why it could not save.
        const ReadResult left = temp->Read();
        if (left.status == ReadResult::Status::Ok) reason = left.bytes;
    }
    system_.RemoveFile(path);
    const std::string message = ElevatedSaveMessage(run, reason);
    if (!message.empty()) {
        // Whatever the elevated password dialog answered into the slot, the
        // tray service finds nothing to do.
        data_.WriteSlot(slot::kClear);
        view_.Notice(message);
        return;
    }
    // Saved, and recorded, by the elevated process: the tray service
    // reloads as after 保存退出. Its password dialog's answer went to the
    // slot before it ended, so this value is the last.
    data_.WriteSlot(slot::kSaved);
    view_.SetSaveEnabled(false);
    view_.CloseWindow();
}

// 重载设置: the start-up sequence again, unchanged.
void AlsetController::ToolButton5Click() { FormShow(); }

// Quick choices: they set the day boxes, which 修改确认 then writes.
void AlsetController::bbeverydayClick() { view_.SetWeekdaysTicked(kEveryDay); }
void AlsetController::bbworkdaysClick() { view_.SetWeekdaysTicked(kWorkDays); }
void AlsetController::bbweekendClick() { view_.SetWeekdaysTicked(kWeekend); }

// ---------------------------------------------------------------------------
// Pause page: 300 + minutes for the tray service, then end.
void AlsetController::bbstopClick() {
    data_.WriteSlot(slot::kPauseBase + ClampSpin(view_.PauseMinutes()));
    view_.CloseWindow();
}

// Password page.
void AlsetController::bbpwdClick() {
    const PasswordVerdict v =
        attempts_.Check(view_.PasswordText(0), view_.PasswordText(1), view_.PasswordText(2),
                        [this](const std::string& typed) { return data_.CheckPassword(typed); });
    if (v != PasswordVerdict::Accepted) {
        view_.Notice(PasswordMessage(v));
        return;
    }
    const Outcome r = data_.ChangePassword(view_.PasswordText(1));
    if (!r) {
        view_.Notice(UnsavedMessage("新密码", r, SettingsFolder()));
        return;
    }
    view_.CloseWindow();
}

// Autostart.
void AlsetController::SetAutostartBox() {
    // Installed for every user: the machine's value starts the program, the
    // box says so and the user's own value is left alone.
    machineAutostart_ = system_.MachineRunValue();
    view_.SetAutostartMachineWide(machineAutostart_);
    if (machineAutostart_) {
        view_.SetAutostartTicked(true);
        view_.SetAutostartEnabled(false);
        return;
    }
    const AlsetSystem::RunValue state = system_.QueryRunValue();
    if (state == AlsetSystem::RunValue::Unavailable) {
        view_.SetAutostartEnabled(false);
        return;
    }
    view_.SetAutostartEnabled(true);
    const bool present = state == AlsetSystem::RunValue::Present;
    if (view_.AutostartTicked() != present) {
        // A change made here counts as a click: a present value is written
        // again with the path of the executable now running.
        view_.SetAutostartTicked(present);
        chregautoClick();
    }
}

void AlsetController::chregautoClick() {
    if (machineAutostart_) return;
    if (!system_.SetRunValue(view_.AutostartTicked())) view_.Notice(kRegistryErrorMessage);
}

// ---------------------------------------------------------------------------
// Record page: read each time it comes into view, so that it shows what
// happened while the dialog was open.
void AlsetController::RecordPageShow() {
    const RecordStore* store = data_.Env().record;
    record_ = store ? ParseRecord(store->ReadAll()) : std::vector<RecordEntry>{};
    FillRecordRows();
}

void AlsetController::RecordRangeClick() { FillRecordRows(); }

void AlsetController::FillRecordRows() {
    const RecordRange range = view_.RecordAllTicked() ? RecordRange::All : RecordRange::LastWeek;
    const Clock* clock = data_.Env().clock;
    std::vector<RecordRow> rows = RecordRows(record_, clock ? clock->Now() : 0, range);
    const std::string caption = RecordCountCaption(rows.size(), range);
    view_.SetRecordRows(std::move(rows), caption);
}

void AlsetController::bbopenlogClick() {
    const RecordStore* store = data_.Env().record;
    const std::string path = store ? store->Path() : std::string();
    if (path.empty() || !system_.FileExists(path)) {
        view_.Notice(kNoRecordMessage);
        return;
    }
    if (!system_.OpenInEditor(path)) view_.ErrorBox("无法打开记录文件:\r\n" + path);
}

} // namespace bemo
