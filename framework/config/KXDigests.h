// KXMd5 and KXSha1: lowercase hex digests of bytes (MD5 and SHA-1).
#pragma once
#include <string>
#include <string_view>

#include "framework/config/KXFile.h"

class KXMd5 {
 public:
  static std::string ComputeMd5LowerCase(std::string_view data);
  static std::string ComputeMd5LowerCase(const KXBytes& data);
};

class KXSha1 {
 public:
  static std::string ComputeSha1LowerCase(std::string_view data);
  static std::string ComputeSha1LowerCase(const KXBytes& data);
};
