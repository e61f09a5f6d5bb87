/*
 * Reads INI files for the profile-string calls. ReadIni loads the whole file on every call and
 * drops a UTF-8 byte order mark. It converts text that is not valid UTF-8 from GBK, then parses
 * the text into sections of key/value entries kept in file order. ReadProfileString looks a key up
 * in that parsed form. GetPrivateProfileString either copies one value into a caller buffer or
 * lists section or key names as NUL-separated strings. Nothing is cached between calls.
 */
#include "platform/kernel/profile.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/base/text.h"
#include "platform/kernel/process.h"

namespace plat {
namespace {

// Sections and entries keep file order and duplicates; every lookup takes the first match.
struct Entry {
  std::string key, value;
};
struct Sec {
  std::string name;
  std::vector<Entry> entries;
};

std::string_view TrimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool SameName(std::string_view a, std::string_view b) { return LCase(a) == LCase(b); }

std::optional<std::vector<Sec>> ReadIni(std::string_view file) {
  std::ifstream in(NormalizePath(file), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // The byte order mark is removed before the UTF-8 check, so it never reaches the GBK conversion.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  if (!IsValidUTF8(text)) text = FromGBK(text);
  std::vector<Sec> secs;
  for (const std::string& raw : SplitLines(text)) {
    std::string_view line = TrimBlanks(raw);
    // A ';' starts a comment only at the start of a trimmed line; a ';' later in a line stays part
    // of the value.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      // A missing ']' makes the rest of the line the name, so "[Main" names section "Main".
      std::string_view name = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
      secs.push_back(Sec{std::string(TrimBlanks(name)), {}});
      continue;
    }
    // Lines before the first section header belong to no section and are dropped.
    if (secs.empty()) continue;
    size_t eq = line.find('=');
    Entry e;
    if (eq == std::string_view::npos) {
      // A line without '=' becomes a key with an empty value. It shows up in key lists, and a
      // lookup of it returns "".
      e.key = std::string(line);
    } else {
      e.key = std::string(TrimBlanks(line.substr(0, eq)));
      std::string_view v = TrimBlanks(line.substr(eq + 1));
      // Quotes come off only when the same quote ends the value: "ab" in double quotes gives ab,
      // while a double quote closed by a single quote stays as written.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      e.value = std::string(v);
    }
    secs.back().entries.push_back(std::move(e));
  }
  return secs;
}

const Sec* FindSec(const std::vector<Sec>& secs, std::string_view name) {
  for (const Sec& s : secs)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

// Copies text cut to cap bytes at a character boundary; returns the bytes.
size_t CopyCut(std::string_view text, char* buf, size_t cap) {
  size_t n = text.size();
  // When cutting, n backs up while text[n] is a UTF-8 continuation byte. Cutting "aé" (bytes 61 C3
  // A9) at 2 therefore keeps 1 byte.
  if (n > cap) {
    n = cap;
    while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(buf, text.data(), n);
  return n;
}

}  // namespace

std::string ReadProfileString(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view def) {
  // Only trailing blanks of the default are removed; leading ones stay.
  std::string d(def);
  while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.pop_back();
  auto secs = ReadIni(file);
  if (!secs) return d;
  const Sec* s = FindSec(*secs, section);
  if (!s) return d;
  for (const Entry& e : s->entries)
    if (SameName(e.key, key)) return e.value;
  return d;
}

DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                              const char* file) {
  // A missing buffer or file, or a size of 0, returns 0 without writing anything.
  if (!buffer || size == 0 || !file) return 0;
  if (section && key) {
    std::string v = ReadProfileString(file, section, key, def ? def : "");
    // One byte is left for the NUL. With size 5 and value "hello", "hell" is copied and 4 is
    // returned.
    size_t n = CopyCut(v, buffer, size - 1);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
  }
  // Name lists.
  std::vector<std::string> names;
  if (auto secs = ReadIni(file)) {
    // A null section lists section names, otherwise the keys of that section. A missing file or
    // section gives an empty list, which yields only the closing NULs.
    if (!section) {
      for (const Sec& s : *secs) names.push_back(s.name);
    } else if (const Sec* s = FindSec(*secs, section)) {
      for (const Entry& e : s->entries) names.push_back(e.key);
    }
  }
  // With size 1 only a single NUL fits, so an empty result is returned.
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  // cap keeps two bytes back for the final double NUL.
  size_t pos = 0, cap = size - 2;
  bool cut = false;
  for (const std::string& n : names) {
    // A name that does not fit with its NUL is cut at a character boundary, and the list stops
    // there.
    if (pos + n.size() + 1 > cap + 1) {
      if (pos > cap) pos = cap;
      size_t k = CopyCut(n, buffer + pos, cap - pos);
      pos += k;
      cut = true;
      break;
    }
    std::memcpy(buffer + pos, n.data(), n.size());
    pos += n.size();
    buffer[pos++] = '\0';
  }
  if (cut) {
    // A name cut short at a character boundary: NULs up to the end, so the
    // size - 2 bytes returned hold no stale bytes.
    std::memset(buffer + pos, 0, size - pos);
    return size - 2;
  }
  buffer[pos] = '\0';
  // pos counts each name and its NUL but not the final NUL. Names "a" and "bc" give "a\0bc\0\0"
  // and return 5.
  return static_cast<DWORD>(pos);
}

}  // namespace plat
