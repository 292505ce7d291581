// KXString: whole-text files, from the packaged text resources and from the writable directory, and the UTF-8
// decoding they share (a leading byte-order mark is skipped; broken sequences become U+FFFD).
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

struct KXStringError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class KXString {
 public:
  static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

  // The text of the packaged text resource; a missing asset or one that is not text is a KXStringError.
  static std::string fromResourcesFile(const std::string& file);
  // The whole file at KXFile::getWritablePath(file); a missing file is a KXFileError.
  static std::string fromWritableFile(const std::string& file);
  // Replaces the file with the text as UTF-8 with a byte-order mark.
  static void writeWritableFile(const std::string& file, std::string_view str);

  // Bytes read as UTF-8 text.
  static std::string DecodeUtf8(std::string_view bytes);
};
