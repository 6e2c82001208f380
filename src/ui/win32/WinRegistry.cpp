// Per-user registry keys (HKEY_CURRENT_USER) with string values.
#include "ui/win32/WinApi.h"

#include "ui/Services.h"
#include "ui/win32/WinBackend.h"
#include "ui/win32/WinHandles.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

namespace {

// Opens keys under HKEY_CURRENT_USER and tests, reads, writes and deletes their values, with names
// and text passing through Widen on the way in and Narrow on the way out. NewRegistry gives the
// factory; its OpenKey hands the raw handle to a key object, on which the value calls then work.
// Failures differ by call: a null pointer from OpenKey, no value from ReadString, an exception
// from WriteString.
class TWin32RegistryKey : public IRegistryKey {
 public:
  explicit TWin32RegistryKey(HKEY Key) : key_(Key) {}

  bool ValueExists(const std::string& Name) override {
    return RegQueryValueExW(key_.get(), Widen(Name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
  }

  std::optional<std::string> ReadString(const std::string& Name) override {
    std::wstring wname = Widen(Name);
    std::wstring buf(64, L'\0');
    // Another process may enlarge the value between two calls, so the size is asked for again each
    // time; after eight tries the read gives up with no value.
    for (int attempt = 0; attempt < 8; ++attempt) {
      // The call overwrites bytes with the stored size, so each attempt must set it afresh: 128
      // for the first 64 characters.
      DWORD type = 0, bytes = DWORD(buf.size() * sizeof(wchar_t));
      LSTATUS r = RegQueryValueExW(key_.get(), wname.c_str(), nullptr, &type,
                                   reinterpret_cast<BYTE*>(buf.data()), &bytes);
      if (r == ERROR_MORE_DATA) {  // the value grew or the buffer was short: try its size
        // A reported 300 bytes gives 151 characters: 150 for the data and one to spare.
        buf.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        continue;
      }
      if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
      // Stored strings need not end with a terminator, or may carry several.
      size_t n = bytes / sizeof(wchar_t);
      while (n > 0 && buf[n - 1] == L'\0') --n;
      return Narrow(std::wstring_view(buf.data(), n));
    }
    return std::nullopt;
  }

  void WriteString(const std::string& Name, const std::string& Value) override {
    std::wstring v = Widen(Value);
    // The size is in bytes and counts the terminator: "abc" is stored as 8 bytes.
    LSTATUS r = RegSetValueExW(key_.get(), Widen(Name).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(v.c_str()),
                               DWORD((v.size() + 1) * sizeof(wchar_t)));
    if (r != ERROR_SUCCESS)
      throw ERegistryException("Cannot write the registry value \"" + Name + "\": " +
                               SystemMessage(DWORD(r)));
  }

  bool DeleteValue(const std::string& Name) override {
    LSTATUS r = RegDeleteValueW(key_.get(), Widen(Name).c_str());
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;  // gone either way
  }

 private:
  TRegKey key_;
};

class TWin32Registry : public IRegistry {
 public:
  std::unique_ptr<IRegistryKey> OpenKey(const std::string& Path, bool Write, bool CanCreate) override;
};

}  // namespace

std::unique_ptr<IRegistryKey> TWin32Registry::OpenKey(const std::string& Path, bool Write,
                                                      bool CanCreate) {
  std::wstring w = Widen(Path);
  HKEY key = nullptr;
  LSTATUS r;
  // CanCreate counts only together with Write; a read-only open of a missing key fails rather than
  // creating it.
  if (Write && CanCreate) {
    r = RegCreateKeyExW(HKEY_CURRENT_USER, w.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
  } else {
    r = RegOpenKeyExW(HKEY_CURRENT_USER, w.c_str(), 0, Write ? KEY_READ | KEY_WRITE : KEY_READ, &key);
  }
  if (r != ERROR_SUCCESS || !key) return nullptr;
  return std::make_unique<TWin32RegistryKey>(key);
}

std::unique_ptr<IRegistry> NewRegistry() { return std::make_unique<TWin32Registry>(); }

}  // namespace ui::win32
