// Fuzz target: the framework's date-time reading in its three formats. Every text either reads or is refused
// with DateTimeFormatError; a date that reads must write out and read back as the same instant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/culture/Culture.h"
#include "framework/config/KXDateTool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int form = 0; form < 3; ++form) {
    try {
      engine::DateTime dt = form == 0   ? KXDateTool::ParseDateTime(text)
                            : form == 1 ? KXDateTool::ParseDate(text)
                                        : KXDateTool::ParseMsDateTime(text);
      const std::string again = KXDateTool::ToStringMSDateTime(dt);
      if (KXDateTool::ToStringMSDateTime(KXDateTool::ParseMsDateTime(again)) != again) std::abort();
    } catch (const engine::DateTimeFormatError&) {
    }
  }
  return 0;
}
