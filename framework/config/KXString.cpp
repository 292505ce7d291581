// Text files and UTF-8 decoding.
#include "framework/config/KXString.h"

#include "framework/config/KXFile.h"
#include "framework/config/KXResourcesKX.h"

namespace {

// Moves whole texts between storage and UTF-8 strings. Packaged text is returned as its asset
// holds it, while bytes from the writable directory pass through the decoder. Writing puts the
// byte-order mark in front and decoding takes one off, so a text written here reads back without
// it.
void AppendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

}  // namespace

std::string KXString::DecodeUtf8(std::string_view b) {
  if (b.substr(0, kUtf8Bom.size()) == kUtf8Bom) b.remove_prefix(kUtf8Bom.size());
  std::string out;
  out.reserve(b.size());
  size_t i = 0;
  while (i < b.size()) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    size_t n;
    unsigned cp;
    // C0, C1 and F5 to FF are left out because they could only start overlong forms or values
    // above U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else {
      AppendReplacement(out);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < n && i + k < b.size(); ++k) {
      unsigned char cc = static_cast<unsigned char>(b[i + k]);
      if ((cc & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The lead byte alone cannot rule out everything: E0 80 80 is overlong and ED A0 80 gives the
    // surrogate D800.
    bool ok = k == n && !(n == 3 && cp < 0x800) && !(n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
              !(cp >= 0xD800 && cp <= 0xDFFF);
    if (ok) out.append(b.substr(i, n));
    else AppendReplacement(out);
    // A broken sequence uses up its lead and the continuation bytes that matched, so E2 82 41
    // becomes one U+FFFD followed by "A".
    i += ok ? n : (k > 1 ? k : 1);
  }
  return out;
}

std::string KXString::fromResourcesFile(const std::string& file) {
  KXAsset a = KXResourcesKX::Load(file);
  auto text = a.As<engine::TextAsset>();
  if (!text) throw KXStringError("not a text resource: " + file);
  return text->text;
}

std::string KXString::fromWritableFile(const std::string& file) {
  KXBytes bytes = KXFile::loadFromSavePath(file);
  return DecodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void KXString::writeWritableFile(const std::string& file, std::string_view str) {
  std::string data(kUtf8Bom);
  data.append(str);
  KXFile::writeToFullPath(KXFile::getWritablePath(file), data);
}
