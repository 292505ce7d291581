// MD5 (RFC 1321) and SHA-1 (FIPS 180-4) written out here, one-shot over a whole string, so that no process
// loads a crypto library for two digests of short texts; Base64 too, so that decoding can be strict about
// fill characters and lengths.
#include "engine/digest/Digest.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Runs `block` over the message 64 bytes at a time, the padding included: one 0x80 byte, zeros up to 56
// bytes past a multiple of 64, then the length in bits as 8 bytes, least significant first for MD5 and most
// significant first for SHA-1.
template <typename Block>
void ForEachPaddedBlock(std::string_view bytes, bool length_big_endian, Block&& block) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // Whole blocks are hashed in place; only the last partial block is copied, into the tail.
  const size_t whole = bytes.size() / 64 * 64;
  for (size_t i = 0; i < whole; i += 64) block(p + i);
  unsigned char tail[128] = {};
  const size_t rest = bytes.size() - whole;
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (rest > 0) std::memcpy(tail, p + whole, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes need 9 bytes after the rest. A rest of 55 just fills one
  // block (55 + 1 + 8 = 64); a rest of 56 needs a second one. The zeros between come from the
  // tail's initialiser.
  const size_t end = rest < 56 ? 64 : 128;
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
  // Writes the length byte by byte, so the host's byte order does not matter. For a 3-byte message
  // bits is 24, and that value lands in tail[56] for MD5 and in tail[63] for SHA-1.
  for (size_t k = 0; k < 8; ++k)
    tail[length_big_endian ? end - 1 - k : end - 8 + k] = static_cast<unsigned char>(bits >> (8 * k));
  block(tail);
  if (end == 128) block(tail + 64);
}

std::string Hex(const unsigned char* out, size_t len) {
  static const char* kHex = "0123456789abcdef";
  std::string s;
  s.reserve(len * 2);
  // High half first, always two digits per byte, so leading zeros stay: 0x0a gives "0a", an MD5
  // has 32 characters and a SHA-1 has 40.
  for (size_t i = 0; i < len; ++i) {
    s.push_back(kHex[out[i] >> 4]);
    s.push_back(kHex[out[i] & 15]);
  }
  return s;
}

// floor(|sin(i + 1)| * 2^32), the sine taken in radians.
constexpr uint32_t kMd5Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Left rotations, four per round, repeated over the round's sixteen steps.
constexpr int kMd5Shifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::string Md5(std::string_view bytes) {
  uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  ForEachPaddedBlock(bytes, false, [&h](const unsigned char* block) {
    uint32_t x[16];
    // MD5 reads its words least significant byte first. Each byte is widened to uint32_t before
    // the shift, so a top byte of 0x80 or more does not overflow a signed int.
    for (int i = 0; i < 16; ++i)
      x[i] = uint32_t{block[4 * i]} | uint32_t{block[4 * i + 1]} << 8 | uint32_t{block[4 * i + 2]} << 16 |
             uint32_t{block[4 * i + 3]} << 24;
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      const int round = i / 16;
      uint32_t f;
      int word;
      // Each round mixes b, c and d its own way and visits the sixteen words in its own order.
      // Round 1 starts at i = 16 with word (5 * 16 + 1) % 16 = 1, then goes to 6 and 11.
      switch (round) {
        case 0: f = (b & c) | (~b & d); word = i; break;
        case 1: f = (b & d) | (c & ~d); word = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; word = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); word = (7 * i) % 16; break;
      }
      // The sum wraps modulo 2^32, as MD5 requires, and must be taken before a is overwritten
      // below.
      const uint32_t sum = a + f + kMd5Sines[i] + x[word];
      a = d;
      d = c;
      c = b;
      // b changes last, because c has to receive its old value first.
      b = b + std::rotl(sum, kMd5Shifts[round][i % 4]);
    }
    // Adding to the earlier state, rather than replacing it, chains each block to those before it.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  });
  unsigned char out[16];
  // Least significant byte first again: a word 0x67452301 would come out as "01234567".
  for (int i = 0; i < 16; ++i) out[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (i % 4)));
  return Hex(out, sizeof out);
}

std::string Sha1(std::string_view bytes) {
  uint32_t h[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  ForEachPaddedBlock(bytes, true, [&h](const unsigned char* block) {
    uint32_t w[80];
    // SHA-1 reads its words most significant byte first, the reverse of MD5.
    for (int t = 0; t < 16; ++t)
      w[t] = uint32_t{block[4 * t]} << 24 | uint32_t{block[4 * t + 1]} << 16 | uint32_t{block[4 * t + 2]} << 8 |
             uint32_t{block[4 * t + 3]};
    // Stretches the 16 message words to 80, each built from earlier ones, so this must run upwards
    // from 16. The rotation by one bit is what sets SHA-1 apart from the older SHA-0.
    for (int t = 16; t < 80; ++t) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
      uint32_t f, k;
      if (t < 20) {
        // Bitwise choice: where b has a 1 the bit comes from c, elsewhere from d.
        f = (b & c) | (~b & d);
        k = 0x5a827999;
      } else if (t < 40) {
        f = b ^ c ^ d;
        k = 0x6ed9eba1;
      } else if (t < 60) {
        // Bitwise majority: a bit is set when at least two of b, c and d have it.
        f = (b & c) | (b & d) | (c & d);
        k = 0x8f1bbcdc;
      } else {
        f = b ^ c ^ d;
        k = 0xca62c1d6;
      }
      // Computed from all five old values before the shift below starts to overwrite them,
      // beginning with e.
      const uint32_t next = std::rotl(a, 5) + f + e + k + w[t];
      e = d;
      d = c;
      c = std::rotl(b, 30);
      b = a;
      a = next;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  });
  unsigned char out[20];
  // Most significant byte first: i = 0 shifts by 24 and i = 3 by 0.
  for (int i = 0; i < 20; ++i) out[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (3 - i % 4)));
  return Hex(out, sizeof out);
}

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: 'a' gives 26 and '0' gives 52. "=" gives -1 like any other foreign
// character, and Base64Decode relies on this to refuse fill in the middle of the text.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Digest::Md5Hex(std::string_view bytes) { return Md5(bytes); }
std::string Digest::Sha1Hex(std::string_view bytes) { return Sha1(bytes); }

std::string Digest::Base64Encode(std::string_view bytes) {
  std::string out;
  // Every started group of 3 bytes takes 4 characters, so 4 bytes need (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended into the
  // neighbouring bits.
  auto at = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes make 24 bits, cut into four 6-bit indexes from the top: "Man" becomes "TWFu".
    unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  size_t rest = bytes.size() - i;
  // One byte leaves 8 bits, so two characters carry them, with four zero bits at the end: "M"
  // becomes "TQ==".
  if (rest == 1) {
    unsigned v = at(i) << 16;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out += "==";
  } else if (rest == 2) {
    // Two bytes fill three characters with two zero bits to spare: "Ma" becomes "TWE=".
    unsigned v = (at(i) << 16) | (at(i + 1) << 8);
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

std::optional<std::string> Digest::Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
  // Checked after white space is removed, so wrapped text passes. Empty text passes too and
  // decodes to an empty string, not to none.
  if (clean.size() % 4 != 0) return std::nullopt;
  // Counts at most two "=" from the end; a third stays among the data and is refused by
  // Base64Value.
  size_t fill = 0;
  while (fill < clean.size() && fill < 2 && clean[clean.size() - 1 - fill] == '=') ++fill;
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  unsigned acc = 0;
  int bits = 0;
  for (size_t i = 0; i < clean.size() - fill; ++i) {
    int v = Base64Value(clean[i]);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    // At most 12 bits are pending here, so a byte comes out whenever 8 are ready. Older bits move
    // up and off the top of acc, and the 0xFF mask hides those still there. "TWE=" gives 18 bits,
    // hence 2 bytes.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace engine
