// Property items: parsers, the text conversion and the tag-name table.
#include "codecs/GDIPPropertyItem.h"

#include <algorithm>
#include <cstring>

#include "platform/base/text.h"

namespace {

// One entry of the name table, searched by Name.
struct TagName {
  int32_t tag;
  const char* name;
};
// Name scans this table linearly and takes the first match, so lookups do not depend on the
// entries' order.
constexpr TagName kTagNames[] = {
    {0x0000, "GpsVer"},
    {0x0001, "GpsLatitudeRef"},
    {0x0002, "GpsLatitude"},
    {0x0003, "GpsLongitudeRef"},
    {0x0004, "GpsLongitude"},
    {0x0005, "GpsAltitudeRef"},
    {0x0006, "GpsAltitude"},
    {0x0007, "GpsGpsTime"},
    {0x0008, "GpsGpsSatellites"},
    {0x0009, "GpsGpsStatus"},
    {0x000A, "GpsGpsMeasureMode"},
    {0x000B, "GpsGpsDop"},
    {0x000C, "GpsSpeedRef"},
    {0x000D, "GpsSpeed"},
    {0x000E, "GpsTrackRef"},
    {0x000F, "GpsTrack"},
    {0x0010, "GpsImgDirRef"},
    {0x0011, "GpsImgDir"},
    {0x0012, "GpsMapDatum"},
    {0x0013, "GpsDestLatRef"},
    {0x0014, "GpsDestLat"},
    {0x0015, "GpsDestLongRef"},
    {0x0016, "GpsDestLong"},
    {0x0017, "GpsDestBearRef"},
    {0x0018, "GpsDestBear"},
    {0x0019, "GpsDestDistRef"},
    {0x001A, "GpsDestDist"},
    {0x00FE, "NewSubfileType"},
    {0x00FF, "TagSubFileType"},
    {0x0100, "ImageWidth"},
    {0x0101, "ImageHeight"},
    {0x0102, "BitsPerSample"},
    {0x0103, "Compression"},
    {0x0106, "PhotometricInterp"},
    {0x0107, "ThreshHolding"},
    {0x0108, "CellWidth"},
    {0x0109, "CellHeight"},
    {0x010A, "FillOrder"},
    {0x010D, "DocumentName"},
    {0x010E, "ImageDescription"},
    {0x010F, "EquipMake"},
    {0x0110, "EquipModel"},
    {0x0111, "StripOffsets"},
    {0x0112, "Orientation"},
    {0x0115, "SamplesPerPixel"},
    {0x0116, "RowsPerStrip"},
    {0x0117, "StripBytesCount"},
    {0x0118, "MinSampleValue"},
    {0x0119, "MaxSampleValue"},
    {0x011A, "XResolution"},
    {0x011B, "YResolution"},
    {0x011C, "PlanarConfig"},
    {0x011D, "PageName"},
    {0x011E, "XPosition"},
    {0x011F, "YPosition"},
    {0x0120, "FreeOffset"},
    {0x0121, "FreeByteCounts"},
    {0x0122, "GrayResponseUnit"},
    {0x0123, "GrayResponseCurve"},
    {0x0124, "T4Option"},
    {0x0125, "T6Option"},
    {0x0128, "ResolutionUnit"},
    {0x0129, "PageNumber"},
    {0x012D, "TransferFuncition"},
    {0x0131, "SoftwareUsed"},
    {0x0132, "DateTime"},
    {0x013B, "Artist"},
    {0x013C, "HostComputer"},
    {0x013D, "Predictor"},
    {0x013E, "WhitePoint"},
    {0x013F, "PrimaryChromaticities"},
    {0x0140, "ColorMap"},
    {0x0141, "HalftoneHints"},
    {0x0142, "TileWidth"},
    {0x0143, "TileLength"},
    {0x0144, "TileOffset"},
    {0x0145, "TileByteCounts"},
    {0x014C, "InkSet"},
    {0x014D, "InkNames"},
    {0x014E, "NumberOfInks"},
    {0x0150, "DotRange"},
    {0x0151, "TargetPrinter"},
    {0x0152, "ExtraSamples"},
    {0x0153, "SampleFormat"},
    {0x0154, "SMinSampleValue"},
    {0x0155, "SMaxSampleValue"},
    {0x0156, "TransferRange"},
    {0x0200, "JPEroc"},
    {0x0201, "JPEGInterFormat"},
    {0x0202, "JPEGInterLength"},
    {0x0203, "JPEGRestartInterval"},
    {0x0205, "JPEGLosslessPredictors"},
    {0x0206, "JPEointTransforms"},
    {0x0207, "JPEGQTables"},
    {0x0208, "JPEGDCTables"},
    {0x0209, "JPEGACTables"},
    {0x0211, "YCbCrCoefficients"},
    {0x0212, "YCbCrSubsampling"},
    {0x0213, "YCbCrPositioning"},
    {0x0214, "REFBlackWhite"},
    {0x0301, "Gamma"},
    {0x0302, "ICCProfileDescriptor"},
    {0x0303, "SRGBRenderingIntent"},
    {0x0320, "ImageTitle"},
    {0x5001, "ResolutionXUnit"},
    {0x5002, "ResolutionYUnit"},
    {0x5003, "ResolutionXLengthUnit"},
    {0x5004, "ResolutionYLengthUnit"},
    {0x5005, "PrintFlags"},
    {0x5006, "PrintFlagsVersion"},
    {0x5007, "PrintFlagsCrop"},
    {0x5008, "PrintFlagsBleedWidth"},
    {0x5009, "PrintFlagsBleedWidthScale"},
    {0x500A, "HalftoneLPI"},
    {0x500B, "HalftoneLPIUnit"},
    {0x500C, "HalftoneDegree"},
    {0x500D, "HalftoneShape"},
    {0x500E, "HalftoneMisc"},
    {0x500F, "HalftoneScreen"},
    {0x5010, "JPEGQuality"},
    {0x5011, "GridSize"},
    {0x5012, "ThumbnailFormat"},
    {0x5013, "ThumbnailWidth"},
    {0x5014, "ThumbnailHeight"},
    {0x5015, "ThumbnailColorDepth"},
    {0x5016, "ThumbnailPlanes"},
    {0x5017, "ThumbnailRawBytes"},
    {0x5018, "ThumbnailSize"},
    {0x5019, "ThumbnailCompressedSize"},
    {0x501A, "ColorTransferFunction"},
    {0x501B, "ThumbnailData"},
    {0x5020, "ThumbnailImageWidth"},
    {0x5021, "ThumbnailImageHeight"},
    {0x5022, "ThumbnailBitsPerSample"},
    {0x5023, "ThumbnailCompression"},
    {0x5024, "ThumbnailPhotometricInterp"},
    {0x5025, "ThumbnailImageDescription"},
    {0x5026, "ThumbnailEquipMake"},
    {0x5027, "ThumbnailEquipModel"},
    {0x5028, "ThumbnailStripOffsets"},
    {0x5029, "ThumbnailOrientation"},
    {0x502A, "ThumbnailSamplesPerPixel"},
    {0x502B, "ThumbnailRowsPerStrip"},
    {0x502C, "ThumbnailStripBytesCount"},
    {0x502D, "ThumbnailResolutionX"},
    {0x502E, "ThumbnailResolutionY"},
    {0x502F, "ThumbnailPlanarConfig"},
    {0x5030, "ThumbnailResolutionUnit"},
    {0x5031, "ThumbnailTransferFunction"},
    {0x5032, "ThumbnailSoftwareUsed"},
    {0x5033, "ThumbnailDateTime"},
    {0x5034, "ThumbnailArtist"},
    {0x5035, "ThumbnailWhitePoint"},
    {0x5036, "ThumbnailPrimaryChromaticities"},
    {0x5037, "ThumbnailYCbCrCoefficients"},
    {0x5038, "ThumbnailYCbCrSubsampling"},
    {0x5039, "ThumbnailYCbCrPositioning"},
    {0x503A, "ThumbnailRefBlackWhite"},
    {0x503B, "ThumbnailCopyRight"},
    {0x5090, "LuminanceTable"},
    {0x5091, "ChrominanceTable"},
    {0x5100, "FrameDelay"},
    {0x5101, "LoopCount"},
    {0x5110, "PixelUnit"},
    {0x5111, "PixelPerUnitX"},
    {0x5112, "PixelPerUnitY"},
    {0x5113, "PaletteHistogram"},
    {0x8298, "Copyright"},
    {0x829A, "ExifExposureTime"},
    {0x829D, "ExifFNumber"},
    {0x8769, "ExifIFD"},
    {0x8773, "ICCProfile"},
    {0x8822, "ExifExposureProg"},
    {0x8824, "ExifSpectralSense"},
    {0x8825, "IFD"},
    {0x8827, "ExifISOSpeed"},
    {0x8828, "ExifOECF"},
    {0x9000, "ExifVer"},
    {0x9003, "ExifDTOrig"},
    {0x9004, "ExifDTDigitized"},
    {0x9101, "ExifCompConfig"},
    {0x9102, "ExifCompBPP"},
    {0x9201, "ExifShutterSpeed"},
    {0x9202, "ExifAperture"},
    {0x9203, "ExifBrightness"},
    {0x9204, "ExifExposureBias"},
    {0x9205, "ExifMaxAperture"},
    {0x9206, "ExifSubjectDist"},
    {0x9207, "ExifMeteringMode"},
    {0x9208, "ExifLightSource"},
    {0x9209, "ExifFlash"},
    {0x920A, "ExifFocalLength"},
    {0x927C, "ExifMakerNote"},
    {0x9286, "ExifUserComment"},
    {0x9290, "ExifDTSubsec"},
    {0x9291, "ExifDTOrigSS"},
    {0x9292, "ExifDTDigSS"},
    {0xA000, "ExifFPXVer"},
    {0xA001, "ExifColorSpace"},
    {0xA002, "ExifPixXDim"},
    {0xA003, "ExifPixYDim"},
    {0xA004, "ExifRelatedWav"},
    {0xA005, "ExifInterop"},
    {0xA20B, "ExifFlashEnergy"},
    {0xA20C, "ExifSpatialFR"},
    {0xA20E, "ExifFocalXRes"},
    {0xA20F, "ExifFocalYRes"},
    {0xA210, "ExifFocalResUnit"},
    {0xA214, "ExifSubjectLoc"},
    {0xA215, "ExifExposureIndex"},
    {0xA217, "ExifSensingMethod"},
    {0xA300, "ExifFileSource"},
    {0xA301, "ExifSceneType"},
    {0xA302, "ExifCfaPattern"}};
// Adding or removing an entry requires changing this count, or the build fails.
static_assert(sizeof(kTagNames) / sizeof(kTagNames[0]) == 214);

}  // namespace

// Compares id_ with each entry in turn. A tag not in the table is printed in decimal, e.g. id
// 0x9999 gives "unknown (39321)".
std::string GDIPPropertyItem::Name() const {
  for (const TagName& t : kTagNames)
    if (t.tag == id_) return t.name;
  return "unknown (" + std::to_string(id_) + ")";
}

// Byte size of one element of the item's type. Text (type 2) counts one byte per character. An
// unknown type gives 0, which makes both ValueCount and DataBufferSize 0.
int32_t GDIPPropertyItem::ElementDataSize() const {
  switch (ItemType_) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
  }
}

// A text item always counts as one value. Otherwise Length_ is divided by the element size and
// rounded to nearest, with halves going to the even quotient.
int32_t GDIPPropertyItem::ValueCount() const {
  if (ItemType_ == 2) return 1;
  const int32_t e = ElementDataSize();
  if (e == 0) return 0;
  if (e == 1) return Length_;
  // Halves to even.
  const int32_t q = Length_ / e, r = Length_ % e;
  // For element size 8: Length_ 12 gives q 1, r 4, so 2; Length_ 20 gives q 2, r 4, so 2; Length_
  // 4 gives q 0, r 4, so 0.
  if (2 * r > e || (2 * r == e && (q & 1))) return q + 1;
  return q;
}

// Removes every NUL, including those inside the text, not only a trailing terminator.
std::string GDIPPropertyItem::StripNulls(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
  return s;
}

std::string GDIPPropertyItem::ParseString() const {
  if (value_.empty()) return {};
  const std::string raw(value_.begin(), value_.end());
  // NULs are removed before the GBK conversion, so embedded terminators never reach it, and again
  // afterwards for any the conversion produced.
  return StripNulls(plat::FromGBK(StripNulls(raw)));
}

bool GDIPPropertyItem::SetPropertyStringValue(const std::string& inVal, int32_t& tag) {
  // The tag is passed by reference: a 0 is replaced by the item's id, and the caller sees that
  // value.
  if (tag == 0) tag = id_;
  if (tag == 0) return false;
  // An unsized item may take text; a sized one only if it is already text. After a successful call
  // the item is text, so later calls are accepted.
  if (sized_ && ItemType_ != 2) return false;
  const std::string gbk = plat::ToGBK(inVal);
  // The byte length is the GBK length, not the UTF-8 length of inVal.
  InitFromBytes(tag, static_cast<int32_t>(gbk.size()), 2, std::vector<uint8_t>(gbk.begin(), gbk.end()));
  return true;
}

std::optional<std::pair<int32_t, int32_t>> GDIPPropertyItem::ParseRational(int32_t lItem) const {
  // The range check uses ValueCount, which comes from Length_, not from the stored bytes.
  // Positions beyond value_ read as 0 through ByteAt.
  if (lItem < 1 || lItem > ValueCount()) return std::nullopt;
  // Each rational takes 8 bytes, so value 2 has its numerator at bytes 8..11 and its denominator
  // at bytes 12..15.
  const int64_t at = 8 * static_cast<int64_t>(lItem - 1);
  // Reads four bytes as a little-endian signed 32-bit value.
  auto get = [&](int64_t o) {
    return static_cast<int32_t>(static_cast<uint32_t>(ByteAt(o)) | (static_cast<uint32_t>(ByteAt(o + 1)) << 8) |
                                (static_cast<uint32_t>(ByteAt(o + 2)) << 16) | (static_cast<uint32_t>(ByteAt(o + 3)) << 24));
  };
  return std::make_pair(get(at), get(at + 4));
}

int16_t GDIPPropertyItem::ParseShort(int32_t lItem) const {
  // An out-of-range index returns 0, the same as a stored zero, so callers must check ValueCount
  // to tell them apart.
  if (lItem < 1 || lItem > ValueCount()) return 0;
  const int64_t at = 2 * static_cast<int64_t>(lItem - 1);
  return static_cast<int16_t>(ByteAt(at) | (ByteAt(at + 1) << 8));
}

// Value lItem sits at byte 4*(lItem-1), read little-endian as a signed 32-bit value; 0 when out of
// range.
int32_t GDIPPropertyItem::ParseLong(int32_t lItem) const {
  if (lItem < 1 || lItem > ValueCount()) return 0;
  const int64_t at = 4 * static_cast<int64_t>(lItem - 1);
  return static_cast<int32_t>(static_cast<uint32_t>(ByteAt(at)) | (static_cast<uint32_t>(ByteAt(at + 1)) << 8) |
                              (static_cast<uint32_t>(ByteAt(at + 2)) << 16) | (static_cast<uint32_t>(ByteAt(at + 3)) << 24));
}

void GDIPPropertyItem::GetData(std::vector<uint8_t>& data) const {
  if (Length_ <= 0) return;
  // The array is never resized: only min(data size, value size) bytes are copied, and the caller
  // sizes data beforehand, e.g. from DataBufferSize.
  const size_t n = std::min(data.size(), value_.size());
  if (n) std::memcpy(data.data(), value_.data(), n);
}

void GDIPPropertyItem::InitFromBuffer(int32_t tag, int32_t length, int32_t type, const uint8_t* value,
                                      int64_t valueBytes) {
  // The tag, type and length are always replaced, even when the value is not.
  id_ = tag;
  ItemType_ = type;
  Length_ = length;
  // The copy takes valueBytes bytes whatever length says. When any condition fails, the previous
  // value_ and sized_ stay as they were.
  if (value && length > 0 && valueBytes > 0) {
    value_.assign(value, value + valueBytes);
    sized_ = true;
  }
}

void GDIPPropertyItem::InitFromBytes(int32_t tag, int32_t length, int32_t type, const std::vector<uint8_t>& bytes) {
  id_ = tag;
  Length_ = length;
  ItemType_ = type;
  // The whole vector is copied regardless of length. A length of 0 or less keeps the previous
  // bytes and sized_.
  if (length > 0) {
    value_ = bytes;
    sized_ = true;
  }
}
