// One property item of a platform image: tag number, value type, byte length
// and the raw little-endian value bytes, with parsers and the tag-name table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GDIPPropertyItem {
 public:
  int32_t id() const { return id_; }
  int32_t ItemType() const { return ItemType_; }
  int32_t Length() const { return Length_; }
  // The tag's name; "unknown (<tag>)" for tags outside the table.
  std::string Name() const;
  int32_t ValueCount() const;
  // The value bytes as GBK text with every NUL removed.
  std::string ParseString() const;
  // Turns the item into a text item (GBK bytes); tag 0 takes the item's own
  // id. False, nothing changed, for id 0 or an item holding another type.
  bool SetPropertyStringValue(const std::string& inVal, int32_t& tag);
  // Value lItem (from 1) as numerator and denominator; none out of range.
  std::optional<std::pair<int32_t, int32_t>> ParseRational(int32_t lItem) const;
  int16_t ParseShort(int32_t lItem) const;
  int32_t ParseLong(int32_t lItem) const;
  // Copies the value bytes into the array from its start (as far as it reaches).
  void GetData(std::vector<uint8_t>& data) const;
  int32_t DataBufferSize() const { return ElementDataSize() * Length_; }
  int32_t ElementDataSize() const;

  // Fills from a platform record: the value (valueBytes bytes at value).
  void InitFromBuffer(int32_t tag, int32_t length, int32_t type, const uint8_t* value, int64_t valueBytes);
  void InitFromBytes(int32_t tag, int32_t length, int32_t type, const std::vector<uint8_t>& bytes);
  static std::string StripNulls(std::string s);
  bool IsArrayEmpty() const { return !sized_; }
  const std::vector<uint8_t>& Bytes() const { return value_; }

 private:
  uint8_t ByteAt(int64_t i) const { return i >= 0 && i < static_cast<int64_t>(value_.size()) ? value_[i] : 0; }
  int32_t id_ = 0;
  int32_t ItemType_ = 0;
  int32_t Length_ = 0;
  std::vector<uint8_t> value_;
  bool sized_ = false;
};
