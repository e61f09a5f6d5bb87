/*
 * Fills the properties dialog in Form_Load from the main window's canvas image and last file name.
 * With no host or no canvas image, a static empty cDIB is used instead, so every page is still
 * filled. The thumbnail and the image page read the DIB; the file page asks the file system by
 * name; the EXIF page takes the texts from the DIB, or from a fresh decode of the file when the
 * DIB has none and is of type 2. UncompressedSize, FileTimeText and ExifEntryName are static and
 * use no form state.
 */
#include "document/frmProp.h"

#include <array>
#include <memory>

#include "Controls/shared/MdlMain.h"
#include "canvas/qCanvas.h"
#include "codecs/mGDIpEx.h"
#include "document/DocumentHost.h"
#include "platform/kernel/clock.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Font appended to value rows and boxes; Charset 134 is the Windows GB2312 character set.
constexpr const char* kTahoma = R"(Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 134))";
std::string CaptionRow(const char* text) {
  return std::string("Caption = \"") + text + R"("  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)";
}
// A transparent label for a value; more is an optional extra property text placed before the font.
std::string ValueRow(const char* more = "") {
  return std::string("BackStyle = 0  ") + more + "  " + kTahoma;
}
// A borderless white text box; locked boxes cannot be edited.
std::string Box(bool locked) {
  return std::string("BorderStyle = 0  BackColor = &HFFFFFF  ") + (locked ? "Locked = True  " : "") + kTahoma;
}

// Display names of the 32 EXIF entries. Index i here is the index passed to EXIF_INFO: 0..10 go
// under the image node and 11..31 under the camera node.
const std::array<const char*, 32> kExifNames = {
    "图像说明", "厂商", "型号", "方向", "X 分辨率", "Y 分辨率", "分辨率单位", "软件", "日期", "摄影师", "版权",
    "曝光时间", "光圈值", "ShutterSpeed", "曝光程序", "ISO曝光速度级数", "Exif版本", "原始日期/时间",
    "数字日期/时间", "曝光偏斜值", "计量模式", "光源", "闪光灯", "焦距", "色彩空间", "X像素数", "Y像素数",
    "曝光模式", "白平衡", "对比度", "饱和度", "锐化"};

// Pads 0..9 with a leading zero, so 5 gives "05"; 10 and above are unchanged.
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

frmProp::frmProp()
    : Form("frmProp", R"(BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False  StartUpPosition = 2
                         MinButton = False  MaxButton = False  BackColor = &HFFFFFF)") {
  // Row i of a page starts at y = 10 + 24·i, so row 3 is at 82.
  auto row = [](int i) { return 10 + 24 * i; };
  Layout(px(430, 296), {
      Row("QHead1", QHead1, px(0, 0, 430, 24), R"(Caption = "属性"  ScanLine = True)"),
      Row("shpPic", shpPic, px(8, 8, 152, 152), "BorderColor = &H808080"),
      Row("QMacPic1", QMacPic1, px(9, 9, 150, 150), "BkBackColor = &HFFFFFF"),
      Row("QTab1", QTab1, px(168, 4, 254, 226),
          R"(TabCount = 3  TabPro_Name0 = "picInfoFile"  TabPro_Caption0 = "文件属性"
             TabPro_Name1 = "picInfoPic"  TabPro_Caption1 = "图片属性"
             TabPro_Name2 = "picInfoEXIF"  TabPro_Caption2 = "EXIF属性")"),
      Row("picInfoFile", picInfoFile, px(0, 0, 244, 196), "BorderStyle = 0  BackColor = &HFFFFFF  TabStop = False").In(QTab1),
      Row("picInfoPic", picInfoPic, px(0, 0, 244, 196), "BorderStyle = 0  BackColor = &HFFFFFF  TabStop = False").In(QTab1),
      Row("picInfoEXIF", picInfoEXIF, px(0, 0, 244, 196), "BorderStyle = 0  BackColor = &HFFFFFF  TabStop = False").In(QTab1),
      // File page.
      Row("Label1", Label1, px(8, row(0)), CaptionRow("文 件 名:")).In(picInfoFile),
      Row("lblFileName", lblFileName, px(76, row(0), 160, 16), Box(false)).In(picInfoFile),
      Row("Label2", Label2, px(8, row(1)), CaptionRow("所在位置:")).In(picInfoFile),
      Row("lblFilePath", lblFilePath, px(76, row(1), 160, 16), Box(true)).In(picInfoFile),
      Row("Label3", Label3, px(8, row(2)), CaptionRow("文件大小:")).In(picInfoFile),
      Row("lblFileSize", lblFileSize, px(78, row(2), 158, 16), ValueRow()).In(picInfoFile),
      Row("Label4", Label4, px(8, row(3)), CaptionRow("创建时间:")).In(picInfoFile),
      Row("lblFileCreateTime", lblFileCreateTime, px(76, row(3), 160, 16), Box(true)).In(picInfoFile),
      Row("Label5", Label5, px(8, row(4)), CaptionRow("修改时间:")).In(picInfoFile),
      Row("lblFileModifyTime", lblFileModifyTime, px(76, row(4), 160, 16), Box(true)).In(picInfoFile),
      Row("Label6", Label6, px(8, row(5)), CaptionRow("文件属性:")).In(picInfoFile),
      Row("chkFileProp", chkFileProp, 0, px(76, row(5) - 2, 70, 18), R"(Caption = "只读"  Enabled = False  BackColor = &HFFFFFF)").In(picInfoFile),
      Row("chkFileProp", chkFileProp, 1, px(150, row(5) - 2, 70, 18), R"(Caption = "隐藏"  Enabled = False  BackColor = &HFFFFFF)").In(picInfoFile),
      Row("chkFileProp", chkFileProp, 2, px(76, row(6) - 2, 70, 18), R"(Caption = "存档"  Enabled = False  BackColor = &HFFFFFF)").In(picInfoFile),
      Row("chkFileProp", chkFileProp, 3, px(150, row(6) - 2, 70, 18), R"(Caption = "系统"  Enabled = False  BackColor = &HFFFFFF)").In(picInfoFile),
      // Image page.
      Row("Label7", Label7, px(8, row(0)), CaptionRow("宽    度:")).In(picInfoPic),
      Row("lblPicW", lblPicW, px(84, row(0), 150, 16), ValueRow()).In(picInfoPic),
      Row("Label8", Label8, px(8, row(1)), CaptionRow("高    度:")).In(picInfoPic),
      Row("lblPicH", lblPicH, px(84, row(1), 150, 16), ValueRow()).In(picInfoPic),
      Row("Label9", Label9, px(8, row(2)), CaptionRow("色    深:")).In(picInfoPic),
      Row("lblPicBit", lblPicBit, px(84, row(2), 150, 16), ValueRow()).In(picInfoPic),
      Row("Label10", Label10, px(8, row(3)), CaptionRow("调 色 板:")).In(picInfoPic),
      Row("lblColorTable", lblColorTable, px(84, row(3), 150, 16), ValueRow()).In(picInfoPic),
      Row("Label11", Label11, px(8, row(4)), CaptionRow("颜 色 数:")).In(picInfoPic),
      Row("lblColorUsed", lblColorUsed, px(84, row(4), 150, 16), ValueRow()).In(picInfoPic),
      Row("Label12", Label12, px(8, row(5)), CaptionRow("图像格式:")).In(picInfoPic),
      Row("lblPicType", lblPicType, px(84, row(5), 150, 16), ValueRow()).In(picInfoPic),
      Row("Label13", Label13, px(8, row(6)), CaptionRow("未压缩大小:")).In(picInfoPic),
      Row("lblPicSize", lblPicSize, px(84, row(6), 150, 16), ValueRow()).In(picInfoPic),
      // EXIF page.
      Row("QTreeList1", QTreeList1, px(0, 0, 244, 196), "ItemWidth = 100").In(picInfoEXIF),
      Row("cmdOK", cmdOK, px(352, 238, 70, 24), R"(Text = "确定"  Default = True  Cancel = True)"),
  });
  Events.Load = [this] { Form_Load(); };
  // OK is both Default and Cancel, so Enter and Esc each close the dialog.
  cmdOK.Events.Click = [this] { rt::Unload(*this); };
}

const char* frmProp::ExifEntryName(int32_t index) {
  // An out-of-range index gives an empty text instead of reading outside the table.
  return index >= 0 && index < 32 ? kExifNames[static_cast<size_t>(index)] : "";
}

// The file and info headers take 54 bytes; depths of 8 and below add 4 bytes for each of the 2^b
// palette colours; each row is padded to a multiple of 4 bytes. For example, b=24, w=10, h=2 gives
// rows of (240+31)/32·4 = 32 bytes, so 54+0+64 = 118; b=1, w=h=1 gives 54+8+4 = 66.
int64_t frmProp::UncompressedSize(int32_t b, int32_t w, int32_t h) {
  const int64_t palette = b <= 8 ? 4 * (int64_t{1} << std::max(0, b)) : 0;
  return 54 + palette + ((static_cast<int64_t>(w) * b + 31) / 32) * 4 * h;
}

std::string frmProp::FileTimeText(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME st;
  // The UTC time is shifted to local time before it is split into fields; the hour is not padded,
  // while minutes and seconds are.
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return {};
  return std::to_string(st.wYear) + "年" + std::to_string(st.wMonth) + "月" + std::to_string(st.wDay) + "日," +
         std::to_string(st.wHour) + ":" + TwoDigits(st.wMinute) + ":" + TwoDigits(st.wSecond);
}

void frmProp::Form_Load() {
  DocumentHost* host = MainHost();
  // Static, so dib can point at it for the whole load when there is no host or no canvas image.
  static cDIB none;
  cDIB* dib = &none;
  std::string fileName;
  if (host) {
    qCanvas& canvas = host->Canvas();
    if (canvas.uc_DIB) dib = canvas.uc_DIB.get();
    fileName = host->LastFilename();
  }
  QMacPic1.SetDIB(*dib, true);
  FillImagePage(*dib);
  // The EXIF tab is shown only for type 2 images, though FillExifPage still fills its list.
  QTab1.TabVisible(2, dib->picType() == 2);
  FillFilePage(fileName);
  FillExifPage(*dib, fileName);
}

void frmProp::FillImagePage(const cDIB& dib) {
  // The depth b decides both the palette line and the uncompressed size.
  const int32_t b = dib.PixelBit();
  lblPicW.Caption(std::to_string(dib.Width()) + " 像素");
  lblPicH.Caption(std::to_string(dib.Height()) + " 像素");
  lblPicBit.Caption(std::to_string(b) + " 位");
  lblPicType.Caption(mGDIpEx::PicTypeName(dib.picType()));
  lblPicSize.Caption(mDIB::FormatByteSize(UncompressedSize(b, dib.Width(), dib.Height())));
  // Above 8 bits the palette line reads 无; otherwise it shows the number of PAL entries.
  lblColorTable.Caption(b > 8 ? "无" : std::to_string(dib.PAL.Count()) + " 色");
  lblColorUsed.Caption(std::to_string(dib.CountColors()) + " 种");
}

void frmProp::FillFilePage(const std::string& fileName) {
  // Name and folder are set even for an empty name; everything after this needs the file itself.
  lblFileName.Text(MdlMain::GetFileNamePart(fileName));
  lblFilePath.Text(MdlMain::GetPathPart(fileName));
  if (fileName.empty()) return;
  // The file is opened for reading with no sharing, only to get its size. If it cannot be opened,
  // for example while another process holds it, the size, times and attributes all stay blank.
  HANDLE f = CreateFile(fileName, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0);
  if (f == INVALID_HANDLE_VALUE || !f) return;
  DWORD high = 0;
  const DWORD low = GetFileSize(f, &high);
  // The two 32-bit halves are joined so that files of 4 GB and more get their full size; any
  // result below 1 is shown as 0.
  int64_t size = (static_cast<int64_t>(high) << 32) | low;
  if (size < 1) size = 0;
  lblFileSize.Caption(mDIB::FormatByteSize(size));
  WIN32_FIND_DATA data;
  // Creation and write times come from the directory entry; the search handle is closed at once.
  HANDLE find = FindFirstFile(fileName, &data);
  if (find != INVALID_HANDLE_VALUE) {
    FindClose(find);
    lblFileCreateTime.Text(FileTimeText(data.ftCreationTime));
    lblFileModifyTime.Text(FileTimeText(data.ftLastWriteTime));
  }
  const DWORD attr = GetFileAttributes(fileName);
  if (attr != INVALID_FILE_ATTRIBUTES) {
    // Each box shows one attribute bit; the boxes are disabled, so they cannot be changed here.
    chkFileProp(0).Value((attr & FILE_ATTRIBUTE_READONLY) ? 1 : 0);
    chkFileProp(1).Value((attr & FILE_ATTRIBUTE_HIDDEN) ? 1 : 0);
    chkFileProp(2).Value((attr & FILE_ATTRIBUTE_ARCHIVE) ? 1 : 0);
    chkFileProp(3).Value((attr & FILE_ATTRIBUTE_SYSTEM) ? 1 : 0);
  }
  CloseHandle(f);
}

void frmProp::FillExifPage(const cDIB& dib, const std::string& fileName) {
  // The canvas keeps no EXIF texts of its own copy: a JPEG document's texts
  // are read from its file.
  const cDIB* source = &dib;
  std::unique_ptr<cDIB> fromFile;
  // EXIF data counts as present when there is a thumbnail or any of the 32 texts is non-empty.
  bool any = dib.EXIF_ThumbPic() != nullptr;
  for (int32_t i = 0; i < 32 && !any; ++i) any = !dib.EXIF_INFO(i).empty();
  // The file is decoded again only when the canvas DIB has no EXIF data, is of type 2 and its file
  // exists. If that decode fails, the canvas DIB's empty texts are listed.
  if (!any && dib.picType() == 2 && MdlMain::FileExists(fileName)) {
    // fromFile owns the decoded copy until the function returns, which keeps source valid.
    fromFile = std::make_unique<cDIB>();
    if (fromFile->CreateFromFile(fileName, true)) source = fromFile.get();
  }
  // Node indexes follow the order of the AddNode calls: 0 image texts, 1 camera texts, 2
  // thumbnail.
  QTreeList1.AddNode("图像");
  int32_t node = 0;
  for (int32_t i = 0; i <= 10; ++i) QTreeList1.AddNodeInfo(node, kExifNames[static_cast<size_t>(i)], source->EXIF_INFO(i));
  QTreeList1.AddNode("相机");
  node = 1;
  for (int32_t i = 11; i <= 31; ++i) QTreeList1.AddNodeInfo(node, kExifNames[static_cast<size_t>(i)], source->EXIF_INFO(i));
  // The thumbnail node is added only when the source has a thumbnail, which is wrapped in a
  // StdPicture for the tree list.
  if (const std::shared_ptr<OlePicture>& thumb = source->EXIF_ThumbPic()) {
    QTreeList1.AddNode("缩略图");
    node = 2;
    auto pic = std::make_shared<StdPicture>(thumb);
    std::string key;
    QTreeList1.AddNodePic(node, pic, key);
  }
  QTreeList1.Refresh();
}
