// A whole engine made and destroyed here, for code that holds one but calls
// only its frame (cDIBFilterBase::Of) and the families whose headers it
// includes: such code need not include filters/frame/cDIBFilter.h, which a
// change to any family rebuilds.
#pragma once

#include <memory>

class cDIBFilter;

namespace mEngine {

struct Delete {
  void operator()(cDIBFilter* engine) const;
};
using Ptr = std::unique_ptr<cDIBFilter, Delete>;

// A new engine, nothing set: no process rectangle (the whole image), no events.
Ptr New();

}  // namespace mEngine
