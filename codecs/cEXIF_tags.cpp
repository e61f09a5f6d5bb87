// EXIF and XP tags of the platform image object as texts, and text setters.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "codecs/cEXIF.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"

using namespace plat;

namespace {

// Formats with up to 15 significant digits and no trailing zeros, so 72.0 gives "72" and 2.8 gives
// "2.8".
std::string Num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.15g", v);
  return b;
}

// Searches the table in order for the code text and returns nullptr on a miss. Callers turn that
// miss into an empty text or into the raw code text.
const char* Lookup(const std::string& key, std::initializer_list<std::pair<const char*, const char*>> table) {
  for (const auto& [k, v] : table)
    if (key == k) return v;
  return nullptr;
}

// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& s, size_t n) {
  // Steps by the length each lead byte announces (1 to 4 bytes) and counts each step as one
  // character. The min keeps a sequence cut off at the end from reaching past the text. For "aé"
  // and n = 1 it returns "a".
  size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++count;
  }
  return s.substr(0, std::min(i, s.size()));
}
size_t CharCount(const std::string& s) {
  size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per
  // character.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// Callers tell a found item from this default one by comparing its id with the tag they asked for.
GDIPPropertyItem cEXIF::GetPropertyItem(int32_t tag) {
  GDIPPropertyItem item;
  uint32_t size = 0;
  if (!hImage_ || GdipGetPropertyItemSize(hImage_, static_cast<uint32_t>(tag), &size) != Ok || size == 0) return item;
  // The record is read into 64-bit words so the PropertyItem header is suitably aligned. The size
  // rounds up, so 20 bytes gives 3 words.
  std::vector<uint64_t> buf((size + 7) / 8);
  auto* rec = reinterpret_cast<PropertyItem*>(buf.data());
  GdipGetPropertyItem(hImage_, static_cast<uint32_t>(tag), size, rec);
  // The value bytes handed over are those that follow the header within the size the platform
  // reported.
  item.InitFromBuffer(static_cast<int32_t>(rec->id), static_cast<int32_t>(rec->length), rec->type,
                      static_cast<const uint8_t*>(rec->value), static_cast<int64_t>(size) - sizeof(PropertyItem));
  return item;
}

void cEXIF::SetPropertyItem(const GDIPPropertyItem& item) {
  // An item with id 0 is not written.
  if (!hImage_ || item.id() == 0) return;
  std::vector<uint8_t> data(static_cast<size_t>(std::max(0, item.DataBufferSize())));
  item.GetData(data);
  PropertyItem rec;
  rec.id = static_cast<uint32_t>(item.id());
  rec.length = static_cast<uint32_t>(std::max(0, item.Length()));
  rec.type = static_cast<uint16_t>(item.ItemType());
  rec.value = data.empty() ? nullptr : data.data();
  // Caps the declared length at the bytes actually copied, so the record never points past data.
  if (rec.length > data.size()) rec.length = static_cast<uint32_t>(data.size());
  GdipSetPropertyItem(hImage_, &rec);
}

std::string cEXIF::TextTag(int32_t tag) {
  const GDIPPropertyItem p = GetPropertyItem(tag);
  // Empty when the tag is absent.
  return p.id() == tag ? p.ParseString() : std::string();
}

std::string cEXIF::ListText(int32_t tag) {
  const GDIPPropertyItem p = GetPropertyItem(tag);
  if (p.id() != tag) return {};
  std::string s;
  // Joins every value read as a short, indexed from 1, so three values give "8, 8, 8". A missing
  // tag or zero values give "".
  for (int32_t i = 1; i <= p.ValueCount(); ++i) {
    if (i > 1) s += ", ";
    s += std::to_string(p.ParseShort(i));
  }
  return s;
}

void cEXIF::SetText(int32_t tag, std::string& inVal, size_t limit, bool stamp) {
  // The text is cut only when limit is non-zero and the text has more than limit characters: to 32
  // characters when limit is 32, otherwise to 999. inVal is changed in place, so the caller sees
  // the cut text.
  if (limit && CharCount(inVal) >= limit + 1) inVal = FirstChars(inVal, limit == 32 ? 32 : 999);
  GDIPPropertyItem item;
  int32_t t = tag;
  // When the item cannot be built, nothing is written and no time stamp is set.
  if (!item.SetPropertyStringValue(inVal, t)) return;
  SetPropertyItem(item);
  // Stamps the DateTime tag with the current time. The DateTime setter passes false here, which
  // keeps it from calling itself again.
  if (stamp) EXIF_DateTime(Now());
}

namespace {
// Numerator / denominator as a number; none without the item or for d = 0.
std::optional<double> Ratio(const GDIPPropertyItem& p, int32_t tag) {
  // Only the first rational counts: 72/1 gives 72, and 300/0 gives none.
  if (p.id() != tag) return std::nullopt;
  const auto r = p.ParseRational(1);
  if (!r || r->second == 0) return std::nullopt;
  return static_cast<double>(r->first) / r->second;
}
}  // namespace

std::string cEXIF::EXIF_ImageDescription() { return TextTag(270); }
void cEXIF::EXIF_ImageDescription(std::string& v) { SetText(270, v, 999, true); }
std::string cEXIF::EXIF_Make() { return TextTag(271); }
std::string cEXIF::EXIF_Model() { return TextTag(272); }
std::string cEXIF::EXIF_Orientation() {
  // Codes outside 1 to 8, a missing tag, or several values (a text such as "1, 1") all give "".
  const char* t = Lookup(ListText(274), {{"1", "上左"}, {"2", "上右"}, {"3", "下右"}, {"4", "下左"},
                                         {"5", "左上"}, {"6", "右上"}, {"7", "右下"}, {"8", "左下"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_XResolution() {
  const auto v = Ratio(GetPropertyItem(282), 282);
  return v ? Num(*v) : "";
}
std::string cEXIF::EXIF_YResolution() {
  const auto v = Ratio(GetPropertyItem(283), 283);
  return v ? Num(*v) : "";
}
std::string cEXIF::EXIF_ResolutionUnit() { return ListText(296); }
std::string cEXIF::EXIF_Software() { return TextTag(305); }
void cEXIF::EXIF_Software(std::string& v) { SetText(305, v, 0, true); }
double cEXIF::EXIF_DateTime() {
  const GDIPPropertyItem p = GetPropertyItem(306);
  // Gives 0.0 when the tag is absent or its text does not parse.
  return p.id() == 306 ? ExifTextToDate(p.ParseString()) : 0.0;
}
void cEXIF::EXIF_DateTime(double v) {
  std::string text = DateToExifText(v);
  SetText(306, text, 0, false);
}
std::string cEXIF::EXIF_Artist() { return TextTag(315); }
void cEXIF::EXIF_Artist(std::string& v) { SetText(315, v, 999, true); }
std::string cEXIF::EXIF_YCbCrPositioning() { return ListText(531); }
std::string cEXIF::EXIF_Title() { return TextTag(800); }
void cEXIF::EXIF_Title(std::string& v) { SetText(800, v, 999, true); }
std::string cEXIF::EXIF_Copyright() { return TextTag(33432); }
void cEXIF::EXIF_Copyright(std::string& v) { SetText(33432, v, 0, true); }

std::string cEXIF::EXIF_ExposureTime(bool outType) {
  const GDIPPropertyItem p = GetPropertyItem(33434);
  if (p.id() != 33434) return {};
  const auto r = p.ParseRational(1);
  if (!r) return {};
  const auto [n, d] = *r;
  // With outType the result is the quotient as a decimal, empty when d = 0. Otherwise the result
  // is a fraction.
  if (outType) return d ? Num(static_cast<double>(n) / d) : "";
  // When d / n is whole, the fraction is shown as 1/q: 10/2500 gives "1/250". 3/10 (q about 3.33)
  // stays "3/10", and n = 0 gives "0/d".
  if (n != 0) {
    const float q = static_cast<float>(d) / static_cast<float>(n);
    if (q == std::trunc(q)) {
      char b[40];
      std::snprintf(b, sizeof b, "1/%.7g", static_cast<double>(q));
      return b;
    }
  }
  return std::to_string(n) + "/" + std::to_string(d);
}

std::string cEXIF::EXIF_FNumber(bool outType) {
  const GDIPPropertyItem p = GetPropertyItem(33437);
  if (p.id() != 33437) return {};
  const auto r = p.ParseRational(1);
  if (!r) return {};
  // Works like the exposure time but without the 1/q form: 28/10 gives "2.8" with outType and
  // "28/10" without it.
  if (outType) return r->second ? Num(static_cast<double>(r->first) / r->second) : "";
  return std::to_string(r->first) + "/" + std::to_string(r->second);
}

// APEX value: 1 / 2^(n/d) seconds.
std::string cEXIF::EXIF_ShutterSpeed() {
  const GDIPPropertyItem p = GetPropertyItem(37377);
  if (p.id() != 37377) return {};
  // A text item (type 2), which is what the setter below writes, is shown as it is between "1/"
  // and " s".
  if (p.ItemType() == 2) return "1/" + p.ParseString() + " s";
  const auto v = Ratio(p, 37377);
  // The limit of 60 keeps 2 to the power v within range. For example, v = 8 gives "1/256 s".
  if (!v || std::fabs(*v) > 60) return {};
  return "1/" + Num(std::nearbyint(std::pow(2.0, *v))) + " s";
}
void cEXIF::EXIF_ShutterSpeed(std::string& v) { SetText(37377, v, 0, true); }

std::string cEXIF::EXIF_ExposureProgram() {
  const char* t = Lookup(ListText(34850), {{"1", "Manual"}, {"2", "常规程序"}, {"3", "光圈优先"}, {"4", "快门优先"},
                                           {"5", "Program Creative"}, {"6", "Program Action"}, {"7", "人像模式"},
                                           {"8", "风景模式"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_ISOSpeedRatings() { return ListText(34855); }
std::string cEXIF::EXIF_Version() {
  // A text made only of a number is divided by 100, so "0220" becomes "2.2". Any other text is
  // returned unchanged.
  const std::string s = TextTag(36864);
  if (s.empty()) return s;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // end pointing at the terminator means strtod consumed the whole text.
  if (end && *end == 0) return Num(v / 100);
  return s;
}
std::string cEXIF::EXIF_DateTimeOriginal() {
  const GDIPPropertyItem p = GetPropertyItem(36867);
  const double d = p.id() == 36867 ? ExifTextToDate(p.ParseString()) : 0.0;
  // A zero from the parser means there is no usable date, and it is shown as "".
  return d != 0.0 ? GeneralDate(d) : "";
}
std::string cEXIF::EXIF_DateTimeDigitized() {
  const GDIPPropertyItem p = GetPropertyItem(36868);
  const double d = p.id() == 36868 ? ExifTextToDate(p.ParseString()) : 0.0;
  return d != 0.0 ? GeneralDate(d) : "";
}
std::string cEXIF::EXIF_ComponentsConfiguration() { return TextTag(37121); }
std::string cEXIF::EXIF_CompressedBitsPerPixel() {
  const GDIPPropertyItem p = GetPropertyItem(37122);
  const auto r = p.id() == 37122 ? p.ParseRational(1) : std::nullopt;
  // Only the numerator is shown.
  return r ? std::to_string(r->first) : "";
}
std::string cEXIF::EXIF_ExposureBiasValue() {
  const auto v = Ratio(GetPropertyItem(37380), 37380);
  if (!v) return {};
  char b[40];
  // Uses two decimals, so -2/3 gives "-0.67".
  std::snprintf(b, sizeof b, "%.2f", *v);
  return b;
}
std::optional<double> cEXIF::EXIF_MaxApertureValue() {
  const GDIPPropertyItem p = GetPropertyItem(37381);
  const auto r = p.id() == 37381 ? p.ParseRational(1) : std::nullopt;
  if (!r) return std::nullopt;
  return r->first;
}
std::string cEXIF::EXIF_MeteringMode() {
  const std::string k = ListText(37383);
  const char* t = Lookup(k, {{"0", "未知"}, {"1", "平均"}, {"2", "CenterWeightedAverage"}, {"3", "单点"},
                             {"4", "多点"}, {"5", "样式"}, {"6", "局部"}, {"255", "其他"}});
  // Codes not in the table come back as their own text, for example "7".
  return t ? t : k;
}
std::string cEXIF::EXIF_LightSource() {
  const std::string k = ListText(37384);
  const char* t = Lookup(k, {{"0", "未知"}, {"1", "日光"}, {"2", "荧光"}, {"3", "白炽灯"}, {"4", "闪光"},
                             {"9", "好天气"}, {"10", "多云"}, {"11", "阴天"},
                             {"12", "Daylight fluorescent(D 5700-7100K)"},
                             {"13", "Day white fluorescent(N 4600-5400K)"},
                             {"14", "Cool white fluorescent(W 3900-4500K)"},
                             {"15", "White fluorescent(WW 3200-3700K)"}, {"17", "标准光A"}, {"18", "标准光B"},
                             {"19", "标准光C"}, {"20", "D55"}, {"21", "D65"}, {"22", "D75"}, {"23", "D50"},
                             {"24", "ISO studio tungsten"}, {"255", "其他光源"}});
  return t ? t : k;
}
std::string cEXIF::EXIF_Flash() {
  const std::string k = ListText(37385);
  const char* t = Lookup(
      k, {{"0", "否"}, {"1", "是"}, {"5", "未检测到闪光灯"}, {"7", "检测到闪光灯"}, {"9", "是。强制闪光模式"},
          {"13", "是。强制闪光模式，未测光"}, {"15", "是。强制闪光模式，已测光"}, {"16", "否。强制闪光模式"},
          {"24", "否。自动闪光模式"}, {"25", "是。自动闪光模式"}, {"29", "是。自动闪光模式，未测光"},
          {"31", "是。自动闪光模式，已测光"}, {"32", "没有闪光功能"}, {"65", "是。防红眼模式"},
          {"69", "是。防红眼模式，未测光"}, {"71", "是。防红眼模式，已测光"}, {"73", "是。强制闪光模式，防红眼模式"},
          {"77", "是。强制闪光模式，防红眼模式，未测光"}, {"79", "是。强制闪光模式，防红眼模式，已测光"},
          {"89", "是。自动闪光模式，防红眼模式"}, {"93", "是。自动闪光模式，防红眼模式，未测光"},
          {"95", "是。自动闪光模式，防红眼模式，已测光"}});
  return t ? t : k;
}
std::string cEXIF::EXIF_FocalLength() {
  const auto v = Ratio(GetPropertyItem(37386), 37386);
  // For example, 50/1 gives "50 mm".
  return v ? Num(*v) + " mm" : "";
}
std::string cEXIF::EXIF_ColorSpace() {
  const std::string k = ListText(40961);
  if (k == "1") return "sRGB";
  if (k == "-1") return "Uncalibrated";
  // Codes other than 1 and -1 pass through as their text.
  return k;
}
std::string cEXIF::EXIF_ExifImageWidth() {
  const GDIPPropertyItem p = GetPropertyItem(40962);
  if (p.id() != 40962) return {};
  // A short value (type 3) is cast to uint16_t so it shows within 0 to 65535. Any other type is
  // read as a long.
  return std::to_string(p.ItemType() == 3 ? static_cast<uint16_t>(p.ParseShort(1)) : p.ParseLong(1));
}
std::string cEXIF::EXIF_ExifImageHeight() {
  const GDIPPropertyItem p = GetPropertyItem(40963);
  if (p.id() != 40963) return {};
  return std::to_string(p.ItemType() == 3 ? static_cast<uint16_t>(p.ParseShort(1)) : p.ParseLong(1));
}
std::string cEXIF::EXIF_CustomRendered() {
  const char* t = Lookup(ListText(41985), {{"0", "Normal process"}, {"1", "Custom process"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_ExposureMode() {
  const char* t = Lookup(ListText(41986), {{"0", "自动曝光"}, {"1", "手动曝光"}, {"2", "自动支架"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_WhiteBalance() {
  const char* t = Lookup(ListText(41987), {{"0", "自动白平衡"}, {"1", "手动白平衡"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_SceneCaptureType() {
  const char* t = Lookup(ListText(41990), {{"0", "标准"}, {"1", "风景"}, {"2", "人像"}, {"3", "夜景"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_Contrast() {
  const char* t = Lookup(ListText(41992), {{"0", "中"}, {"1", "低"}, {"2", "高"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_Saturation() {
  const char* t = Lookup(ListText(41993), {{"0", "中"}, {"1", "低"}, {"2", "高"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_Sharpness() {
  const char* t = Lookup(ListText(41994), {{"0", "中"}, {"1", "低"}, {"2", "高"}});
  return t ? t : "";
}
std::string cEXIF::EXIF_ThumbBegin() {
  const GDIPPropertyItem p = GetPropertyItem(513);
  return p.id() == 513 ? std::to_string(static_cast<int64_t>(p.ParseLong(1)) + p.ParseLong(2)) : "";
}
std::string cEXIF::EXIF_ThumbLength() {
  const GDIPPropertyItem p = GetPropertyItem(514);
  return p.id() == 514 ? std::to_string(static_cast<int64_t>(p.ParseLong(1)) + p.ParseLong(2)) : "";
}
std::string cEXIF::EXIF_01() { return TextTag(515); }

int32_t cEXIF::EXIF_Start() {
  HANDLE h = CreateFile(source_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0);
  if (!h || h == INVALID_HANDLE_VALUE) return 0;
  uint8_t b[2];
  DWORD got = 0;
  int32_t result = 0;
  // The result stays 0 unless the file opens and starts with FF D8 followed by another FF byte. In
  // that case it is at least 2.
  if (ReadFile(h, b, 2, &got) && got == 2 && b[0] == 0xFF && b[1] == 0xD8 && ReadFile(h, b, 2, &got) && got == 2 &&
      b[0] == 0xFF) {
    result = 2;
    if (b[1] == 0xE0) {
      uint8_t len[2];
      if (ReadFile(h, len, 2, &got) && got == 2) {
        const int32_t L = len[1];
        SetFilePointer(h, L - 2, nullptr, 1);
        result = L + 4;
        if (!(ReadFile(h, b, 2, &got) && got == 2)) b[1] = 0;
      }
    }
    // This checks the marker byte read last: either the second marker, or the one after the E0
    // segment.
    if (b[1] == 0xE1) result += 10;
  }
  // The handle is closed on every path after a successful open.
  CloseHandle(h);
  return result;
}

std::string cEXIF::EXIFcomment() { return TextTag(37510); }
void cEXIF::EXIFcomment(std::string& v) { SetText(37510, v, 0, false); }
std::string cEXIF::ExifExposureProg() {
  const std::string k = ListText(34850);
  // Reads the same tag as EXIF_ExposureProgram with a different table, and returns unknown codes
  // as their own text.
  const char* t = Lookup(k, {{"0", "Normal Mode"}, {"1", "Manual Mode"}, {"2", "Auto Mode"}});
  return t ? t : k;
}
void cEXIF::ExifExposureProg(std::string& v) { SetText(34850, v, 0, false); }
std::string cEXIF::EXIFxpTitle() { return TextTag(40091); }
void cEXIF::EXIFxpTitle(std::string& v) { SetText(40091, v, 999, true); }
std::string cEXIF::EXIFxpComment() { return TextTag(40092); }
void cEXIF::EXIFxpComment(std::string& v) { SetText(40092, v, 999, true); }
std::string cEXIF::EXIFxpAuthor() { return TextTag(40093); }
void cEXIF::EXIFxpAuthor(std::string& v) { SetText(40093, v, 999, true); }
std::string cEXIF::EXIFxpKeywords() { return TextTag(40094); }
void cEXIF::EXIFxpKeywords(std::string& v) { SetText(40094, v, 999, true); }
std::string cEXIF::EXIFxpSubject() { return TextTag(40095); }
void cEXIF::EXIFxpSubject(std::string& v) { SetText(40095, v, 999, true); }
std::string cEXIF::EXIFdistance() {
  const GDIPPropertyItem p = GetPropertyItem(37382);
  // Gives "Unknown" only when the tag is missing. A present tag is shown as its short values.
  return p.id() == 37382 ? ListText(37382) : "Unknown";
}
std::string cEXIF::EXIFid() { return TextTag(42016); }
// The only setter that cuts the text to 32 characters.
void cEXIF::EXIFid(std::string& v) { SetText(42016, v, 32, true); }

double cEXIF::ExifTextToDate(const std::string& s) {
  // Reads n digits at a fixed offset. Returns false when the text is too short or a byte there is
  // not a digit.
  auto field = [&](size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
  };
  int y, mo, d, h, mi, se;
  // The offsets expect "YYYY:MM:DD HH:MM:SS". The separator bytes are not checked, so "YYYY-MM-DD
  // HH-MM-SS" parses as well.
  if (!field(0, 4, y) || !field(5, 2, mo) || !field(8, 2, d) || !field(11, 2, h) || !field(14, 2, mi) ||
      !field(17, 2, se))
    return 0.0;
  return DateSerial(y, mo, d) + TimeSerial(h, mi, se);
}

std::string cEXIF::DateToExifText(double v) {
  // NaN and infinities give "".
  if (!std::isfinite(v)) return {};
  const double day = std::floor(v);
  // floor keeps the fraction in [0, 1) for negative values too, so -0.25 gives the day before the
  // base day at 18:00:00.
  int64_t secs = std::llround((v - day) * 86400.0);
  int64_t days = static_cast<int64_t>(day);
  // Rounding can reach a full day: a fraction of 0.9999999 rounds to 86400 s, which moves to the
  // next day at 00:00:00.
  if (secs >= 86400) secs -= 86400, ++days;
  using namespace std::chrono;
  const year_month_day ymd{sys_days{year{1899} / December / 30} + std::chrono::days{days}};
  char b[64];
  std::snprintf(b, sizeof b, "%d:%02u:%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(secs / 3600),
                static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
  return b;
}
