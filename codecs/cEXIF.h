// The platform image object: one image decoded by the platform codecs, its
// frames, palette, pixel format and file type, drawing it, its EXIF and XP
// tags as texts, and the lossless rewrite of the JPEG file it came from.
// Failures never raise: members give False, 0 or an empty text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codecs/GDIPPropertyItem.h"
#include "image/cDIBPal.h"
#include "platform/base/guid.h"
#include "platform/base/types.h"
#include "platform/gdiplus/gdiplus.h"

class cEXIF {
 public:
  cEXIF();
  cEXIF(const cEXIF&) = delete;
  cEXIF& operator=(const cEXIF&) = delete;
  ~cEXIF();

  // ---- the image ----
  int32_t GIF_Frames();
  void LoadGIF(int32_t GIF_Frame);
  // cPal (may be null) receives the palette of an image below 16 bits.
  // With `target`, a JPEG, PNG or GIF decodes straight into the memory it
  // gives (GdipLoadImageFromFileInto), which must outlive the image; a GIF
  // decodes its frame GIF_Frame first (frame 0 when there is no such frame
  // or it does not decode); `progress` follows a JPEG's decode (both get
  // `context`).
  bool Load(const std::string& sFileName, cDIBPal* cPal, plat::DecodeTarget target = nullptr,
            void* context = nullptr, int32_t GIF_Frame = 0, plat::DecodeProgress progress = nullptr);
  int32_t GetPixelFormat();
  // An encoded image file in a global block (the block is read within the call).
  bool LoadFromStream(plat::HGLOBAL ArrPtr, cDIBPal* cPal);
  bool LoadPalette(cDIBPal* cPal);
  bool SetPalette(cDIBPal& cPal);
  // w or h below 1: the image's own size.
  void PaintDC(plat::HDC hdc, int32_t x, int32_t y, int32_t w, int32_t h);
  int32_t PropertyCount();
  int32_t Height();
  int32_t Width();
  int32_t PaletteSize();
  plat::GpImage hImage() const { return hImage_; }
  void hImage(plat::GpImage v) { hImage_ = v; }
  int32_t ColorBit();
  std::string PixelFormat();
  int32_t PixelFormatLong();
  // Picture type code of the raw format: 1 BMP, 2 JPEG, 3 GIF, 4 PNG, 6 TIFF, 8 icon, else 0.
  int32_t FileType();
  void DisposeImage();
  void Invert();
  const std::string& SourcePath() const { return source_; }

  // ---- EXIF and XP tags as texts ----
  std::string EXIF_ImageDescription();
  void EXIF_ImageDescription(std::string& inVal);
  std::string EXIF_Make();
  std::string EXIF_Model();
  std::string EXIF_Orientation();
  std::string EXIF_XResolution();
  std::string EXIF_YResolution();
  std::string EXIF_ResolutionUnit();
  std::string EXIF_Software();
  void EXIF_Software(std::string& inVal);
  // A date serial (days since 1899-12-30); 0 without the tag.
  double EXIF_DateTime();
  void EXIF_DateTime(double inVal);
  std::string EXIF_Artist();
  void EXIF_Artist(std::string& inVal);
  std::string EXIF_YCbCrPositioning();
  std::string EXIF_Title();
  void EXIF_Title(std::string& inVal);
  std::string EXIF_Copyright();
  void EXIF_Copyright(std::string& inVal);
  std::string EXIF_ExposureTime(bool outType);
  std::string EXIF_FNumber(bool outType);
  std::string EXIF_ShutterSpeed();
  void EXIF_ShutterSpeed(std::string& inVal);
  std::string EXIF_ExposureProgram();
  std::string EXIF_ISOSpeedRatings();
  std::string EXIF_Version();
  std::string EXIF_DateTimeOriginal();
  std::string EXIF_DateTimeDigitized();
  std::string EXIF_ComponentsConfiguration();
  std::string EXIF_CompressedBitsPerPixel();
  std::string EXIF_ExposureBiasValue();
  std::optional<double> EXIF_MaxApertureValue();
  std::string EXIF_MeteringMode();
  std::string EXIF_LightSource();
  std::string EXIF_Flash();
  // Empty without the tag.
  std::string EXIF_FocalLength();
  std::string EXIF_ColorSpace();
  std::string EXIF_ExifImageWidth();
  std::string EXIF_ExifImageHeight();
  std::string EXIF_CustomRendered();
  std::string EXIF_ExposureMode();
  std::string EXIF_WhiteBalance();
  std::string EXIF_SceneCaptureType();
  std::string EXIF_Contrast();
  std::string EXIF_Saturation();
  std::string EXIF_Sharpness();
  std::string EXIF_ThumbBegin();
  std::string EXIF_ThumbLength();
  std::string EXIF_01();
  int32_t EXIF_Start();
  std::string EXIFcomment();
  void EXIFcomment(std::string& inVal);
  std::string ExifExposureProg();
  void ExifExposureProg(std::string& inVal);
  std::string EXIFxpTitle();
  void EXIFxpTitle(std::string& inVal);
  std::string EXIFxpComment();
  void EXIFxpComment(std::string& inVal);
  std::string EXIFxpAuthor();
  void EXIFxpAuthor(std::string& inVal);
  std::string EXIFxpKeywords();
  void EXIFxpKeywords(std::string& inVal);
  std::string EXIFxpSubject();
  void EXIFxpSubject(std::string& inVal);
  std::string EXIFdistance();
  std::string EXIFid();
  void EXIFid(std::string& inVal);

  // EXIF date text "yyyy:mm:dd hh:mm:ss" to a serial (0 when a field is not
  // numeric) and back.
  static double ExifTextToDate(const std::string& s);
  static std::string DateToExifText(double d);

  // ---- lossless rewrite of the source JPEG ----
  bool Save();
  bool SaveAs(int32_t& Degree);

  // The item of a tag (id 0 when missing).
  GDIPPropertyItem GetPropertyItem(int32_t tag);
  void SetPropertyItem(const GDIPPropertyItem& item);

 private:
  bool GdiplusStarted() const { return token_ != 0; }
  std::string ListText(int32_t tag);
  std::string TextTag(int32_t tag);
  void SetText(int32_t tag, std::string& inVal, size_t limit, bool stamp);
  std::string MakeTempFile();
  int32_t SaveJpegWithParams(const std::string& path, int32_t transform);

  plat::ULONG_PTR token_ = 0;
  plat::GpImage hImage_;
  int32_t depthOverride_ = 0;
  std::string source_;
  bool fromStream_ = false;  // the image did not come from source_
  plat::GUID frameDim_{};
};
