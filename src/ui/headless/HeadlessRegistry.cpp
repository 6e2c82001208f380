// The per-user registry in memory: keys and values compare without case, as on Windows.
#include "ui/Services.h"
#include "ui/headless/HeadlessServices.h"

namespace ui::headless {

namespace {

std::string Trimmed(const std::string& path) {
  size_t b = path.find_first_not_of('\\'), e = path.find_last_not_of('\\');
  if (b == std::string::npos) return "";
  return path.substr(b, e - b + 1);
}

// Registry paths compare without case and without outer separators.
std::string KeyId(const std::string& path) { return Lower(Trimmed(path)); }

class THeadlessKey : public IRegistryKey {
 public:
  THeadlessKey(THeadlessRegistry& registry, std::string id, bool write)
      : registry_(registry), id_(std::move(id)), write_(write) {}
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
    if (!write_ || !k || registry_.WritesFail)
      throw ERegistryException("Failed to set data for '" + name + "'");
    auto it = k->Values.find(Lower(name));
    if (it == k->Values.end()) k->Values[Lower(name)] = TRegValue{name, value};
    else it->second.Data = value;
  }
  bool DeleteValue(const std::string& name) override {
    TRegKey* k = Key();
    if (!write_ || !k) return false;
    auto it = k->Values.find(Lower(name));
    if (it == k->Values.end() || registry_.DeletesFail) return false;
    k->Values.erase(it);
    return true;
  }

 private:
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
  Keys["software\\microsoft\\windows\\currentversion\\run"] =
      TRegKey{"Software\\Microsoft\\Windows\\CurrentVersion\\Run", {}};
}

std::unique_ptr<IRegistryKey> THeadlessRegistry::OpenKey(const std::string& path, bool write,
                                                         bool canCreate) {
  if (OpenFails) return nullptr;
  const std::string id = KeyId(path);
  if (Keys.find(id) == Keys.end()) {
    if (!(write && canCreate)) return nullptr;
    Keys[id] = TRegKey{Trimmed(path), {}};
  }
  return std::make_unique<THeadlessKey>(*this, id, write);
}

}  // namespace ui::headless
