// The GDI+ subset: session, graphics over DCs and bitmaps, pens, brushes,
// paths, regions, fonts, string formats and bitmaps, as the flat interface
// names them. Handles are checked registry values; every call returns a
// Status (GdiplusNotInitialized while no startup token is live).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/guid.h"
#include "platform/base/types.h"
#include "platform/base/unique.h"

namespace plat {

enum Status : int32_t {
  Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4,
  InsufficientBuffer = 5, NotImplemented = 6, Win32Error = 7, WrongState = 8, Aborted = 9,
  FileNotFound = 10, ValueOverflow = 11, AccessDenied = 12, UnknownImageFormat = 13,
  FontFamilyNotFound = 14, FontStyleNotFound = 15, NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17, GdiplusNotInitialized = 18, PropertyNotFound = 19,
  PropertyNotSupported = 20,
};
using GpStatus = Status;
// "Ok", "GenericError" ... "PropertyNotSupported"; "" for other values.
const char* GdipStatusName(int32_t status);

namespace tag {
struct GpGraphics; struct GpImage; struct GpPen; struct GpBrush; struct GpPath; struct GpRegion;
struct GpFontFamily; struct GpFont; struct GpStringFormat;
}  // namespace tag
using GpGraphics = Handle<tag::GpGraphics>;
using GpImage = Handle<tag::GpImage>;
using GpBitmap = GpImage;
using GpPen = Handle<tag::GpPen>;
using GpBrush = Handle<tag::GpBrush>;
using GpSolidFill = GpBrush;
using GpHatch = GpBrush;
using GpLineGradient = GpBrush;
using GpPath = Handle<tag::GpPath>;
using GpRegion = Handle<tag::GpRegion>;
using GpFontFamily = Handle<tag::GpFontFamily>;
using GpFont = Handle<tag::GpFont>;
using GpStringFormat = Handle<tag::GpStringFormat>;
using GpFontCollection = uint32_t;  // private collections are not provided; pass 0

using REAL = float;
using INT = int32_t;
using PixelFormat = int32_t;
struct GpPointF { REAL X = 0, Y = 0; };
struct GpPoint { INT X = 0, Y = 0; };
struct GpRectF { REAL X = 0, Y = 0, Width = 0, Height = 0; };
struct GpRect { INT X = 0, Y = 0, Width = 0, Height = 0; };

// ---- session ----------------------------------------------------------------
struct GdiplusStartupInput {
  uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

// ---- constants -------------------------------------------------------------------
inline constexpr PixelFormat PixelFormat1bppIndexed = 0x30101, PixelFormat4bppIndexed = 0x30402,
                             PixelFormat8bppIndexed = 0x30803, PixelFormat24bppRGB = 0x21808,
                             PixelFormat32bppRGB = 0x22009, PixelFormat32bppARGB = 0x26200A,
                             PixelFormat32bppPARGB = 0xE200B;
enum Unit : int32_t { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4,
                      UnitDocument = 5, UnitMillimeter = 6 };
enum SmoothingMode : int32_t { SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1,
                               SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4 };
enum TextRenderingHint : int32_t { TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
                                   TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3,
                                   TextRenderingHintAntiAlias = 4, TextRenderingHintClearTypeGridFit = 5 };
enum InterpolationMode : int32_t { InterpolationModeDefault = 0, InterpolationModeLowQuality = 1,
                                   InterpolationModeHighQuality = 2, InterpolationModeBilinear = 3,
                                   InterpolationModeBicubic = 4, InterpolationModeNearestNeighbor = 5,
                                   InterpolationModeHighQualityBilinear = 6, InterpolationModeHighQualityBicubic = 7 };
enum PixelOffsetMode : int32_t { PixelOffsetModeDefault = 0, PixelOffsetModeHighSpeed = 1,
                                 PixelOffsetModeHighQuality = 2, PixelOffsetModeNone = 3, PixelOffsetModeHalf = 4 };
enum MatrixOrder : int32_t { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum FillMode : int32_t { FillModeAlternate = 0, FillModeWinding = 1 };
enum DashStyle : int32_t { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3,
                           DashStyleDashDotDot = 4 };
enum DashCap : int32_t { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum LineCap : int32_t { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3,
                         LineCapNoAnchor = 0x10, LineCapSquareAnchor = 0x11, LineCapRoundAnchor = 0x12,
                         LineCapDiamondAnchor = 0x13, LineCapArrowAnchor = 0x14 };
enum LineJoin : int32_t { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum PenAlignment : int32_t { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
enum WrapMode : int32_t { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2,
                          WrapModeTileFlipXY = 3, WrapModeClamp = 4 };
enum CombineMode : int32_t { CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2,
                             CombineModeXor = 3, CombineModeExclude = 4, CombineModeComplement = 5 };
enum FontStyle : int32_t { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2,
                           FontStyleBoldItalic = 3, FontStyleUnderline = 4, FontStyleStrikeout = 8 };
enum StringAlignment : int32_t { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming : int32_t { StringTrimmingNone = 0, StringTrimmingCharacter = 1, StringTrimmingWord = 2,
                                StringTrimmingEllipsisCharacter = 3, StringTrimmingEllipsisWord = 4,
                                StringTrimmingEllipsisPath = 5 };
inline constexpr int32_t StringFormatFlagsMeasureTrailingSpaces = 0x800, StringFormatFlagsNoWrap = 0x1000,
                         StringFormatFlagsLineLimit = 0x2000, StringFormatFlagsNoClip = 0x4000;
enum ImageLockMode : uint32_t { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
enum RotateFlipType : int32_t { RotateNoneFlipNone = 0, Rotate90FlipNone = 1, Rotate180FlipNone = 2,
                                Rotate270FlipNone = 3, RotateNoneFlipX = 4, Rotate90FlipX = 5,
                                Rotate180FlipX = 6, Rotate270FlipX = 7, RotateNoneFlipY = 6 };
// Path point types
inline constexpr uint8_t PathPointTypeStart = 0, PathPointTypeLine = 1, PathPointTypeBezier = 3,
                         PathPointTypePathTypeMask = 0x07, PathPointTypePathMarker = 0x20,
                         PathPointTypeCloseSubpath = 0x80;
// Hatch styles 0..52 (HatchStyle90Percent = 17).
inline constexpr int32_t HatchStyleHorizontal = 0, HatchStyleVertical = 1, HatchStyleForwardDiagonal = 2,
                         HatchStyleBackwardDiagonal = 3, HatchStyleCross = 4, HatchStyleDiagonalCross = 5,
                         HatchStyle90Percent = 17, HatchStyleMax = 52;

struct BitmapData {
  uint32_t Width = 0, Height = 0;
  int32_t Stride = 0;
  int32_t PixelFormat = 0;  // a PixelFormat value
  void* Scan0 = nullptr;
  uintptr_t Reserved = 0;
};
struct ColorPalette {
  uint32_t Flags = 0;  // PaletteFlagsHasAlpha 1, GrayScale 2, Halftone 4
  uint32_t Count = 0;
  ARGB Entries[256] = {};
};
struct BITMAPINFO;  // platform/gdi (gdi_core.h)

// ---- graphics -----------------------------------------------------------------
Status GdipCreateFromHDC(HDC dc, GpGraphics* graphics);
Status GdipDeleteGraphics(GpGraphics graphics);
Status GdipGetImageGraphicsContext(GpImage image, GpGraphics* graphics);
Status GdipSetSmoothingMode(GpGraphics g, int32_t mode);
Status GdipGetSmoothingMode(GpGraphics g, int32_t* mode);
Status GdipSetTextRenderingHint(GpGraphics g, int32_t hint);
Status GdipGetTextRenderingHint(GpGraphics g, int32_t* hint);
Status GdipSetInterpolationMode(GpGraphics g, int32_t mode);
Status GdipGetInterpolationMode(GpGraphics g, int32_t* mode);
Status GdipSetPixelOffsetMode(GpGraphics g, int32_t mode);
Status GdipGetPixelOffsetMode(GpGraphics g, int32_t* mode);
Status GdipSetPageUnit(GpGraphics g, int32_t unit);
Status GdipRotateWorldTransform(GpGraphics g, REAL angle, int32_t order);
Status GdipTranslateWorldTransform(GpGraphics g, REAL dx, REAL dy, int32_t order);
Status GdipScaleWorldTransform(GpGraphics g, REAL sx, REAL sy, int32_t order);
Status GdipResetWorldTransform(GpGraphics g);
Status GdipGraphicsClear(GpGraphics g, ARGB color);

Status GdipDrawLine(GpGraphics g, GpPen pen, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipDrawLineI(GpGraphics g, GpPen pen, INT x1, INT y1, INT x2, INT y2);
Status GdipDrawLines(GpGraphics g, GpPen pen, const GpPointF* points, INT count);
Status GdipDrawRectangle(GpGraphics g, GpPen pen, REAL x, REAL y, REAL w, REAL h);
Status GdipDrawRectangleI(GpGraphics g, GpPen pen, INT x, INT y, INT w, INT h);
Status GdipFillRectangle(GpGraphics g, GpBrush brush, REAL x, REAL y, REAL w, REAL h);
Status GdipFillRectangleI(GpGraphics g, GpBrush brush, INT x, INT y, INT w, INT h);
Status GdipDrawEllipse(GpGraphics g, GpPen pen, REAL x, REAL y, REAL w, REAL h);
Status GdipDrawEllipseI(GpGraphics g, GpPen pen, INT x, INT y, INT w, INT h);
Status GdipFillEllipse(GpGraphics g, GpBrush brush, REAL x, REAL y, REAL w, REAL h);
Status GdipFillEllipseI(GpGraphics g, GpBrush brush, INT x, INT y, INT w, INT h);
Status GdipDrawPath(GpGraphics g, GpPen pen, GpPath path);
Status GdipFillPath(GpGraphics g, GpBrush brush, GpPath path);
Status GdipFillRegion(GpGraphics g, GpBrush brush, GpRegion region);

Status GdipDrawImage(GpGraphics g, GpImage image, REAL x, REAL y);
Status GdipDrawImageI(GpGraphics g, GpImage image, INT x, INT y);
Status GdipDrawImageRect(GpGraphics g, GpImage image, REAL x, REAL y, REAL w, REAL h);
Status GdipDrawImageRectI(GpGraphics g, GpImage image, INT x, INT y, INT w, INT h);
Status GdipDrawImageRectRect(GpGraphics g, GpImage image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx, REAL sy,
                             REAL sw, REAL sh, int32_t srcUnit, const void* imageAttributes = nullptr,
                             const void* callback = nullptr, const void* callbackData = nullptr);
Status GdipDrawImageRectRectI(GpGraphics g, GpImage image, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy,
                              INT sw, INT sh, int32_t srcUnit, const void* imageAttributes = nullptr,
                              const void* callback = nullptr, const void* callbackData = nullptr);

// ---- pens and brushes -----------------------------------------------------------
Status GdipCreatePen1(ARGB color, REAL width, int32_t unit, GpPen* pen);
Status GdipCreatePen2(GpBrush brush, REAL width, int32_t unit, GpPen* pen);
Status GdipDeletePen(GpPen pen);
Status GdipSetPenDashStyle(GpPen pen, int32_t style);
Status GdipSetPenDashOffset(GpPen pen, REAL offset);
Status GdipSetPenDashCap197819(GpPen pen, int32_t cap);
Status GdipSetPenLineCap197819(GpPen pen, int32_t startCap, int32_t endCap, int32_t dashCap);
Status GdipSetPenStartCap(GpPen pen, int32_t cap);
Status GdipSetPenEndCap(GpPen pen, int32_t cap);
Status GdipSetPenLineJoin(GpPen pen, int32_t join);
Status GdipSetPenMode(GpPen pen, int32_t alignment);
Status GdipGetPenWidth(GpPen pen, REAL* width);

Status GdipCreateSolidFill(ARGB color, GpBrush* brush);
Status GdipCreateHatchBrush(int32_t style, ARGB fore, ARGB back, GpBrush* brush);
Status GdipCreateLineBrush(const GpPointF* p1, const GpPointF* p2, ARGB c1, ARGB c2, int32_t wrap, GpBrush* brush);
Status GdipCreateLineBrushI(const GpPoint* p1, const GpPoint* p2, ARGB c1, ARGB c2, int32_t wrap, GpBrush* brush);
Status GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB c1, ARGB c2, REAL angle, BOOL isAngleScalable,
                                             int32_t wrap, GpBrush* brush);
Status GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB c1, ARGB c2, REAL angle, BOOL isAngleScalable,
                                            int32_t wrap, GpBrush* brush);
Status GdipSetLineGammaCorrection(GpBrush brush, BOOL useGamma);
Status GdipDeleteBrush(GpBrush brush);

// ---- paths and regions --------------------------------------------------------------
Status GdipCreatePath(int32_t fillMode, GpPath* path);
Status GdipCreatePath2(const GpPointF* points, const uint8_t* types, INT count, int32_t fillMode, GpPath* path);
Status GdipDeletePath(GpPath path);
Status GdipAddPathLine(GpPath path, REAL x1, REAL y1, REAL x2, REAL y2);
Status GdipAddPathRectangle(GpPath path, REAL x, REAL y, REAL w, REAL h);
Status GdipAddPathEllipse(GpPath path, REAL x, REAL y, REAL w, REAL h);
Status GdipAddPathEllipseI(GpPath path, INT x, INT y, INT w, INT h);
Status GdipClosePathFigure(GpPath path);
Status GdipGetPointCount(GpPath path, INT* count);
Status GdipGetPathPoints(GpPath path, GpPointF* points, INT count);
Status GdipGetPathTypes(GpPath path, uint8_t* types, INT count);
Status GdipGetPathWorldBounds(GpPath path, GpRectF* bounds, const void* matrix, GpPen pen);

Status GdipCreateRegion(GpRegion* region);  // the infinite region
Status GdipCreateRegionPath(GpPath path, GpRegion* region);
Status GdipCreateRegionRect(const GpRectF* rect, GpRegion* region);
Status GdipCombineRegionRegion(GpRegion region, GpRegion other, int32_t mode);
Status GdipCombineRegionPath(GpRegion region, GpPath path, int32_t mode);
Status GdipDeleteRegion(GpRegion region);

// ---- fonts and text ------------------------------------------------------------------
Status GdipCreateFontFamilyFromName(const char* name, GpFontCollection collection, GpFontFamily* family);
Status GdipDeleteFontFamily(GpFontFamily family);
Status GdipGetFamilyName(GpFontFamily family, char* name, INT capacity, uint16_t language);
Status GdipCreateFont(GpFontFamily family, REAL emSize, int32_t style, int32_t unit, GpFont* font);
Status GdipDeleteFont(GpFont font);
Status GdipGetFontSize(GpFont font, REAL* size);
Status GdipCreateStringFormat(int32_t flags, uint16_t language, GpStringFormat* format);
Status GdipDeleteStringFormat(GpStringFormat format);
Status GdipSetStringFormatAlign(GpStringFormat format, int32_t align);
Status GdipSetStringFormatLineAlign(GpStringFormat format, int32_t align);
Status GdipSetStringFormatFlags(GpStringFormat format, int32_t flags);
Status GdipGetStringFormatFlags(GpStringFormat format, int32_t* flags);
Status GdipSetStringFormatTrimming(GpStringFormat format, int32_t trimming);
// Texts are UTF-8; length -1 = the whole text, otherwise a count of characters.
Status GdipMeasureString(GpGraphics g, const char* text, INT length, GpFont font, const GpRectF* layoutRect,
                         GpStringFormat format, GpRectF* bounds, INT* codepointsFitted, INT* linesFilled);
Status GdipDrawString(GpGraphics g, const char* text, INT length, GpFont font, const GpRectF* layoutRect,
                      GpStringFormat format, GpBrush brush);
Status GdipAddPathString(GpPath path, const char* text, INT length, GpFontFamily family, INT style, REAL emSize,
                         const GpRectF* layoutRect, GpStringFormat format);
Status GdipAddPathStringI(GpPath path, const char* text, INT length, GpFontFamily family, INT style, REAL emSize,
                          const GpRect* layoutRect, GpStringFormat format);

// ---- bitmaps ------------------------------------------------------------------------------
Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, uint8_t* scan0,
                                 GpBitmap* bitmap);
Status GdipCreateBitmapFromGdiDib(const BITMAPINFO* info, void* bits, GpBitmap* bitmap);
Status GdipDisposeImage(GpImage image);
Status GdipGetImageWidth(GpImage image, uint32_t* width);
Status GdipGetImageHeight(GpImage image, uint32_t* height);
Status GdipGetImagePixelFormat(GpImage image, PixelFormat* format);
Status GdipGetImageDimension(GpImage image, REAL* width, REAL* height);  // pixels (every image is 96 dpi)
Status GdipBitmapLockBits(GpBitmap bitmap, const GpRect* rect, uint32_t flags, PixelFormat format,
                          BitmapData* data);
Status GdipBitmapUnlockBits(GpBitmap bitmap, BitmapData* data);
Status GdipBitmapGetPixel(GpBitmap bitmap, INT x, INT y, ARGB* color);
Status GdipBitmapSetPixel(GpBitmap bitmap, INT x, INT y, ARGB color);
Status GdipImageRotateFlip(GpImage image, int32_t type);
Status GdipGetImagePaletteSize(GpImage image, INT* size);
Status GdipGetImagePalette(GpImage image, ColorPalette* palette, INT size);
Status GdipSetImagePalette(GpImage image, const ColorPalette* palette);


// ---- images from files and streams; frames, property items, encoders (gp_image_io.cpp) ----
// Decoding and encoding go through the codec back ends (JPEG, PNG, GIF, TIFF;
// content decides, not the name). Decoded images report 1/4/8bppIndexed,
// 24bppRGB or 32bppARGB and are drawn with the premultiplied rule of D3.
class IStream;  // platform/kernel/global.h

// Raw formats (our own values), frame dimensions and encoder parameter GUIDs.
extern const GUID ImageFormatUndefined, ImageFormatMemoryBMP, ImageFormatBMP, ImageFormatEMF, ImageFormatWMF,
    ImageFormatJPEG, ImageFormatPNG, ImageFormatGIF, ImageFormatTIFF, ImageFormatEXIF, ImageFormatIcon;
extern const GUID FrameDimensionTime, FrameDimensionPage;
extern const GUID EncoderQuality, EncoderCompression, EncoderColorDepth, EncoderTransformation;

enum EncoderValue : int32_t { EncoderValueCompressionLZW = 2, EncoderValueCompressionNone = 6,
                              EncoderValueTransformRotate90 = 13, EncoderValueTransformRotate180 = 14,
                              EncoderValueTransformRotate270 = 15, EncoderValueTransformFlipHorizontal = 16,
                              EncoderValueTransformFlipVertical = 17 };
inline constexpr uint32_t EncoderParameterValueTypeLong = 4;
inline constexpr uint16_t PropertyTagTypeByte = 1, PropertyTagTypeASCII = 2, PropertyTagTypeShort = 3,
                          PropertyTagTypeLong = 4, PropertyTagTypeRational = 5, PropertyTagTypeUndefined = 7,
                          PropertyTagTypeSLONG = 9, PropertyTagTypeSRational = 10;

// A property item: the value follows the record in the same buffer.
struct PropertyItem {
  uint32_t id = 0;
  uint32_t length = 0;
  uint16_t type = 0;
  void* value = nullptr;
};
struct EncoderParameter {
  GUID Guid;
  uint32_t NumberOfValues = 0;
  uint32_t Type = 0;
  void* Value = nullptr;
};
struct EncoderParameters {
  uint32_t Count = 0;
  EncoderParameter Parameter[4];
};
// Texts are NUL-terminated UTF-16 in the same buffer as the records.
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const char16_t* CodecName = nullptr;
  const char16_t* DllName = nullptr;
  const char16_t* FormatDescription = nullptr;
  const char16_t* FilenameExtension = nullptr;
  const char16_t* MimeType = nullptr;
  uint32_t Flags = 0, Version = 0, SigCount = 0, SigSize = 0;
};

// FileNotFound 10, UnknownImageFormat 13, OutOfMemory 3 on failure.
Status GdipLoadImageFromFile(const char* path, GpImage* image);
// Our own extension: a load whose decoder writes the rows straight into the
// caller's memory. Once the picture's size and format are known, `target` is
// called with Width, Height and PixelFormat set in `data` and the palette
// (Count 0 for other formats). It returns false to leave the image its own
// memory, or true with Scan0 (the top row) and Stride (negative for bottom-up
// rows, at least one row of the format) set: the image is then a bitmap over
// that memory, as from GdipCreateBitmapFromScan0, and the memory must outlive
// it. After a failed load the memory may hold part of the picture, and pages
// the decoder did not reach are untouched. JPEG, PNG and GIF decode so;
// other formats never call `target`. A GIF is composed in that memory: a
// target whose memory reads zero (as a new DIB section's) sets Reserved to
// DecodeTargetZeroed, and only what is not zero is then written; else every
// pixel is. `frame` is the GIF frame decoded first (the active frame; the
// first when there is no such frame or it does not decode, `target` then
// being called again). Otherwise as GdipLoadImageFromFile.
// `progress` (may be null, as may `target`) is called with `context` as the
// decode goes on: `done` of `total` steps, rising, the last call done ==
// total. A JPEG reports so, its steps following the time the load takes
// (the file read, each row of blocks of each scan of a progressive file, the
// rows put out, weighed by what each costs); it ends the decode with a
// failure when `progress` throws.
using DecodeTarget = bool (*)(void* context, BitmapData* data, const ColorPalette* palette);
using DecodeProgress = void (*)(void* context, uint32_t done, uint32_t total);
inline constexpr uintptr_t DecodeTargetZeroed = 1;
Status GdipLoadImageFromFileInto(const char* path, DecodeTarget target, void* context, GpImage* image,
                                 uint32_t frame = 0, DecodeProgress progress = nullptr);
// Reads the stream from its position to its end.
Status GdipLoadImageFromStream(IStream* stream, GpImage* image);
// Our own extension: `size` bytes of a picture file in memory, decoded as
// GdipLoadImageFromStream decodes a stream holding them; with `target`, into
// the caller's memory as GdipLoadImageFromFileInto decodes a file.
Status GdipLoadImageFromMemory(const void* data, size_t size, GpImage* image, DecodeTarget target = nullptr,
                               void* context = nullptr);
// Our own extension: the width and length of the first page of a TIFF file in
// memory as its decoder reads them (the first of repeated tags), and its
// tiles' (0 x 0 for a page in strips), read from the first directory before
// any strip or tile. Needs no session. UnknownImageFormat when the decoder
// would not open the file.
Status GdipGetTiffPageSize(const void* data, size_t size, uint32_t* width, uint32_t* height, uint32_t* tileWidth,
                           uint32_t* tileHeight);
Status GdipGetImageRawFormat(GpImage image, GUID* format);
Status GdipImageGetFrameDimensionsCount(GpImage image, uint32_t* count);
Status GdipImageGetFrameDimensionsList(GpImage image, GUID* dimensions, uint32_t count);
Status GdipImageGetFrameCount(GpImage image, const GUID* dimension, uint32_t* count);
Status GdipImageSelectActiveFrame(GpImage image, const GUID* dimension, uint32_t index);
Status GdipGetPropertyCount(GpImage image, uint32_t* count);
Status GdipGetPropertyIdList(GpImage image, uint32_t count, uint32_t* list);
Status GdipGetPropertyItemSize(GpImage image, uint32_t id, uint32_t* size);
Status GdipGetPropertyItem(GpImage image, uint32_t id, uint32_t size, PropertyItem* buffer);
Status GdipSetPropertyItem(GpImage image, const PropertyItem* item);
Status GdipRemovePropertyItem(GpImage image, uint32_t id);
Status GdipGetImageEncodersSize(uint32_t* count, uint32_t* size);
Status GdipGetImageEncoders(uint32_t count, uint32_t size, ImageCodecInfo* encoders);
// Encodes completely in memory first: a failed encode writes nothing.
Status GdipSaveImageToFile(GpImage image, const char* path, const CLSID* encoder, const EncoderParameters* params);
Status GdipSaveImageToStream(GpImage image, IStream* stream, const CLSID* encoder, const EncoderParameters* params);

// ---- owners (platform/base/unique.h) ------------------------------------------------------
template <> struct Closer<GpGraphics> { static void Close(GpGraphics h) { GdipDeleteGraphics(h); } };
template <> struct Closer<GpImage> { static void Close(GpImage h) { GdipDisposeImage(h); } };
template <> struct Closer<GpPen> { static void Close(GpPen h) { GdipDeletePen(h); } };
template <> struct Closer<GpBrush> { static void Close(GpBrush h) { GdipDeleteBrush(h); } };
template <> struct Closer<GpPath> { static void Close(GpPath h) { GdipDeletePath(h); } };
template <> struct Closer<GpRegion> { static void Close(GpRegion h) { GdipDeleteRegion(h); } };
template <> struct Closer<GpFontFamily> { static void Close(GpFontFamily h) { GdipDeleteFontFamily(h); } };
template <> struct Closer<GpFont> { static void Close(GpFont h) { GdipDeleteFont(h); } };
template <> struct Closer<GpStringFormat> { static void Close(GpStringFormat h) { GdipDeleteStringFormat(h); } };

}  // namespace plat
