// The GTK backend's files: the POSIX ones (ui/posix/PosixFiles.h), as they are.
#include "ui/BackendServices.h"
#include "ui/gtk/GtkBackend.h"
#include "ui/posix/PosixFiles.h"

namespace ui::gtk {

namespace {

// Adapts the IFileSystem interface to the POSIX file functions: each override passes its arguments
// on unchanged and adds no handling of its own, so results and failures are those of the posix
// function behind it.
class TGtkFileSystem : public IFileSystem {
 public:
  std::optional<std::string> ReadFileBytes(const std::string& Path) override {
    return posix::ReadFileBytes(Path);
  }
  void ForceDirectories(const std::string& Path) override { posix::ForceDirectories(Path); }
  void WriteFileAtomically(const std::string& Path, const std::string& Bytes) override {
    posix::WriteFileAtomically(Path, Bytes);
  }
  void AppendFileBytes(const std::string& Path, const std::string& Bytes) override {
    posix::AppendFileBytes(Path, Bytes);
  }
  bool DeleteFile(const std::string& Path) override { return posix::DeleteFile(Path); }
};

}  // namespace

// The class has no fields, so objects from separate calls share nothing through it.
std::unique_ptr<IFileSystem> NewFileSystem() { return std::make_unique<TGtkFileSystem>(); }

}  // namespace ui::gtk
