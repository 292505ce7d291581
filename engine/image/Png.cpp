// PNG encoding, and PNG and JPEG decoding, through stb.
#include "engine/image/Png.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
// Must be defined before the stb headers are included to have any effect. A picture wider or
// taller than this fails to load instead of being allocated; at the limit, 8192 x 8192 x 4 bytes
// is 256 MiB.
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error, bool opaque) {
  // The sizes are widened before multiplying so the product cannot overflow int. A buffer longer
  // than needed passes, and its extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  std::vector<std::uint8_t> rgb;
  if (opaque) {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    rgb.resize(n * 3);
    // Packs four bytes into three: pixel 2 moves from bytes 8..10 to bytes 6..8, leaving its alpha
    // at byte 11 behind.
    for (size_t i = 0; i < n; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
  }
  const int channels = opaque ? 3 : 4;
  // The last argument is the row stride in bytes. Rows are packed without padding, so 100 opaque
  // pixels take 300 bytes.
  if (!stbi_write_png(path.c_str(), width, height, channels, opaque ? rgb.data() : rgba.data(), width * channels)) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
             std::string& error) {
  int n = 0;
  // Asking for 4 channels makes stb expand grey or RGB files to RGBA. n receives the file's own
  // channel count and must not be used to size the copy below.
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 4);
  if (!data) {
    error = "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return false;
  }
  // stb owns data, so the pixels are copied out before it is freed. On failure rgba keeps its old
  // contents.
  rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

bool DecodeImage(const std::string& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error) {
  int n = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &width, &height, &n, 4);
  if (!data) {
    error = std::string("not a PNG or JPEG picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return false;
  }
  rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace engine
