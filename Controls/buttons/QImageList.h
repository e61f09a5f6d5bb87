// A keyed list of 32-bit images with straight alpha, kept with the host's
// stored form data (pixels scrambled) and handed out by key or position.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "image/cDIB.h"
#include "platform/runtime/usercontrol.h"

class QImageList : public plat::rt::UserControl {
 public:
  struct Events {
    std::function<void(bool& bSucess)> AddFinish;
    std::function<void(bool& bSucess)> RemoveFinish;
  } Events;

  QImageList();

  plat::HWND hwnd() const { return hWnd(); }
  int32_t ImageCount() const { return ImageCount_; }
  // Records the number only; every access stays within the images held.
  void ImageCount(int32_t v);
  int32_t ImageSizeMode() const { return ImageSizeMode_; }
  void ImageSizeMode(int32_t v);
  int32_t ImageSizeX() const { return ImageSizeX_; }
  void ImageSizeX(int32_t v);
  int32_t ImageSizeY() const { return ImageSizeY_; }
  void ImageSizeY(int32_t v);
  int32_t ImageAlphaMode() const { return ImageAlphaMode_; }
  void ImageAlphaMode(int32_t v);
  int32_t ImageAlphaColor() const { return ImageAlphaColor_; }
  void ImageAlphaColor(int32_t v);
  std::string ImageKey(int16_t Index) const;
  void ImageKey(int16_t Index, const std::string& v);

  // Keys: a text key, or a number taken as a position.
  int32_t ImageIndex(const plat::rt::Variant& Key) const;
  // True for a position of an image held or a key found.
  bool ImageExist(const plat::rt::Variant& Key) const;
  // The image found (nullptr when none): its pixel memory is lpBits().
  const cDIB* ImagePtr(const plat::rt::Variant& Key) const;
  // The image as a BMP file image (54 header bytes, then the pixel memory).
  std::vector<uint8_t> ImageByte(const plat::rt::Variant& Key) const;

  void MoveImg(int32_t Index, bool BACKorFORWARD);
  void SetImageSize(int32_t iSizeX, int32_t iSizeY);
  bool AddImage(const std::string& fName, const std::string& Key = "");
  // The same for an image file held in memory (BMP, PNG, JPEG ...).
  bool AddImageBytes(std::span<const uint8_t> file, const std::string& Key = "");
  bool RemoveImage(const plat::rt::Variant& Key);
  void Clear();
  void DrawImage(const plat::rt::Variant& Key, plat::HDC hdc, int32_t X = 0, int32_t Y = 0, int32_t dWidth = 0,
                 int32_t dHeight = 0);

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Paint() override;

 private:
  std::vector<std::unique_ptr<cDIB>> images_;
  std::vector<std::string> keys_;
  int32_t ImageCount_ = 0, ImageSizeMode_ = 0, ImageSizeX_ = 16, ImageSizeY_ = 16, ImageAlphaMode_ = 0,
          ImageAlphaColor_ = 0;

  int32_t Held() const { return static_cast<int32_t>(images_.size()); }
  const cDIB* Found(const plat::rt::Variant& Key) const;
  void Face();
  // Appends a loaded image under Key (sized and keyed as the list asks) and
  // raises AddFinish.
  bool Add(cDIB& tmp, bool loaded, const std::string& Key);
};
