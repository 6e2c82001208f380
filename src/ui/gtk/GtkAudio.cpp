// The microphone as the sound server sees it. libpulse speaks to PulseAudio and to
// PipeWire's pulse server alike; its plain (non-threaded) main loop is run here only while
// a question waits for its answer, each wait bounded, so a sound server that hangs costs a
// question at most kRoundMs and a missing one costs a refused connect.
#include <glib.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/gtk/GtkCallSources.h"
#include "ui/gtk/GtkGuard.h"

namespace ui::gtk {

uint64_t SourceClockMs() { return uint64_t(g_get_monotonic_time() / 1000); }

void LogSourceFailure(bool& Logged, const std::string& What) {
  if (Logged) return;
  Logged = true;
  g_printerr("lullwick: %s\n", What.c_str());
}

namespace {

// The lists' callbacks run inside the toolkit's guard (Guarded): one that throws leaves its
// list unfinished, and the round times out as a failure.
// A reading is trusted this long; a failed connection is tried again after kRetryMs.
constexpr uint64_t kFreshMs = 1000;
constexpr uint64_t kRetryMs = 5000;
// The longest a connect or one round of questions may take.
constexpr uint64_t kRoundMs = 1000;

// Volume meters open a recording stream on every source to draw its level: not a call.
bool IsLevelMeter(const pa_proplist* P) {
  const char* id = P ? pa_proplist_gets(P, PA_PROP_APPLICATION_ID) : nullptr;
  if (!id) return false;
  const std::string s = id;
  return s == "org.PulseAudio.pavucontrol" || s == "org.gnome.VolumeControl";
}

std::string Prop(const pa_proplist* P, const char* Key) {
  const char* v = P ? pa_proplist_gets(P, Key) : nullptr;
  return v ? v : "";
}

struct TStream {
  uint32_t Client = PA_INVALID_INDEX;
  uint32_t Source = PA_INVALID_INDEX;
  bool Corked = false;
  bool Meter = false;
  std::string Name, Binary;
};

struct TClient {
  std::string Name, Binary, Fallback;
};

}  // namespace

struct TSoundServerWatch::Impl {
  pa_mainloop* loop = nullptr;    // owned
  pa_context* context = nullptr;  // owned
  TActivity last;
  uint64_t readAt = 0;
  bool read = false;
  uint64_t retryAt = 0;
  bool logged = false;

  // Round state, filled by the callbacks.
  std::set<uint32_t> monitors;
  std::vector<TStream> streams;
  std::map<uint32_t, TClient> clients;
  int pending = 0;
  bool listFailed = false;

  ~Impl() { Close(); }

  void Close() {
    if (context) {
      pa_context_disconnect(context);
      pa_context_unref(context);
      context = nullptr;
    }
    if (loop) {
      pa_mainloop_free(loop);
      loop = nullptr;
    }
  }

  // Runs the private loop until done() or the deadline (SourceClockMs); false on timeout or
  // a loop error.
  bool RunUntil(const std::function<bool()>& Done, uint64_t Deadline) {
    while (!Done()) {
      const uint64_t now = SourceClockMs();
      if (now >= Deadline) return false;
      if (pa_mainloop_prepare(loop, int((Deadline - now) * 1000)) < 0) return false;
      if (pa_mainloop_poll(loop) < 0) return false;
      if (pa_mainloop_dispatch(loop) < 0) return false;
    }
    return true;
  }

  bool Connect(std::string& Why) {
    loop = pa_mainloop_new();
    if (!loop) {
      Why = "no main loop";
      return false;
    }
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Lullwick");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "lullwick");
    context = pa_context_new_with_proplist(pa_mainloop_get_api(loop), "Lullwick", props);
    pa_proplist_free(props);
    if (!context) {
      Why = "no context";
      return false;
    }
    // Never start a sound server: a desktop without one has no microphone in use.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      Why = pa_strerror(pa_context_errno(context));
      return false;
    }
    const bool settled = RunUntil(
        [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) ||
                     pa_context_get_state(context) == PA_CONTEXT_READY; },
        SourceClockMs() + kRoundMs);
    if (settled && pa_context_get_state(context) == PA_CONTEXT_READY) return true;
    Why = settled ? pa_strerror(pa_context_errno(context)) : "no answer in time";
    return false;
  }

  static void SourceListed(pa_context*, const pa_source_info* I, int Eol, void* Data) {
    auto* self = static_cast<Impl*>(Data);
    if (Eol != 0) {
      self->listFailed |= Eol < 0;
      --self->pending;
      return;
    }
    if (I->monitor_of_sink != PA_INVALID_INDEX) self->monitors.insert(I->index);
  }

  static void StreamListed(pa_context*, const pa_source_output_info* I, int Eol, void* Data) {
    auto* self = static_cast<Impl*>(Data);
    if (Eol != 0) {
      self->listFailed |= Eol < 0;
      --self->pending;
      return;
    }
    self->streams.push_back({I->client, I->source, I->corked != 0, IsLevelMeter(I->proplist),
                             Prop(I->proplist, PA_PROP_APPLICATION_NAME),
                             Prop(I->proplist, PA_PROP_APPLICATION_PROCESS_BINARY)});
  }

  static void ClientListed(pa_context*, const pa_client_info* I, int Eol, void* Data) {
    auto* self = static_cast<Impl*>(Data);
    if (Eol != 0) {
      self->listFailed |= Eol < 0;
      --self->pending;
      return;
    }
    self->clients[I->index] = {Prop(I->proplist, PA_PROP_APPLICATION_NAME),
                               Prop(I->proplist, PA_PROP_APPLICATION_PROCESS_BINARY),
                               I->name ? I->name : ""};
  }

  // One round of the three lists; false when the server did not answer them all.
  bool List(TActivity& Out) {
    monitors.clear();
    streams.clear();
    clients.clear();
    listFailed = false;
    pa_operation* ops[] = {
        pa_context_get_source_info_list(context, Guarded<&Impl::SourceListed>, this),
        pa_context_get_source_output_info_list(context, Guarded<&Impl::StreamListed>, this),
        pa_context_get_client_info_list(context, Guarded<&Impl::ClientListed>, this),
    };
    pending = 0;
    for (pa_operation* op : ops) pending += op ? 1 : 0;
    const bool started = std::all_of(std::begin(ops), std::end(ops), [](pa_operation* Op) { return Op; });
    const bool answered = started && RunUntil([&] { return pending == 0; }, SourceClockMs() + kRoundMs);
    for (pa_operation* op : ops) {
      if (!op) continue;
      // Callbacks still to come must not reach a round that is over.
      if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_operation_cancel(op);
      pa_operation_unref(op);
    }
    if (!answered || listFailed) return false;
    const uint32_t self = pa_context_get_index(context);
    Out = {};
    for (const TStream& s : streams) {
      if (s.Corked || s.Meter || s.Client == self || monitors.count(s.Source)) continue;
      Out.Active = true;
      const auto c = clients.find(s.Client);
      const TClient client = c != clients.end() ? c->second : TClient{};
      for (const std::string* name : {&s.Name, &client.Name, &s.Binary, &client.Binary, &client.Fallback})
        if (!name->empty()) {
          Out.Program = *name;
          break;
        }
      break;
    }
    return true;
  }

  TActivity Read() {
    const uint64_t now = SourceClockMs();
    if (read && now - readAt < kFreshMs) return last;
    read = true;
    readAt = now;
    if (!context && now < retryAt) return last;
    std::string why;
    if (context && PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && List(last)) {
      logged = false;
      return last;
    }
    Close();  // gone, or never there: a fresh connection
    if (Connect(why)) {
      if (List(last)) {
        logged = false;
        return last;
      }
      why = "the sound server did not list its streams";
    }
    Close();
    retryAt = SourceClockMs() + kRetryMs;
    LogSourceFailure(logged, "no sound server (" + why + "): a microphone in use is not seen");
    last = {false, "", true};
    return last;
  }
};

TSoundServerWatch::TSoundServerWatch() : impl_(std::make_unique<Impl>()) {}
TSoundServerWatch::~TSoundServerWatch() = default;

TActivity TSoundServerWatch::Microphone() { return impl_->Read(); }

void TSoundServerWatch::Close() {
  impl_->Close();
  impl_->read = false;
  impl_->retryAt = 0;
}

}  // namespace ui::gtk
