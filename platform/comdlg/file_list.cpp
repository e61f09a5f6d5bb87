/*
 * Window-free helpers that hold the open and save dialog's decisions, working only on text and the
 * file system. Filter text becomes FilterEntry lists, whose patterns feed MatchesAny and
 * ListFolder. Paths are first normalised to "/" separators, then JoinPath, FolderPart, StartFolder
 * and Ancestors combine them. SplitNames and JoinNames convert between the name box and name
 * lists. OffsetsOf, MultiResult and GbkSize build the result text and its offsets, measured in GBK
 * bytes.
 */
#include "platform/comdlg/file_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/text.h"
#include "platform/kernel/files.h"

namespace plat::comdlg {
namespace fs = std::filesystem;

namespace {

// Only spaces and tabs are stripped, and only at the two ends.
std::string Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares byte by byte as unsigned values, with ASCII letters folded to lower case. A prefix
// sorts first. Names that are equal after folding fall back to plain byte order, so "B" sorts
// before "b", and "b" before "c".
bool NameLess(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(Fold(a[i])), y = static_cast<unsigned char>(Fold(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

std::vector<FilterEntry> ParseFilter(std::string_view filter) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < filter.size()) {
    size_t nul = filter.find('\0', at);
    if (nul == std::string_view::npos) nul = filter.size();
    if (nul == at) break;  // a double NUL ends the list
    fields.push_back(filter.substr(at, nul - at));
    at = nul + 1;
  }
  std::vector<FilterEntry> out;
  // Fields pair up as a description followed by its patterns. A trailing description with no
  // pattern field gets an empty list and so matches every file. Example: "Text\0*.txt;
  // *.log\0All\0" gives Text with *.txt and *.log, then All with no patterns.
  for (size_t i = 0; i < fields.size(); i += 2) {
    FilterEntry e;
    e.description = std::string(fields[i]);
    if (i + 1 < fields.size()) {
      std::string_view p = fields[i + 1];
      size_t s = 0;
      // The test uses <= so the loop runs once more after the last ";" and picks up the piece that
      // follows it. Empty pieces, such as those from ";;", are dropped.
      while (s <= p.size()) {
        size_t semi = p.find(';', s);
        if (semi == std::string_view::npos) semi = p.size();
        std::string one = Trimmed(p.substr(s, semi - s));
        if (!one.empty()) e.patterns.push_back(one);
        s = semi + 1;
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

bool MatchesAny(const std::vector<std::string>& patterns, std::string_view name) {
  if (patterns.empty()) return true;
  for (const std::string& p : patterns)
    if (MatchPattern(p, name)) return true;
  return false;
}

bool ListFolder(const std::string& folder, const std::vector<std::string>& patterns, std::vector<ListEntry>* out) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec);
  if (ec) return false;
  std::vector<ListEntry> folders, files;
  // Errors during iteration return false before out is touched, so out keeps its old contents.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || !IsValidUTF8(name)) continue;
    std::error_code e2;
    // An is_directory check that fails counts as not a folder, so the entry is then filtered as a
    // file.
    bool dir = it->is_directory(e2);
    if (dir) folders.push_back({std::move(name), true});
    else if (MatchesAny(patterns, name)) files.push_back({std::move(name), false});
  }
  auto less = [](const ListEntry& a, const ListEntry& b) { return NameLess(a.name, b.name); };
  std::sort(folders.begin(), folders.end(), less);
  std::sort(files.begin(), files.end(), less);
  // out is replaced only after the whole folder has been read.
  out->clear();
  out->reserve(folders.size() + files.size());
  for (auto& f : folders) out->push_back(std::move(f));
  for (auto& f : files) out->push_back(std::move(f));
  return true;
}

// Backslashes become slashes, runs of slashes collapse to one, and trailing slashes are removed
// except for a lone root. Examples: "x//y/" gives "x/y" and "///" gives "/".
std::string NormalisePath(std::string_view path) {
  std::string s(path);
  std::replace(s.begin(), s.end(), '\\', '/');
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out.push_back(c);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// Works on the normalised path: "a/b" gives "a", "/a" gives "/", and "a" gives "".
std::string FolderPart(std::string_view path) {
  std::string p = NormalisePath(path);
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

// No normalising happens here, so a path ending in a slash yields an empty name.
std::string NamePart(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// A name with a leading "/" replaces the folder. The root joins without a doubled slash, so ("/",
// "x") gives "/x", while ("/d", "x") gives "/d/x".
std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string n = NormalisePath(name);
  if (!n.empty() && n[0] == '/') return n;
  std::string f = NormalisePath(folder);
  if (n.empty()) return f;
  if (f.empty()) return n;
  return f == "/" ? "/" + n : f + "/" + n;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(fs::path(path), ec);
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  // An error from status counts as not a file.
  fs::file_status st = fs::status(fs::path(path), ec);
  return !path.empty() && !ec && fs::exists(st) && !fs::is_directory(st);
}

// Relative folders are resolved against cwd. Example: initial name "docs/a.txt" with cwd "/home/u"
// tries "/home/u/docs" first.
std::string StartFolder(std::string_view initialName, std::string_view initialDir, const std::string& cwd) {
  std::string folder = FolderPart(initialName);
  if (!folder.empty()) {
    std::string abs = JoinPath(cwd, folder);
    if (IsFolder(abs)) return abs;
  }
  std::string dir = NormalisePath(initialDir);
  if (!dir.empty()) {
    std::string abs = JoinPath(cwd, dir);
    if (IsFolder(abs)) return abs;
    if (IsFile(abs)) return FolderPart(abs);
  }
  return NormalisePath(cwd);
}

// After "/", each prefix that ends just before a slash is added, then the whole path. Example:
// "/a/b" gives "/", "/a" and "/a/b", while "/" gives only "/".
std::vector<std::string> Ancestors(const std::string& folder) {
  std::vector<std::string> out{"/"};
  std::string p = NormalisePath(folder);
  size_t at = 1;
  while (at < p.size()) {
    size_t slash = p.find('/', at);
    if (slash == std::string::npos) slash = p.size();
    out.push_back(p.substr(0, slash));
    at = slash + 1;
  }
  return out;
}

// Quoted mode applies only when the trimmed text starts with a quote and is at least two bytes
// long. Text between quoted names is ignored, empty quotes are dropped, and an unclosed last quote
// takes the trimmed rest. Example: `"a" "b` gives a and b.
std::vector<std::string> SplitNames(std::string_view text) {
  std::string t = Trimmed(text);
  std::vector<std::string> out;
  if (t.size() >= 2 && t.front() == '"') {
    size_t at = 0;
    while (at < t.size()) {
      size_t open = t.find('"', at);
      if (open == std::string::npos) break;
      size_t close = t.find('"', open + 1);
      if (close == std::string::npos) {
        std::string rest = Trimmed(std::string_view(t).substr(open + 1));
        if (!rest.empty()) out.push_back(rest);
        break;
      }
      std::string one = t.substr(open + 1, close - open - 1);
      if (!one.empty()) out.push_back(one);
      at = close + 1;
    }
    return out;
  }
  if (!t.empty()) out.push_back(t);
  return out;
}

// A single name stays bare. Otherwise each name is quoted and separated by a space, the form
// SplitNames reads back. An empty list gives "".
std::string JoinNames(const std::vector<std::string>& names) {
  if (names.size() == 1) return names[0];
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ' ';
    out += '"' + n + '"';
  }
  return out;
}

// fileOffset is the GBK length up to and including the last "/". fileExtension is the length
// through the last dot, set only when that dot lies inside the name. Both are capped at 0xFFFF.
// Example: "/d/a.txt" gives 3 and 5.
PathOffsets OffsetsOf(const std::string& path) {
  PathOffsets o;
  size_t slash = path.rfind('/');
  size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  o.fileOffset = static_cast<uint16_t>(std::min<size_t>(GbkSize(path.substr(0, nameAt)), 0xFFFF));
  size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot >= nameAt)
    o.fileExtension = static_cast<uint16_t>(std::min<size_t>(GbkSize(path.substr(0, dot + 1)), 0xFFFF));
  return o;
}

// Example: folder "/d" with names a and b gives "/d\0a\0b\0\0". A single name a gives "/d/a\0".
std::string MultiResult(const std::string& folder, const std::vector<std::string>& names) {
  std::string out;
  if (names.size() == 1) {
    out = JoinPath(folder, names[0]);
    out.push_back('\0');
    return out;
  }
  out = NormalisePath(folder);
  out.push_back('\0');
  for (const std::string& n : names) {
    out += n;
    out.push_back('\0');
  }
  out.push_back('\0');
  return out;
}

size_t GbkSize(const std::string& s) { return static_cast<size_t>(LenB(s)); }

}  // namespace plat::comdlg
