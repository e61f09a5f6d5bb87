// The image properties dialog: a thumbnail of the canvas image and three
// pages, the document's file (name, folder, size, times, attributes), the
// image (size, depth, palette, colours, type, uncompressed size) and its
// EXIF texts. Everything is filled once at load; OK closes it.
#pragma once

#include <cstdint>
#include <string>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/buttons/QTab.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QTreeList.h"
#include "canvas/qCanvasNavigate.h"
#include "image/cDIB.h"
#include "platform/kernel/files.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmProp : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Shape shpPic;
  qCanvasNavigate QMacPic1;
  QTab QTab1;
  plat::rt::PictureBox picInfoFile, picInfoPic, picInfoEXIF;
  // File page.
  plat::rt::Label Label1, Label2, Label3, Label4, Label5, Label6;
  plat::rt::TextBox lblFileName, lblFilePath, lblFileCreateTime, lblFileModifyTime;
  plat::rt::Label lblFileSize;
  plat::rt::ControlArray<plat::rt::CheckBox> chkFileProp;
  // Image page.
  plat::rt::Label Label7, Label8, Label9, Label10, Label11, Label12, Label13;
  plat::rt::Label lblPicW, lblPicH, lblPicBit, lblColorTable, lblColorUsed, lblPicType, lblPicSize;
  // EXIF page.
  QTreeList QTreeList1;
  QButtonXP cmdOK;

  frmProp();

  // Size of an uncompressed BMP file of the image at depth b.
  static int64_t UncompressedSize(int32_t b, int32_t w, int32_t h);
  // "2008年12月25日,1:05:09": a file time in the user's time zone; "" when it does not convert.
  static std::string FileTimeText(const plat::FILETIME& utc);
  // The EXIF entry texts in the order of the page (0..31).
  static const char* ExifEntryName(int32_t index);

 private:
  void Form_Load();
  void FillImagePage(const cDIB& dib);
  void FillFilePage(const std::string& fileName);
  void FillExifPage(const cDIB& dib, const std::string& fileName);
};
