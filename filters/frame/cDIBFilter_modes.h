// Named values of the engine's integer modes. The members keep the integer
// parameters their callers pass; these names are for the code that passes or
// tests them.
#pragma once

#include <cstdint>

// DIBScale's ScaleMode (the image-size dialog's combo index).
namespace ScaleModes {
inline constexpr int32_t Nearest = 0;   // corner-aligned integer mapping
inline constexpr int32_t Stretch = 1;   // the image's own stretch
inline constexpr int32_t Bilinear = 2;
inline constexpr int32_t Cubic = 3;     // cubic convolution
}  // namespace ScaleModes

// ResizeMap's outMode: where the old picture lies on the new canvas (the
// anchor pad's numbering).
namespace Anchors {
inline constexpr int32_t Centre = 0;
inline constexpr int32_t TopLeft = 1;
inline constexpr int32_t Top = 2;
inline constexpr int32_t TopRight = 3;
inline constexpr int32_t Right = 4;
inline constexpr int32_t BottomRight = 5;
inline constexpr int32_t Bottom = 6;
inline constexpr int32_t BottomLeft = 7;
inline constexpr int32_t Left = 8;
inline constexpr int32_t Offset = 255;  // at the given OutLeft, OutTop (negative taken as 0)
}  // namespace Anchors

// OffsetXY's bRepeat: what fills the uncovered area.
namespace OffsetFills {
inline constexpr uint8_t Colour = 0;      // bColor (transparent at 32 bits)
inline constexpr uint8_t RepeatEdge = 1;  // the nearest edge pixel
inline constexpr uint8_t Wrap = 2;        // the part pushed out on the other side
}  // namespace OffsetFills

// 切变's FillMode.
namespace ShearFills {
inline constexpr uint8_t Wrap = 0;
inline constexpr uint8_t RepeatEdge = 1;
}  // namespace ShearFills

// FlipXY's pStyle: left-right when even, top-bottom when a multiple of 3.
namespace FlipStyles {
inline constexpr int32_t None = 1;
inline constexpr int32_t LeftRight = 2;
inline constexpr int32_t TopBottom = 3;
inline constexpr int32_t Both = 6;
}  // namespace FlipStyles
