// The palette of an image: up to 256 colour-table entries (blue, green, red,
// reserved) and a logical palette made from them. The logical palette holds
// every entry with red and blue exchanged, so nearest-colour matches against
// hPal ask for the colour with red and blue exchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/types.h"

class cDIB;

class cDIBPal {
 public:
  cDIBPal() = default;
  cDIBPal(const cDIBPal&) = delete;
  cDIBPal& operator=(const cDIBPal&) = delete;
  ~cDIBPal();

  // Copies the entries into pal (Clear on pal when this palette is empty);
  // pal's logical palette is not rebuilt.
  void ClonePal(cDIBPal& pal) const;
  // Exchanges everything (entries, logical palette, colour tree) with pal.
  void SwapPal(cDIBPal& pal) noexcept;
  // Loads the entries into the colour table of the section selected in hdc.
  void SetToHDC(plat::HDC& hdc) const;
  void Clear();
  // The logical-palette entry nearest to (R, G, B): its index and colour.
  void ClosestColor(uint8_t R, uint8_t G, uint8_t B, uint8_t& cR, uint8_t& cG, uint8_t& cB,
                    uint8_t& PalEntry) const;
  int32_t Count() const { return Count_; }
  void CreateBlackAndWhite();
  void CreateEGA();
  void CreateGreys_016();
  void CreateGreys_256();
  void CreateHalftone();
  // Optimal palette of PalSize entries for a 24 or 32-bit image by colour-tree
  // reduction; other images leave the palette as it was.
  void CreateOptimal(cDIB& image, int32_t PalSize, uint8_t nLevels, float RWeight, float GWeight,
                     float BWeight);
  void CreateWebsafe();
  plat::HPALETTE hPal() const { return hPal_; }
  // nEntries zeroed entries (none for 0 or less); the logical palette is left
  // as it was. Returns entry 0 (nullptr when there is none).
  plat::RGBQUAD* InitializePalette(int16_t nEntries);
  bool IsGreyScale() const;
  // Entry 0; nullptr for a palette without entries.
  plat::RGBQUAD* PalettePtr();
  const plat::RGBQUAD* PalettePtr() const;
  void pvBuildLogicalPalette();

  // Entry bytes; an entry the palette does not hold reads 0 and ignores writes.
  uint8_t rgbB(uint8_t PalEntry) const;
  void rgbB(uint8_t PalEntry, uint8_t v);
  uint8_t rgbG(uint8_t PalEntry) const;
  void rgbG(uint8_t PalEntry, uint8_t v);
  uint8_t rgbR(uint8_t PalEntry) const;
  void rgbR(uint8_t PalEntry, uint8_t v);
  uint8_t rgbA(uint8_t PalEntry) const;
  void rgbA(uint8_t PalEntry, uint8_t v);

  // Entry from a colour value 0x00BBGGRR (reserved byte 0).
  void SetRGB(uint8_t PalEntry, int32_t inColor);
  // The entry as 0x00BBGGRR; -1 when PalEntry > Count - 1.
  int32_t GetRGB(uint8_t PalEntry) const;

 private:
  struct OctreeNode {
    bool IsLeaf = false;
    bool InReducibleList = false;
    int64_t RedSum = 0;  // 64-bit: a big one-colour image overflows 32 bits
    int64_t GreenSum = 0;
    int64_t BlueSum = 0;
    int32_t PixelCount = 0;
    int32_t Children[8] = {};
    int32_t Next = 0;
  };

  void pvSetDarkColours(int start);
  void pvSetBrightColours(int start);
  void pvSet(int i, int r, int g, int b);
  // Adds one pixel's colour to the tree from the root down.
  void pvAddColour(uint8_t r, uint8_t g, uint8_t b);
  // Child bits per level for every channel value under the current weights.
  void pvPaths();
  bool pvReduceTree();
  void pvFreeNode(int32_t n);
  int32_t pvNewNode();
  plat::RGBQUAD* Entry(uint8_t i);
  const plat::RGBQUAD* Entry(uint8_t i) const;

  int32_t Count_ = 0;
  plat::HPALETTE hPal_;
  std::vector<plat::RGBQUAD> entries_;

  // Colour tree (CreateOptimal); nodes_[0] is unused, node 1 is the root.
  std::vector<OctreeNode> nodes_;
  int32_t nodeCount_ = 0;
  uint8_t nLevels_ = 0;
  int32_t freeHead_ = 0;
  int32_t leafCount_ = 0;
  int32_t reducible_[9] = {};
  float weightR_ = 1, weightG_ = 1, weightB_ = 1;
  uint8_t pathR_[256] = {}, pathG_[256] = {}, pathB_[256] = {};
};
