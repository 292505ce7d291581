// KXDateTool: the local clock and the framework's date-time text formats.
#pragma once
#include <string>
#include <string_view>

#include "engine/culture/Culture.h"

class KXDateTool {
 public:
  static const std::string MS_FORMAT;        // "yyyy-MM-dd HH:mm:ss.fff"
  static const std::string DATETIME_FORMAT;  // "yyyy-MM-dd HH:mm:ss"
  static const std::string DATE_FORMAT;      // "yyyy-MM-dd"

  // The current local date and time (the engine's wall clock).
  static engine::DateTime Now();
  static std::string NowDateTimeString();
  static std::string ToString(const engine::DateTime& datetime, std::string_view fmt);
  static std::string ToStringDateTime(const engine::DateTime& datetime);
  static std::string ToStringDate(const engine::DateTime& date);
  static std::string ToStringMSDateTime(const engine::DateTime& datetime);
  // Lenient reading guided by the pattern's field order; unreadable text throws engine::DateTimeFormatError.
  static engine::DateTime Parse(std::string_view datetime, std::string_view fmt);
  static engine::DateTime ParseDate(std::string_view date);
  static engine::DateTime ParseDateTime(std::string_view datetime);
  static engine::DateTime ParseMsDateTime(std::string_view datetime);
  static engine::DateTime DateOnly(const engine::DateTime& dt) { return dt.Date(); }
};
