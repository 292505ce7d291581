// _KXUploadInfo: the start-up report and the resume report to the publisher's statistics server, one GET each
// whose query string describes the app and the device; the answer is not used. The server is the setting
// statistics_server (scheme, host and port); with none set nothing is sent. The resume report goes out only
// when at least an hour of real time has passed since the last report.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The query keys, sent by their names, in this order.
enum class ParamName : std::int32_t {
  adv, appid, appname, appversion, localtime, timezone, language, platform, orvexversion, screen, appnum,
  deviceid, keepsecond, cputype, gputype, cpumemorysize, gpumemorysize, deviceinfo, osname, shaderlevel,
  twocountry, twolanguage,
};

class _KXUploadInfo {
 public:
  static constexpr const char* kStartupPath = "/kxad/adv3_20190212/start.php";
  static constexpr const char* kResumePath = "/kxad/adv3_20190212/resume.php";

  // The two script addresses on the configured server; empty when no server is set.
  static std::string startup_url();
  static std::string resume_url();
  // Real time of the last report.
  static float sLastTime;

  static void UploadStartupEvent();
  static void UploadResumeEvent();
  static std::string GetUploadUrlParams();
  static std::string GetResumeUrlParams(float aKeeepSeconds);

  // The value sent under a key (keepsecond aside); "platform" is the desktop's own ("linux") except under the
  // Android binding.
  static std::string ValueOf(ParamName key);
  static const char* GetAdVerion() { return "2"; }
  static const char* KeyName(ParamName key);
  // The two-letter codes of a locale name such as "zh_CN": ("CN", "zh"); "n/a" where a part is missing.
  static std::pair<std::string, std::string> TwoLetterCodes(const std::string& locale);
  // Minutes of local time ahead of UTC, rounded.
  static int TimeZoneMinutes();
};
