// KXDateTool over the engine's culture text.
#include "framework/config/KXDateTool.h"

// Turns engine date-times into text and back through three fixed patterns. Formatting hands the
// pattern to the engine's culture code as it stands, while parsing takes only the field order from
// it, so the text need not match the pattern exactly. The named variants all funnel into ToString
// or Parse, which makes those two the place to change behaviour for the whole class.
const std::string KXDateTool::MS_FORMAT = "yyyy-MM-dd HH:mm:ss.fff";
const std::string KXDateTool::DATETIME_FORMAT = "yyyy-MM-dd HH:mm:ss";
const std::string KXDateTool::DATE_FORMAT = "yyyy-MM-dd";

engine::DateTime KXDateTool::Now() { return engine::DateTime::Now(); }
std::string KXDateTool::NowDateTimeString() { return ToStringDateTime(Now()); }

std::string KXDateTool::ToString(const engine::DateTime& dt, std::string_view fmt) {
  return engine::Culture::FormatDateTime(dt, fmt);
}
std::string KXDateTool::ToStringDateTime(const engine::DateTime& dt) { return ToString(dt, DATETIME_FORMAT); }
std::string KXDateTool::ToStringDate(const engine::DateTime& dt) { return ToString(dt, DATE_FORMAT); }
std::string KXDateTool::ToStringMSDateTime(const engine::DateTime& dt) { return ToString(dt, MS_FORMAT); }

engine::DateTime KXDateTool::Parse(std::string_view text, std::string_view fmt) {
  // ParseDate, ParseDateTime and ParseMsDateTime all pass year-first patterns. An empty result
  // becomes an exception here, so callers never receive a default date.
  auto dt = engine::Culture::ParseDateTime(text, engine::Culture::OrderOfPattern(fmt));
  if (!dt) throw engine::DateTimeFormatError("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
  return *dt;
}
engine::DateTime KXDateTool::ParseDate(std::string_view t) { return Parse(t, DATE_FORMAT); }
engine::DateTime KXDateTool::ParseDateTime(std::string_view t) { return Parse(t, DATETIME_FORMAT); }
engine::DateTime KXDateTool::ParseMsDateTime(std::string_view t) { return Parse(t, MS_FORMAT); }
