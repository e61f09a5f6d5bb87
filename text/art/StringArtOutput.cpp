/*
 * Implements the shared output steps of the character-art windows: Copy and Save wrap CopyText and
 * SaveText with a message box, and Save runs the file dialog, then TxtName, then SaveText.
 */
#include "text/art/StringArtOutput.h"

#include <filesystem>
#include <system_error>

#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/MdlMain.h"
#include "codecs/SafeWriter.h"
#include "platform/base/text.h"
#include "platform/kernel/global.h"
#include "platform/runtime/system.h"
#include "platform/user/clipboard/clip_image.h"
#include "platform/user/clipboard/clipboard.h"

using namespace plat;

namespace StringArtOutput {

int32_t ByteCount(const std::string& text) { return LenB(text); }

std::string TxtName(const std::string& name) {
  // Example: "art.TXT" stays as it is, while "art.txt.bak" becomes "art.txt.bak.txt".
  if (LCase(Right(name, 4)) == ".txt") return name;
  return name + ".txt";
}

bool SaveText(const std::string& path, const std::string& text) {
  // The CR LF ends the file after the last row, which the windows' results leave off.
  const std::string bytes = ToGBK(text) + "\r\n";
  SafeWriter w(path);
  if (!w.ok()) return false;
  if (!w.Write(bytes.data(), bytes.size())) return false;
  return w.Commit();
}

bool CopyText(const std::string& text) {
  if (!OpenClipboard(HWND())) return false;
  bool set = false;
  if (EmptyClipboard()) {
    HGLOBAL mem = clip::GlobalFromText(text, CF_UNICODETEXT);
    if (mem) {
      set = SetClipboardData(CF_UNICODETEXT, HCLIPDATA(mem)) != HCLIPDATA();
      // The global block is freed here only when the clipboard refused it; once set, it is left to
      // the clipboard.
      if (!set) GlobalFree(mem);
    }
  }
  // The clipboard is closed on every path after a successful open, including a failed
  // EmptyClipboard.
  CloseClipboard();
  return set;
}

void Copy(rt::Form&, const std::string& text, const std::string& message) {
  if (CopyText(text)) rt::MsgBox(message, 64, MdlMain::AppTitle);
  else rt::MsgBox("无法写入系统剪贴板，请稍后再试。", 16, MdlMain::AppTitle);
}

void Save(rt::Form& owner, const std::string& title, const std::string& text) {
  int32_t filterIndex = 0;
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  std::string name = CommDlgs::ShowFileDialog(owner.hWnd(), 2, title, "", "文本文件(*.txt)", folder, "",
                                              filterIndex, false);
  if (name.empty()) return;
  name = TxtName(name);
  if (!SaveText(name, text)) rt::MsgBox("无法保存文件“" + name + "”。", 16, MdlMain::AppTitle);
}

}  // namespace StringArtOutput
