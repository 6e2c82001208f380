// Services in memory (URLs, environment, registry, keyboard hook) and on real files, with
// the failure switches a test can turn on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui/headless/HeadlessImpl.h"

namespace ui::headless {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Registry paths compare without case and without outer separators.
std::string KeyId(const std::string& path) {
  size_t b = path.find_first_not_of('\\'), e = path.find_last_not_of('\\');
  if (b == std::string::npos) return "";
  return Lower(path.substr(b, e - b + 1));
}

std::string Trimmed(const std::string& path) {
  size_t b = path.find_first_not_of('\\'), e = path.find_last_not_of('\\');
  if (b == std::string::npos) return "";
  return path.substr(b, e - b + 1);
}

class THeadlessKey : public IRegistryKey {
 public:
  THeadlessKey(Session::Impl& impl, std::string id, bool write) : impl_(impl), id_(std::move(id)), write_(write) {}
  bool ValueExists(const std::string& name) override {
    TRegKey* k = Key();
    return k && k->Values.count(Lower(name)) != 0;
  }
  std::optional<std::string> ReadString(const std::string& name) override {
    TRegKey* k = Key();
    if (!k) return std::nullopt;
    auto it = k->Values.find(Lower(name));
    if (it == k->Values.end()) return std::nullopt;
    return it->second.Data;
  }
  void WriteString(const std::string& name, const std::string& value) override {
    TRegKey* k = Key();
    if (!write_ || !k || impl_.RegWritesFail)
      throw ERegistryException("Failed to set data for '" + name + "'");
    auto it = k->Values.find(Lower(name));
    if (it == k->Values.end()) k->Values[Lower(name)] = TRegValue{name, value};
    else it->second.Data = value;
  }
  bool DeleteValue(const std::string& name) override {
    TRegKey* k = Key();
    if (!write_ || !k) return false;
    auto it = k->Values.find(Lower(name));
    if (it == k->Values.end() || impl_.RegDeletesFail) return false;
    k->Values.erase(it);
    return true;
  }

 private:
  TRegKey* Key() {
    auto it = impl_.Registry.find(id_);
    return it == impl_.Registry.end() ? nullptr : &it->second;
  }
  Session::Impl& impl_;
  std::string id_;
  bool write_;
};

}  // namespace

bool Session::Impl::OpenURL(const std::string& url) {
  if (UrlFails) return false;
  Urls.push_back(url);
  return true;
}

std::string Session::Impl::GetEnvironmentVariable(const std::string& name) {
  // Windows looks environment names up without regard to case.
  for (const auto& [k, v] : Env)
    if (Lower(k) == Lower(name)) return v;
  return "";
}

std::unique_ptr<IRegistryKey> Session::Impl::OpenRegistryKey(const std::string& path, bool write,
                                                             bool canCreate) {
  if (RegOpenFails) return nullptr;
  const std::string id = KeyId(path);
  if (Registry.find(id) == Registry.end()) {
    if (!(write && canCreate)) return nullptr;
    Registry[id] = TRegKey{Trimmed(path), {}};
  }
  return std::make_unique<THeadlessKey>(*this, id, write);
}

// --- keyboard hook -----------------------------------------------------------------------

THookHandle Session::Impl::SetKeyboardHook(TKeyboardHookProc proc) {
  if (HookRefused || !proc) {
    ++HookRefusals;
    return 0;
  }
  const THookHandle h = NextHook++;
  Hooks.insert(Hooks.begin(), THookRecord{h, proc});
  ++HookInstalls;
  return h;
}

intptr_t Session::Impl::DispatchHook(size_t index, int code, uintptr_t wParam, intptr_t lParam) {
  if (index >= Hooks.size()) {
    HookEndReached = true;
    return 0;
  }
  const TKeyboardHookProc proc = Hooks[index].Proc;
  return proc(code, wParam, lParam);
}

intptr_t Session::Impl::CallNextKeyboardHook(THookHandle hook, int code, uintptr_t wParam,
                                             intptr_t lParam) {
  if (!Hooks.empty() && Hooks.front().Handle == hook) HookTopCalledNext = hook;
  auto it = std::find_if(Hooks.begin(), Hooks.end(), [&](const THookRecord& r) { return r.Handle == hook; });
  if (it == Hooks.end()) {
    HookEndReached = true;
    return 0;
  }
  return DispatchHook(size_t(it - Hooks.begin()) + 1, code, wParam, lParam);
}

bool Session::Impl::UnhookKeyboardHook(THookHandle hook) {
  auto it = std::find_if(Hooks.begin(), Hooks.end(), [&](const THookRecord& r) { return r.Handle == hook; });
  if (hook == 0 || it == Hooks.end()) return false;
  Hooks.erase(it);
  ++HookRemoves;
  return true;
}

int16_t Session::Impl::GetAsyncKeyState(int virtualKey) {
  const bool ctrl = virtualKey == kVK_CONTROL || virtualKey == 0xA2 || virtualKey == 0xA3;
  return ctrl && CtrlDown ? int16_t(0x8000) : int16_t(0);
}

// --- files -------------------------------------------------------------------------------

std::string Session::Impl::MapPath(const std::string& path) const {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  // A drive-letter path ("C:/...") lands inside the session's private folder, so a
  // Windows default such as the executable's folder never touches the real disk.
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && !SandboxRoot.empty())
    p = SandboxRoot + "/" + std::string(1, p[0]) + (p.size() > 2 && p[2] != '/' ? "/" : "") + p.substr(2);
  return p;
}

std::optional<std::string> Session::Impl::ReadFileBytes(const std::string& path) {
  const std::string real = MapPath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  std::ifstream in(real, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

void Session::Impl::ForceDirectories(const std::string& path) {
  const std::string real = MapPath(path);
  if (real.empty()) throw EFileError("Unable to create directory \"\"");
  std::error_code ec;
  std::filesystem::create_directories(real, ec);
  if (ec || !std::filesystem::is_directory(real, ec))
    throw EFileError("Unable to create directory \"" + path + "\"");
}

namespace {
void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EFileError("Unable to write to \"" + path + "\": " + std::strerror(errno));
    done += size_t(n);
  }
}
}  // namespace

void Session::Impl::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  if (FileWritesFail) throw EFileError("Unable to create file \"" + path + "\"");
  const std::string real = MapPath(path);
  const std::string temp = real + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw EFileError("Unable to create file \"" + path + "\": " + std::strerror(errno));
  try {
    WriteAll(fd, bytes, path);
    if (::fsync(fd) != 0) throw EFileError("Unable to flush \"" + path + "\": " + std::strerror(errno));
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    throw EFileError("Unable to write to \"" + path + "\"");
  }
  if (CrashBeforeReplace) throw EFileError("Write of \"" + path + "\" interrupted before the replace");
  if (::rename(temp.c_str(), real.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    throw EFileError("Unable to replace \"" + path + "\": " + why);
  }
  // The rename itself reaches the disk with the folder's entry.
  const std::string folder = std::filesystem::path(real).parent_path().string();
  const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

bool Session::Impl::DeleteFile(const std::string& path) {
  const std::string real = MapPath(path);
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(real, ec))) return true;
  if (FileDeletesFail) return false;
  return std::filesystem::remove(real, ec) && !ec;
}

}  // namespace ui::headless
