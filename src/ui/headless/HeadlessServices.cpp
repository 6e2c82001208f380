// Services in memory (URLs, environment, registry, keyboard hook) and on real files, with
// the failure switches a test can turn on.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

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

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  const std::string reason = std::strerror(error);
  throw EFileError(what + " \"" + path + "\": " + reason, reason);
}

// "<name>.<8 hex digits>.tmp": the temporary files WriteFileAtomically makes for <name>.
bool IsTempNameFor(const std::string& entry, const std::string& name) {
  constexpr size_t kHex = 8;
  if (entry.size() != name.size() + 1 + kHex + 4) return false;
  if (entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.') return false;
  if (entry.compare(entry.size() - 4, 4, ".tmp") != 0) return false;
  for (size_t i = name.size() + 1; i < name.size() + 1 + kHex; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("Unable to write to", path, n < 0 ? errno : EIO);
    done += size_t(n);
  }
}

}  // namespace

std::optional<std::string> Session::Impl::ReadFileBytes(const std::string& path) {
  const std::string real = MapPath(path);
  std::error_code ec;
  const auto status = std::filesystem::status(real, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (FileReadsFail) Fail("Unable to read", path, EACCES);
  if (ec) Fail("Unable to read", path, ec.value());
  if (status.type() == std::filesystem::file_type::directory) Fail("Unable to read", path, EISDIR);
  const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("Unable to read", path, errno);
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      Fail("Unable to read", path, error);
    }
    if (n == 0) break;
    bytes.append(buf, size_t(n));
  }
  ::close(fd);
  return bytes;
}

void Session::Impl::ForceDirectories(const std::string& path) {
  const std::string real = MapPath(path);
  if (real.empty()) throw EFileError("Unable to create directory \"\"");
  std::error_code ec;
  std::filesystem::create_directories(real, ec);
  if (ec || !std::filesystem::is_directory(real, ec))
    Fail("Unable to create directory", path, ec ? ec.value() : ENOTDIR);
}

void Session::Impl::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  if (FileWritesFail) Fail("Unable to create file", path, EACCES);
  const std::filesystem::path real = MapPath(path);
  const std::filesystem::path folder = real.has_parent_path() ? real.parent_path() : ".";
  const std::string name = real.filename().string();
  // Leftovers of interrupted writes of this file; one process only here, so none is in use.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code ignored;
    if (IsTempNameFor(entry.path().filename().string(), name) && entry.is_regular_file(ignored))
      std::filesystem::remove(entry.path(), ignored);
  }
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", NextTempId++);
    temp = (folder / (name + "." + hex + ".tmp")).string();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) Fail("Unable to create file", path, errno);
  try {
    WriteAll(fd, bytes, path);
    if (::fsync(fd) != 0) Fail("Unable to flush", path, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("Unable to write to", path, error);
  }
  if (CrashBeforeReplace) throw EFileError("Write of \"" + path + "\" interrupted before the replace");
  if (::rename(temp.c_str(), real.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("Unable to replace", path, error);
  }
  // The rename itself reaches the disk with the folder's entry.
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace ui::headless
