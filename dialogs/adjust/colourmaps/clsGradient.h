// A multi-stop colour gradient: stops of a colour (0x00BBGGRR), a position
// (0..1) and a mid (0..1, where the blend from the previous stop reaches the
// average of the two colours), and the colour table built from them.
// Out-of-range arguments are ignored (setters) or answered with 0 (getters).
// The bulk setters take typed lists and copy one only when its length equals
// the stop count.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class clsGradient {
 public:
  clsGradient() { Clear(); }

  // The target takes this AutoSort, then this gradient's stops (an empty
  // gradient leaves the target's stops alone).
  void CopyTo(clsGradient& cGra) const;
  void Clear();
  // By index, or (ByIndex < 0) the first stop at exactly ByPosition.
  void RemoveGradientColor(int32_t ByIndex, float ByPosition);
  // Adds a stop, or with cReplace updates the colour and mid of the stop
  // already at exactly cPosition (never two stops made at one position).
  void AddGradientColor(int32_t cColor, float cPosition, float cMid, bool cReplace);
  // Ascending positions; stops at one position keep their order.
  void SortColors();
  int32_t GradientPositionIndex(float inPosition) const;

  int32_t GradientColorCount() const { return static_cast<int32_t>(color_.size()); }
  int32_t GradientColor(int32_t i) const;
  void GradientColor(int32_t i, int32_t v);
  float GradientColorPosition(int32_t i) const;
  void GradientColorPosition(int32_t i, float v);
  float GradientColorMid(int32_t i) const;
  void GradientColorMid(int32_t i, float v);

  std::span<const int32_t> GradientColorPtr() const { return color_; }
  void SetGradientColor(std::span<const int32_t> aColor);
  void SetOneColor(int32_t aColor, int32_t aIndex);
  int32_t GetOneColor(int32_t aIndex) const;
  std::span<const float> GradientColorPositionPtr() const { return position_; }
  void SetGradientPositionColor(std::span<const float> aColorPosition);
  std::span<const float> GradientColorMidPtr() const { return mid_; }
  void SetGradientMidColor(std::span<const float> aColorMid);
  // Count aCount (nothing when <= 0), then colours, mids and positions; a
  // list whose length is not aCount is not copied (its entries stay 0).
  void SetGradientData(std::span<const int32_t> aColor, std::span<const float> aColorPosition,
                       std::span<const float> aColorMid, int32_t aCount);

  bool AutoSort() const { return AutoSort_; }
  void AutoSort(bool v) { AutoSort_ = v; }

  // The table of GColorCount (at least 1) colours; gClr[k] is the entry of
  // index cLBound + k. False, gClr untouched, when there are no stops.
  bool GetGradientColor(std::vector<uint32_t>& gClr, int32_t GColorCount, int32_t cLBound);

 private:
  bool Valid(int32_t i) const { return i >= 0 && i < GradientColorCount(); }
  std::vector<int32_t> color_;
  std::vector<float> position_;
  std::vector<float> mid_;
  bool AutoSort_ = false;
};
