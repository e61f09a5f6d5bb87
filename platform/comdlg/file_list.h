// What the open and save dialog decides without any window: filters and
// their patterns, the folder listing in the dialog's order, the start
// folder, the names typed into the name box and the result texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::comdlg {

struct FilterEntry {
  std::string description;
  std::vector<std::string> patterns;  // empty: every file
};

// "description NUL patterns NUL" pairs up to a double NUL or the end of the
// text; patterns separated by ";" (blanks around them dropped).
std::vector<FilterEntry> ParseFilter(std::string_view filter);

// A name matches when a pattern matches it ("*", "?", ASCII letters without
// regard to case); no pattern matches every name.
bool MatchesAny(const std::vector<std::string>& patterns, std::string_view name);

struct ListEntry {
  std::string name;
  bool folder = false;
};

// The listing of folder: folders first, then the files the patterns match,
// each group by name (ASCII case folded, then code point). Names starting
// with "." and names that are not UTF-8 are left out. False (out untouched)
// when the folder cannot be read.
bool ListFolder(const std::string& folder, const std::vector<std::string>& patterns, std::vector<ListEntry>* out);

// "/" separators, no trailing "/" but at the root; "\" taken as a separator.
std::string NormalisePath(std::string_view path);
// The folder part of a path ("" when it has none) and its last component.
std::string FolderPart(std::string_view path);
std::string NamePart(std::string_view path);
// folder joined with name; name itself when it is absolute.
std::string JoinPath(std::string_view folder, std::string_view name);
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);  // anything existing that is not a folder
// The folder the dialog starts in: the initial name's folder when it exists,
// else the initial folder (or the folder of an existing file named there),
// else cwd.
std::string StartFolder(std::string_view initialName, std::string_view initialDir, const std::string& cwd);
// The folder's ancestors from "/" down to itself.
std::vector<std::string> Ancestors(const std::string& folder);

// The names of the name box: `"a.jpg" "b.png"` gives both, anything else
// the text itself (blanks around it dropped).
std::vector<std::string> SplitNames(std::string_view text);
std::string JoinNames(const std::vector<std::string>& names);

// Offsets of a single result: of the name and after its last "." (0 when
// the name has none), in GBK bytes.
struct PathOffsets {
  uint16_t fileOffset = 0, fileExtension = 0;
};
PathOffsets OffsetsOf(const std::string& path);

// The multi-select result: one name gives its full path and a NUL; several
// the folder, NUL, each name and NUL, and a final NUL.
std::string MultiResult(const std::string& folder, const std::vector<std::string>& names);
// Length in GBK bytes, NULs counted.
size_t GbkSize(const std::string& s);

}  // namespace plat::comdlg
