// EXIF blocks: read with libexif into property items (values little-endian),
// written back as a little-endian TIFF structure of our own.
#include <libexif/exif-data.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/gdiplus/gp_codec.h"

namespace plat::gp {
namespace {

// IFD1 (thumbnail) tags and the ids GDI+ gives them.
constexpr std::pair<uint16_t, uint16_t> kThumbIds[] = {
    {0x0100, 0x5020}, {0x0101, 0x5021}, {0x0102, 0x5022}, {0x0103, 0x5023}, {0x0106, 0x5024}, {0x010E, 0x5025},
    {0x010F, 0x5026}, {0x0110, 0x5027}, {0x0111, 0x5028}, {0x0112, 0x5029}, {0x0115, 0x502A}, {0x0116, 0x502B},
    {0x0117, 0x502C}, {0x011A, 0x502D}, {0x011B, 0x502E}, {0x011C, 0x502F}, {0x0128, 0x5030}, {0x012D, 0x5031},
    {0x0131, 0x5032}, {0x0132, 0x5033}, {0x013B, 0x5034}, {0x013E, 0x5035}, {0x013F, 0x5036}, {0x0211, 0x5037},
    {0x0212, 0x5038}, {0x0213, 0x5039}, {0x0214, 0x503A}, {0x8298, 0x503B}};

// Bytes per value of a TIFF field type: types 3 and 8 take 2, types 4, 9 and 11 take 4, types 5,
// 10 and 12 take 8. Every other type, including any out of range, counts as 1 byte.
int UnitSize(uint16_t type) {
  switch (type) {
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 1;
  }
}

// Deleter for the unique_ptr in ParseExif, so the ExifData reference is dropped on every return
// path.
struct ExifFree {
  void operator()(ExifData* d) const { exif_data_unref(d); }
};

// Decides which property ids BuildExifApp1 places in the EXIF sub-IFD rather than IFD0. 0xA005 is
// excluded here, and BuildExifApp1 has already dropped it.
bool IsExifIfdTag(uint32_t id) {
  return id == 0x829A || id == 0x829D || id == 0x8822 || id == 0x8824 || id == 0x8827 || id == 0x8828 ||
         (id >= 0x9000 && id <= 0x92FF) || (id >= 0xA000 && id <= 0xA4FF && id != 0xA005);
}

// Little-endian, low byte first: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Writes the low half first, so 0x11223344 becomes 44 33 22 11.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Patches 4 bytes in place, little-endian. `at + 4` must not pass the end of b.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One IFD field; data holds count values of the type's unit size, already little-endian.
struct Entry {
  uint16_t tag, type;
  uint32_t count;
  std::vector<uint8_t> data;
};

// Writes one IFD at the end of b (offsets relative to the start of b, the
// TIFF header). Returns the position of its next-IFD field.
size_t WriteIfd(std::vector<uint8_t>& b, std::vector<Entry> entries, std::vector<std::pair<size_t, uint16_t>>* fixups) {
  // TIFF wants an IFD's fields in ascending tag order. The entries are a copy, so the caller's
  // order is untouched.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& c) { return a.tag < c.tag; });
  const size_t start = b.size();
  // Out-of-line values start after the 2-byte count, 12 bytes per field and the 4-byte next-IFD
  // field. For 3 entries starting at 8, that is 8 + 2 + 36 + 4 = 50.
  size_t data = start + 2 + 12 * entries.size() + 4;
  Put16(b, static_cast<uint32_t>(entries.size()));
  std::vector<uint8_t> area;
  for (const Entry& e : entries) {
    Put16(b, e.tag);
    Put16(b, e.type);
    Put32(b, e.count);
    // Records where this field's 4-byte value slot starts, so the caller can later write the
    // offset that the pointer or thumbnail tag needs.
    if (fixups && (e.tag == 0x8769 || e.tag == 0x8825 || e.tag == 0x0201)) fixups->push_back({b.size(), e.tag});
    // Values of up to 4 bytes sit in the field itself, left-justified and padded with zeros.
    if (e.data.size() <= 4) {
      std::vector<uint8_t> v = e.data;
      v.resize(4, 0);
      b.insert(b.end(), v.begin(), v.end());
    } else {
      Put32(b, static_cast<uint32_t>(data + area.size()));
      area.insert(area.end(), e.data.begin(), e.data.end());
      // Padding keeps each following out-of-line value at an even offset.
      if (area.size() & 1) area.push_back(0);
    }
  }
  // The next-IFD link is written as 0 (no further IFD); the caller patches it through the returned
  // position.
  const size_t next = b.size();
  Put32(b, 0);
  // Appended right after the link, which is exactly where the offsets computed from `data` point.
  b.insert(b.end(), area.begin(), area.end());
  return next;
}

// An unknown type becomes 7, read as bytes. The count is the whole units in the value: a type-3
// value of 5 bytes gives count 2, and data is cut to 4 bytes. The id is cut to 16 bits, so callers
// filter out larger ids first.
Entry MakeEntry(const PropItem& p) {
  Entry e{static_cast<uint16_t>(p.id), p.type, 0, p.value};
  if (e.type < 1 || e.type > 12) e.type = 7;
  e.count = static_cast<uint32_t>(p.value.size() / UnitSize(e.type));
  e.data.resize(static_cast<size_t>(e.count) * UnitSize(e.type));
  return e;
}

// A single type-4 value; callers pass 0 for offsets patched after layout.
Entry LongEntry(uint16_t tag, uint32_t v) {
  Entry e{tag, 4, 1, {}};
  Put32(e.data, v);
  return e;
}

}  // namespace

bool ParseExif(std::span<const uint8_t> tiff, std::vector<PropItem>& props) {
  // Cleared first, so props is empty whenever false is returned.
  props.clear();
  // 8 bytes is the TIFF header. 0xFFFF is the most a JPEG segment can carry.
  if (tiff.size() < 8 || tiff.size() > 0xFFFF) return false;
  // libexif's loader expects the "Exif\0\0" prefix of the APP1 payload before the TIFF data.
  std::vector<uint8_t> block(6 + tiff.size());
  std::memcpy(block.data(), "Exif\0\0", 6);
  std::memcpy(block.data() + 6, tiff.data(), tiff.size());
  std::unique_ptr<ExifData, ExifFree> ed(exif_data_new());
  if (!ed) return false;
  // Every tag as stored: none of libexif's clean-ups on load (dropping
  // unknown tags, rewriting tags), and the maker note left alone.
  exif_data_unset_option(ed.get(), static_cast<ExifDataOption>(~0u));
  exif_data_set_option(ed.get(), EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
  exif_data_load_data(ed.get(), block.data(), static_cast<unsigned int>(block.size()));
  // libexif hands back values in the file's byte order; for big-endian files the add lambda swaps
  // them to little-endian.
  const bool big = exif_data_get_byte_order(ed.get()) == EXIF_BYTE_ORDER_MOTOROLA;
  std::map<uint32_t, PropItem> found;
  auto add = [&](uint32_t id, uint16_t type, const uint8_t* data, size_t size) {
    // The first occurrence of an id wins. IFD0 is walked first, so it takes precedence over the
    // later IFDs.
    if (found.count(id)) return;
    PropItem p;
    p.id = id;
    p.type = (type >= 1 && type <= 12) ? type : 7;
    p.value.assign(data, data + size);
    const int unit = UnitSize(p.type);
    if (big && unit > 1) {
      // Rationals swap each 4-byte half; doubles as a whole.
      const int part = (p.type == 5 || p.type == 10) ? 4 : unit;
      // Example: a type-5 value 00 00 00 01 00 00 00 02 becomes 01 00 00 00 02 00 00 00.
      for (size_t i = 0; i + part <= p.value.size(); i += part) std::reverse(p.value.begin() + i, p.value.begin() + i + part);
    }
    found.emplace(id, std::move(p));
  };
  for (int ifd : {EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_GPS, EXIF_IFD_1}) {
    ExifContent* c = ed->ifd[ifd];
    if (!c) continue;
    for (unsigned int i = 0; i < c->count; ++i) {
      const ExifEntry* e = c->entries[i];
      // Entries claiming a size with no data are skipped.
      if (!e || (!e->data && e->size)) continue;
      uint32_t id = e->tag;
      // From IFD1 only tags listed in kThumbIds are kept. They are renumbered so they cannot
      // collide with the same tags from IFD0.
      if (ifd == EXIF_IFD_1) {
        const auto* it = std::find_if(std::begin(kThumbIds), std::end(kThumbIds),
                                      [&](const auto& m) { return m.first == id; });
        if (it == std::end(kThumbIds)) continue;
        id = it->second;
      }
      add(id, static_cast<uint16_t>(e->format), e->data, e->size);
    }
  }
  // The thumbnail bytes libexif found become id 0x501B, typed as bytes.
  if (ed->data && ed->size) add(0x501B, 1, ed->data, ed->size);
  // std::map is ordered, so props come out sorted by id.
  for (auto& [id, p] : found) props.push_back(std::move(p));
  return true;
}

std::vector<uint8_t> BuildExifApp1(const std::vector<PropItem>& props) {
  std::vector<Entry> ifd0, exif, gps, ifd1;
  const PropItem* thumb = nullptr;
  for (const PropItem& p : props) {
    // Larger ids cannot be 16-bit tags; only the thumbnail's pseudo-id passes.
    if (p.id > 0xFFFF && p.id != 0x501B) continue;
    // Pointer and thumbnail offset/length fields are regenerated from the layout below, so stored
    // values are dropped.
    if (p.id == 0x8769 || p.id == 0x8825 || p.id == 0xA005 || p.id == 0x0201 || p.id == 0x0202) continue;
    if (p.id == 0x501B) {
      thumb = &p;
    } else if (p.id <= 0x1F) {
      gps.push_back(MakeEntry(p));
    } else if (IsExifIfdTag(p.id)) {
      exif.push_back(MakeEntry(p));
    } else if (p.id >= 0x5000 && p.id < 0x6000) {
      const auto* it = std::find_if(std::begin(kThumbIds), std::end(kThumbIds),
                                    [&](const auto& m) { return m.second == p.id; });
      if (it == std::end(kThumbIds)) continue;
      Entry e = MakeEntry(p);
      e.tag = it->first;
      ifd1.push_back(std::move(e));
    } else {
      ifd0.push_back(MakeEntry(p));
    }
  }
  // Without main tags no segment is made, even when a thumbnail is present.
  if (ifd0.empty() && exif.empty() && gps.empty()) return {};
  // The first attempt includes the thumbnail, the second leaves it out in case the first is too
  // large for a segment.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool withThumb = thumb && attempt == 0;
    std::vector<Entry> top = ifd0;
    if (!exif.empty()) top.push_back(LongEntry(0x8769, 0));
    if (!gps.empty()) top.push_back(LongEntry(0x8825, 0));
    // "II" marks little-endian, 42 is the TIFF magic, and IFD0 starts at offset 8.
    std::vector<uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    std::vector<std::pair<size_t, uint16_t>> fix;
    const size_t next0 = WriteIfd(t, top, &fix);
    for (auto [at, tag] : fix) {
      if (tag == 0x8769) {
        // The sub-IFD is written at the current end, so that end is its offset.
        Set32(t, at, static_cast<uint32_t>(t.size()));
        WriteIfd(t, exif, nullptr);
      }
    }
    for (auto [at, tag] : fix) {
      if (tag == 0x8825) {
        Set32(t, at, static_cast<uint32_t>(t.size()));
        WriteIfd(t, gps, nullptr);
      }
    }
    if (withThumb) {
      std::vector<Entry> one = ifd1;
      // Any stored 0x0103 is removed so that only the fixed value 6 below remains.
      one.erase(std::remove_if(one.begin(), one.end(), [](const Entry& e) { return e.tag == 0x0103; }), one.end());
      Entry comp{0x0103, 3, 1, {6, 0}};
      one.push_back(comp);
      one.push_back(LongEntry(0x0201, 0));
      one.push_back(LongEntry(0x0202, static_cast<uint32_t>(thumb->value.size())));
      // Links IFD0 to IFD1, which is written at the current end.
      Set32(t, next0, static_cast<uint32_t>(t.size()));
      std::vector<std::pair<size_t, uint16_t>> f1;
      WriteIfd(t, one, &f1);
      for (auto [at, tag] : f1)
        if (tag == 0x0201) Set32(t, at, static_cast<uint32_t>(t.size()));
      t.insert(t.end(), thumb->value.begin(), thumb->value.end());
    }
    // The length field counts itself (2) and "Exif\0\0" (6) besides the TIFF bytes. If that
    // exceeds 16 bits, the loop retries without the thumbnail. A second failure falls through to
    // an empty result.
    if (t.size() + 8 > 0xFFFF) continue;
    const size_t len = t.size() + 8;
    // Big-endian length: 1000 TIFF bytes give 1008, stored as 03 F0.
    const uint8_t head[] = {0xFF, 0xE1, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len & 0xFF),
                            'E', 'x', 'i', 'f', 0, 0};
    std::vector<uint8_t> seg;
    seg.reserve(sizeof head + t.size());
    seg.insert(seg.end(), head, head + sizeof head);
    seg.insert(seg.end(), t.begin(), t.end());
    return seg;
  }
  return {};
}

}  // namespace plat::gp
