// The run-time error a call raises, for tests of code that raises them.
#pragma once

#include "platform/base/errors.h"

namespace testsupport {

// The number of the RuntimeError f() throws; 0 when it throws none.
template <class F>
int ErrorOf(F f) {
  try {
    f();
  } catch (const plat::RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

}  // namespace testsupport
