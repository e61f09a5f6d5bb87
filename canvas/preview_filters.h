// The preview filter table: what a preview canvas's Filter number runs on
// its working image, with arguments converted from the values the dialog
// last passed to SetFilter. Tables travel in the list as byte arrays (owned
// copies), never as addresses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/cDIB.h"
#include "platform/runtime/core/variant.h"

class cDIBFilter;

struct PreviewCall {
  enum Kind { Nothing, Failure, Run } kind = Nothing;
  // "member(arg, arg, …)" with the converted arguments, for a Run.
  std::string text;
  std::function<bool(cDIBFilter& engine, cDIB& work)> run;
};

// Evaluates identifier id's row against the list: what would run, or a
// conversion failure (too few values, a value of the wrong kind or range).
PreviewCall PreparePreviewFilter(int32_t id, const std::vector<plat::rt::Variant>& p);

// Runs the row on the working image with the engine; false on a failure
// (the image is then unchanged).
bool ApplyPreviewFilter(int32_t id, const std::vector<plat::rt::Variant>& p, cDIBFilter& engine, cDIB& work);
