// Save and Save As of the main window's document.
#include "app/frmMain.h"
#include "document/mDocSave.h"

namespace {

// The Document points at the frame, the image and the window's filename string, so saving can
// rename LastFilename_ and set the caption; it must not outlive the frame.
mDocSave::Document DocumentOf(frmMain& f, cDIB& image, std::string& name) {
  mDocSave::Document d;
  d.owner = &f;
  d.image = &image;
  d.LastFilename = &name;
  d.SetCaption = [&f](const std::string& c) { f.Caption(c); };
  return d;
}

}  // namespace

bool frmMain::SaveDocument() {
  // Without an image nothing is saved and the result is false.
  if (!qCanvas1.uc_DIB) return false;
  mDocSave::Document d = DocumentOf(*this, *qCanvas1.uc_DIB, LastFilename_);
  return mDocSave::Save(d);
}

void frmMain::mnuSave_Click() { SaveDocument(); }

void frmMain::mnuSaveAs_Click() {
  if (!qCanvas1.uc_DIB) return;
  mDocSave::Document d = DocumentOf(*this, *qCanvas1.uc_DIB, LastFilename_);
  mDocSave::SaveAs(d);
}
