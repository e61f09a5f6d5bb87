// PropertyBag: named values with defaults, and their readable stored form.
//
// A value equal to its default is not stored (a key written before is then
// removed). Keys compare without regard to ASCII case; the bag keeps the
// order of first writes. Text form, one item per `key = value`, separated by
// blanks, line ends or ";", "'" comments to the end of the line:
//   True False Empty 12 &H80000005 1.5 Integer(3) Byte(7) Single(0.5)
//   Currency(8.25) "text \" \\ \n \u{4E2D}" Bytes(00 1F) Bytes64("...")
//   Font(Name = "Tahoma", Size = Currency(8.25), Weight = 400, Italic = False,
//        Underline = False, Strikethrough = False, Charset = 0)
//   Picture(png, "...") Picture(ico, "...") Picture() Bag(key = value ...)
// Contents is the whole bag as bytes: "BAG:" and the text in UTF-8; a nested
// bag is stored as such a byte array and written as Bag(...).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/core/variant.h"

namespace plat::rt {

class PropertyBag {
 public:
  PropertyBag() = default;
  // Parses text; false (bag unchanged) when it does not parse.
  static std::optional<PropertyBag> FromText(std::string_view text, std::string* error = nullptr);

  Variant ReadProperty(std::string_view name, const Variant& def = Variant()) const;
  void WriteProperty(std::string_view name, const Variant& value);
  void WriteProperty(std::string_view name, const Variant& value, const Variant& def);
  bool Has(std::string_view name) const;

  Variant::Bytes Contents() const;
  // Loads a "BAG:" byte array; bytes that do not parse raise error 380.
  void Contents(const Variant::Bytes& bytes);

  std::string Text() const;
  size_t Count() const { return items_.size(); }
  const std::vector<std::pair<std::string, Variant>>& Items() const { return items_; }

  // Keys read so far (for "unread design property" checks).
  std::vector<std::string> UnreadKeys() const;
  void ClearReadMarks() const { read_.assign(items_.size(), false); }

 private:
  int Find(std::string_view name) const;
  std::vector<std::pair<std::string, Variant>> items_;
  mutable std::vector<bool> read_;
};

// One value in the text form, and its parse (used by the design-property
// tables of the standard controls).
std::string FormatValue(const Variant& v);

}  // namespace plat::rt
