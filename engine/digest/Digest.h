// Digests and Base64: MD5 and SHA-1 of a whole string as lowercase hex, and Base64 with the standard alphabet
// and "=" fill, all computed in Digest.cpp itself.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Digest {
 public:
  static std::string Md5Hex(std::string_view bytes);
  static std::string Sha1Hex(std::string_view bytes);
  // Standard alphabet, "=" fill, no line breaks.
  static std::string Base64Encode(std::string_view bytes);
  // Accepts white space between characters; none when the text is not Base64 (bad character, bad length,
  // misplaced fill).
  static std::optional<std::string> Base64Decode(std::string_view text);
};

}  // namespace engine
