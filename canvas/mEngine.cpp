/*
 * Defines the deleter and the factory where cDIBFilter is a complete type.
 */
#include "canvas/mEngine.h"

#include "filters/frame/cDIBFilter.h"

namespace mEngine {

void Delete::operator()(cDIBFilter* engine) const { delete engine; }

Ptr New() { return Ptr(new cDIBFilter()); }

}  // namespace mEngine
