// The digests over the engine's own MD5 and SHA-1.
#include "framework/config/KXDigests.h"

#include "engine/digest/Digest.h"

namespace {
// Computes lowercase hex MD5 and SHA-1 digests of text or bytes. A byte vector is viewed as
// characters without copying, so both overloads agree on equal bytes; the view must not outlive
// its vector.
std::string_view Chars(const KXBytes& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }
}  // namespace

std::string KXMd5::ComputeMd5LowerCase(std::string_view data) { return engine::Digest::Md5Hex(data); }
std::string KXMd5::ComputeMd5LowerCase(const KXBytes& data) { return engine::Digest::Md5Hex(Chars(data)); }
std::string KXSha1::ComputeSha1LowerCase(std::string_view data) { return engine::Digest::Sha1Hex(data); }
std::string KXSha1::ComputeSha1LowerCase(const KXBytes& data) { return engine::Digest::Sha1Hex(Chars(data)); }
