// Named values of the image's integer modes. The members and fields keep
// their integer types; these names are for the code that passes or tests them.
#pragma once

#include <cstdint>

// cDIB.DIBColorMode.
namespace ColorModes {
inline constexpr int32_t None = 0;        // no image
inline constexpr int32_t BlackWhite = 1;  // 1 bit
inline constexpr int32_t Grey = 2;        // 8 bits, grey palette
inline constexpr int32_t Indexed = 3;     // 4 or 8 bits
inline constexpr int32_t RGB = 4;         // 16 or 24 bits
inline constexpr int32_t ARGB = 5;        // 32 bits
}  // namespace ColorModes

// cDIB.picType: the picture type code, shared with the readers, writers and
// file dialogs.
namespace PicTypes {
inline constexpr int32_t None = 0;  // not recognised
inline constexpr int32_t BMP = 1;
inline constexpr int32_t JPEG = 2;
inline constexpr int32_t GIF = 3;
inline constexpr int32_t PNG = 4;
inline constexpr int32_t TGA = 5;
inline constexpr int32_t TIFF = 6;
inline constexpr int32_t PCX = 7;
inline constexpr int32_t ICO = 8;
}  // namespace PicTypes

// cDIB.BMP16Mode: the layout of 16-bit pixels.
namespace BMP16Modes {
inline constexpr int32_t X555 = 0;  // five bits per channel
inline constexpr int32_t R565 = 1;  // five-six-five
inline constexpr int32_t X444 = 2;  // four bits per channel
}  // namespace BMP16Modes

// cDIB.Set32Alpha's AlphaMode.
namespace AlphaModes {
inline constexpr int32_t Set = 0;               // the low byte of Alpha
inline constexpr int32_t Invert = 1;            // 255 - A
inline constexpr int32_t FromGrey = 2;          // 255 - brightness
inline constexpr int32_t FromMax = 3;           // 255 - max(R, G, B)
inline constexpr int32_t FromMin = 4;           // 255 - min(R, G, B)
inline constexpr int32_t ClearTransparent = 5;  // colour bytes of alpha-0 pixels to 0
inline constexpr int32_t Add = 6;               // A + Alpha, clamped
inline constexpr int32_t ColourKey = 99;        // 0 where the colour is the key, else 255
}  // namespace AlphaModes

// cDIB.LineRGB's OutChanel: the channel that ramps.
namespace LineChannels {
inline constexpr int32_t Red = 0;
inline constexpr int32_t Green = 1;
inline constexpr int32_t Blue = 2;
}  // namespace LineChannels
