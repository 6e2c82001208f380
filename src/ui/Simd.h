// Which vector instructions the pixel loops use. Each loop that has wide variants asks
// SimdPath() and takes the widest variant at or below it, so that every variant can be
// run, and compared with the plain one, on any processor that has it.
#pragma once

namespace ui {

// Narrowest first; a loop without a variant for a path uses its next narrower one.
enum TSimdPath { spScalar, spSse2, spAvx2 };

// The widest path this processor and this build offer (decided once).
TSimdPath SupportedSimdPath();
// The widest path the loops may use now: the supported one, unless limited below it.
TSimdPath SimdPath();
// Limits the loops to Path and returns the previous limit; a path wider than the
// processor offers means the supported one. For tests and benchmarks: the program never
// limits itself.
TSimdPath LimitSimdPath(TSimdPath Path);
// "scalar", "SSE2", "AVX2".
const char* SimdPathName(TSimdPath Path);

// Limits the loops for the life of the object and then restores the previous limit.
class TSimdPathLimit {
 public:
  explicit TSimdPathLimit(TSimdPath Path) : Previous_(LimitSimdPath(Path)) {}
  ~TSimdPathLimit() { LimitSimdPath(Previous_); }
  TSimdPathLimit(const TSimdPathLimit&) = delete;
  TSimdPathLimit& operator=(const TSimdPathLimit&) = delete;

 private:
  TSimdPath Previous_;
};

}  // namespace ui
