// A palette list: colour entries numbered from 1, fixed palettes, an optimal
// palette by colour-tree reduction reporting progress through events, a
// nearest-entry search, and palette files (records of raw entries, and the
// "JASC" text format).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/types.h"

class cPalette {
 public:
  struct Events {
    std::function<void(int32_t Max)> InitProgress;
    std::function<void(int32_t lPosition)> Progress;
    std::function<void(int32_t lTimeMs)> Complete;
  } events;

  // Largest entry count a palette record may give.
  static constexpr int32_t kMaxRecordCount = 4097;

  void Add(uint8_t Red, uint8_t Green, uint8_t Blue);
  // Bytes of entry Index (1..Count); 0 for an index outside the entries.
  uint8_t Blue(int32_t Index) const;
  uint8_t Green(int32_t Index) const;
  uint8_t Red(int32_t Index) const;
  void Clear();
  int32_t ClosestIndex(uint8_t Red, uint8_t Green, uint8_t Blue) const;
  int32_t Count() const { return Count_; }

  void Create16Colour();
  void CreateHalftone();
  void CreateMono();
  // 256 entries from the custom resource (Index, "CUSTOM"): its red, green,
  // blue triples read transposed (a missing resource raises error 326).
  void CreateMyPalette(int32_t& Index);
  // Pixels at 3 (Bits 24) or 4 (Bits 32) bytes each, pWidth x pHeight of
  // them walked contiguously from the start of cDibPtr (and never past its
  // end); nLevels is the tree depth, 1 to 8.
  void CreateOptimal(std::span<const uint8_t> cDibPtr, int32_t Bits, int32_t pWidth, int32_t pHeight,
                     int32_t PalSize, uint8_t nLevels);
  void CreateWebsafe();
  void EraseNodes();

  // The colour table of the DIB section selected in hdcSrc (Bits 1 to 8).
  void GetColorTable(plat::HDC& hdcSrc, int32_t Bits);
  void SetColorTable(plat::HDC& hdcSrc, int32_t Bits) const;

  // Palette records: count (1..4097) and entries at byte lPosition; Load
  // moves lPosition past the record.
  bool Load(const std::string& sFileName, int32_t& lPosition);
  bool Save(const std::string& sFileName, int32_t lPosition) const;
  // Text palette files; failures raise plat::RuntimeError with the source
  // "lumora.cPalette" (a failed read leaves the palette empty).
  bool LoadFromJASCFile(const std::string& sFileName);
  bool SaveToJASCFile(const std::string& sFileName) const;

  // The parts of text between separators (indexes from 0 here).
  static std::vector<std::string> pvSplitText(const std::string& text, const std::string& separator);

 private:
  struct OctreeNode {
    bool IsLeaf = false;
    bool InReducibleList = false;
    int32_t RedSum = 0, GreenSum = 0, BlueSum = 0, PixelCount = 0;
    int32_t Children[8] = {};
    int32_t Next = 0;
  };
  void pvAddColour(uint8_t r, uint8_t g, uint8_t b);
  bool pvReduceTree();
  int32_t pvNewNode();
  void pvFreeNode(int32_t n);
  void pvSetDarkColours(size_t start);
  void pvSetBrightColours(size_t start);
  void SetEntry(size_t index, uint8_t r, uint8_t g, uint8_t b);

  int32_t Count_ = 0;
  std::vector<plat::RGBQUAD> entries_;  // index 0 unused
  std::vector<OctreeNode> nodes_;        // index 0 unused
  int32_t nodeCount_ = 0, freeHead_ = 0, leafCount_ = 0;
  uint8_t depth_ = 0;
  int32_t reducible_[9] = {};  // 1..8
};
