// Installing a backend from its parts: the parts a backend must have, the optional ones a
// platform may lack (the toolkit then answers as a system that refuses), and the names the
// application carries before and after the program names itself.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/Backend.h"
#include "ui/Forms.h"
#include "ui/Services.h"
#include "ui/headless/HeadlessServices.h"
#include "ui/headless/HeadlessWindows.h"

using namespace ui;

namespace {

// The required parts, from the in-memory backend.
TBackend RequiredParts() {
  TBackend b;
  auto clock = std::make_unique<headless::THeadlessClock>();
  b.WindowSystem = std::make_unique<headless::THeadlessWindowSystem>(*clock);
  b.Clock = std::move(clock);
  b.Files = std::make_unique<headless::THeadlessFiles>();
  b.Environment = std::make_unique<headless::THeadlessEnvironment>("");
  b.Shell = std::make_unique<headless::THeadlessShell>();
  return b;
}

bool KeepNothing(TKey, bool, bool) noexcept { return false; }

TEST(Backend, APartMissingIsRefusedAndNothingIsInstalled) {
  TBackend b = RequiredParts();
  b.Shell.reset();
  EXPECT_THROW(SetBackend(std::move(b)), std::invalid_argument);
  EXPECT_FALSE(HasBackend());
  EXPECT_EQ(Application, nullptr);
  EXPECT_THROW(Backend(), std::logic_error);
}

TEST(Backend, WithoutRegistryOrKeyboardFilterTheirServicesRefuse) {
  SetBackend(RequiredParts());
  ASSERT_TRUE(HasBackend());
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKey("Software\\Any", true));
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Any"));
  EXPECT_FALSE(reg.ValueExists("x"));
  EXPECT_EQ(InstallKeyFilter(KeepNothing), 0u);
  EXPECT_FALSE(RemoveKeyFilter(1));
  SetBackend({});
  EXPECT_FALSE(HasBackend());
  EXPECT_EQ(Application, nullptr);
  EXPECT_EQ(Screen, nullptr);
}

TEST(Backend, TheApplicationIsNamedAfterItsExecutableUntilTheProgramNamesIt) {
  TBackend b = RequiredParts();
  auto* env = static_cast<headless::THeadlessEnvironment*>(b.Environment.get());
  env->ExePath = "C:\\Tools\\break.timer.exe";
  SetBackend(std::move(b));
  EXPECT_EQ(Application->Name, "break.timer");
  EXPECT_EQ(Application->Title(), "break.timer");  // no title of its own yet
  Application->Name = "Lullwick";
  EXPECT_EQ(Application->Title(), "Lullwick");
  Application->SetTitle("Lullwick: on a break");
  EXPECT_EQ(Application->Title(), "Lullwick: on a break");
  SetBackend({});
}

}  // namespace
