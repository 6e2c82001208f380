// The processor's vector support, looked up once, and the limit tests put on it.
#include "ui/Simd.h"

namespace ui {

namespace {
TSimdPath gLimit = spAvx2;  // no limit: the loops take what the processor offers
}  // namespace

TSimdPath SupportedSimdPath() {
  static const TSimdPath supported = [] {
#if defined(__x86_64__) && defined(__GNUC__)
    // The lookup may run before the run time's own start-up code has filled its table.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? spAvx2 : spSse2;
#elif defined(__SSE2__)
    return spSse2;
#else
    return spScalar;
#endif
  }();
  return supported;
}

TSimdPath SimdPath() {
  const TSimdPath supported = SupportedSimdPath();
  return gLimit < supported ? gLimit : supported;
}

TSimdPath LimitSimdPath(TSimdPath Path) {
  const TSimdPath previous = gLimit;
  gLimit = Path;
  return previous;
}

const char* SimdPathName(TSimdPath Path) {
  switch (Path) {
    case spScalar: return "scalar";
    case spSse2: return "SSE2";
    case spAvx2: return "AVX2";
  }
  return "?";
}

}  // namespace ui
