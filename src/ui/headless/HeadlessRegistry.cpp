// The per-user registry in memory: keys and values compare without case, as on Windows.
#include "ui/Services.h"
#include "ui/headless/HeadlessServices.h"

namespace ui::headless {

namespace {

// Only the outer backslashes go and the inner ones stay, so "\Software\A\" becomes "Software\A".
std::string Trimmed(const std::string& Path) {
  size_t b = Path.find_first_not_of('\\'), e = Path.find_last_not_of('\\');
  // A path that is empty or all backslashes finds no other character; without this return, substr
  // would get npos as its start and throw.
  if (b == std::string::npos) return "";
  return Path.substr(b, e - b + 1);
}

// Registry paths compare without case and without outer separators.
std::string KeyId(const std::string& Path) { return Lower(Trimmed(Path)); }

class THeadlessKey : public IRegistryKey {
 public:
  // The key object keeps the id and not a pointer to the entry, so each call looks the entry up
  // afresh through Key().
  THeadlessKey(THeadlessRegistry& Registry, std::string Id, bool Write)
      : registry_(Registry), id_(std::move(Id)), write_(Write) {}
  bool ValueExists(const std::string& Name) override {
    TRegKey* k = Key();
    return k && k->Values.count(Lower(Name)) != 0;
  }
  std::optional<std::string> ReadString(const std::string& Name) override {
    TRegKey* k = Key();
    if (!k) return std::nullopt;
    auto it = k->Values.find(Lower(Name));
    if (it == k->Values.end()) return std::nullopt;
    return it->second.Data;
  }
  void WriteString(const std::string& Name, const std::string& Value) override {
    TRegKey* k = Key();
    // A key opened for reading, an entry that is gone and the WritesFail switch all end in the
    // same exception.
    if (!write_ || !k || registry_.WritesFail)
      throw ERegistryException("Failed to set data for '" + Name + "'");
    auto it = k->Values.find(Lower(Name));
    // An existing value keeps the name it was first written with: writing "Run" and then "RUN"
    // leaves one value, named "Run", with the second data.
    if (it == k->Values.end()) k->Values[Lower(Name)] = TRegValue{Name, Value};
    else it->second.Data = Value;
  }
  bool DeleteValue(const std::string& Name) override {
    TRegKey* k = Key();
    if (!write_ || !k) return false;
    auto it = k->Values.find(Lower(Name));
    // False stands both for a value that was not there and for a deletion the switch refuses.
    if (it == k->Values.end() || registry_.DeletesFail) return false;
    k->Values.erase(it);
    return true;
  }

 private:
  // Null means the entry is no longer in the registry's map, and callers must test for it.
  TRegKey* Key() {
    auto it = registry_.Keys.find(id_);
    return it == registry_.Keys.end() ? nullptr : &it->second;
  }
  THeadlessRegistry& registry_;
  std::string id_;
  bool write_;
};

}  // namespace

THeadlessRegistry::THeadlessRegistry() {
  // The map key has to be spelled as KeyId would give it, in lower case without outer backslashes,
  // or OpenKey would not find it.
  Keys["software\\microsoft\\windows\\currentversion\\run"] =
      TRegKey{"Software\\Microsoft\\Windows\\CurrentVersion\\Run", {}};
}

std::unique_ptr<IRegistryKey> THeadlessRegistry::OpenKey(const std::string& Path, bool Write,
                                                         bool CanCreate) {
  if (OpenFails) return nullptr;
  const std::string id = KeyId(Path);
  if (Keys.find(id) == Keys.end()) {
    // A missing key is made only when both flags are set; otherwise opening it fails and leaves
    // the map as it was.
    if (!(Write && CanCreate)) return nullptr;
    Keys[id] = TRegKey{Trimmed(Path), {}};
  }
  return std::make_unique<THeadlessKey>(*this, id, Write);
}

}  // namespace ui::headless
