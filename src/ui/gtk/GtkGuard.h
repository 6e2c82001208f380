// Every GLib and GTK callback (signal handlers, timeouts, idles, D-Bus replies and calls,
// event filters) runs inside the toolkit's one guard: an exception that escapes goes to the
// application's error report and the main loop goes on. Register Guarded<Fn> (or
// GuardedOr<Fn, Value>) in place of Fn; a failed call answers Value, or 0 of the callback's
// return type (FALSE: not handled; G_SOURCE_REMOVE; GDK_FILTER_CONTINUE).
#pragma once
#include <type_traits>

#include "ui/Guard.h"

namespace ui::gtk {

template <auto Fn, auto OnFailure>
struct TGuardedCall;

template <class R, class... A, R (*Fn)(A...), auto OnFailure>
struct TGuardedCall<Fn, OnFailure> {
  static R Call(A... Args) noexcept {
    if constexpr (std::is_void_v<R>) {
      RunGuarded([&] { Fn(Args...); });
    } else {
      R result = R(OnFailure);
      RunGuarded([&] { result = Fn(Args...); });
      return result;
    }
  }
};

template <auto Fn, auto OnFailure>
inline constexpr auto GuardedOr = &TGuardedCall<Fn, OnFailure>::Call;
template <auto Fn>
inline constexpr auto Guarded = &TGuardedCall<Fn, 0>::Call;

}  // namespace ui::gtk
