// Runs a test once for each vector path of the pixel loops (ui/Simd.h): the instance's name
// ends in the path's name, the loops are limited to that path for its length, and a path
// this processor lacks is skipped with a message saying so.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ui/Simd.h"

namespace ui {
inline void PrintTo(TSimdPath path, std::ostream* os) { *os << SimdPathName(path); }
}  // namespace ui

class SimdPathTest : public ::testing::TestWithParam<ui::TSimdPath> {
 protected:
  void SetUp() override {
    if (GetParam() > ui::SupportedSimdPath())
      GTEST_SKIP() << ui::SimdPathName(GetParam()) << " is not available on this processor (it has "
                   << ui::SimdPathName(ui::SupportedSimdPath()) << "): those loops are not tested here";
    limit_.emplace(GetParam());
  }
  void TearDown() override { limit_.reset(); }

 private:
  std::optional<ui::TSimdPathLimit> limit_;
};

inline constexpr ui::TSimdPath kEverySimdPath[] = {ui::spScalar, ui::spSse2, ui::spAvx2};
inline constexpr ui::TSimdPath kWideSimdPaths[] = {ui::spSse2, ui::spAvx2};

inline std::string SimdPathTestName(const ::testing::TestParamInfo<ui::TSimdPath>& info) {
  return ui::SimdPathName(info.param);
}
