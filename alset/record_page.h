// The record page of the settings dialog without its window: which lines
// it lists, newest first, and the Chinese words it shows for the record's
// fixed event words and details.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"

namespace bemo {

// What the page lists: the last week (the default), or all the record holds.
enum class RecordRange { LastWeek, All };
inline constexpr double kRecordWeekDays = 7;

// One row of the page (UTF-8): 时间, 事件, 详情.
struct RecordRow {
    std::string time;
    std::string event;
    std::string details;
};

// The rows of `entries` (oldest first, as the file holds them) newest
// first: the order they were written in, so that lines written while the
// clock was set back keep their place. LastWeek keeps lines of the 7 days
// before `now` (and any later: a clock set back leaves them in the future).
std::vector<RecordRow> RecordRows(const std::vector<RecordEntry>& entries, double now, RecordRange range);

// The page's words for an event word; an unknown word is shown as it is.
std::string EventCaption(std::string_view event);
// The page's words for an event's details; what it does not know it shows
// as it is.
std::string DetailsCaption(std::string_view event, std::string_view details);
// A span of minutes in words: "不到 1 分钟", "45 分钟", "2 小时 5 分钟",
// "3 天 4 小时".
std::string SpanCaption(double minutes);

// The caption that counts the rows listed: "最近 7 天共 12 条", "共 340 条".
std::string RecordCountCaption(size_t rows, RecordRange range);

// The notice when there is no record file to open yet.
inline constexpr char kNoRecordMessage[] = "还没有使用记录。";

} // namespace bemo
