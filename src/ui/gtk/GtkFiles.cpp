// The GTK backend's files: the POSIX ones (ui/posix/PosixFiles.h), as they are.
#include "ui/BackendServices.h"
#include "ui/gtk/GtkBackend.h"
#include "ui/posix/PosixFiles.h"

namespace ui::gtk {

namespace {

class TGtkFileSystem : public IFileSystem {
 public:
  std::optional<std::string> ReadFileBytes(const std::string& path) override {
    return posix::ReadFileBytes(path);
  }
  void ForceDirectories(const std::string& path) override { posix::ForceDirectories(path); }
  void WriteFileAtomically(const std::string& path, const std::string& bytes) override {
    posix::WriteFileAtomically(path, bytes);
  }
  void AppendFileBytes(const std::string& path, const std::string& bytes) override {
    posix::AppendFileBytes(path, bytes);
  }
  bool DeleteFile(const std::string& path) override { return posix::DeleteFile(path); }
};

}  // namespace

std::unique_ptr<IFileSystem> NewFileSystem() { return std::make_unique<TGtkFileSystem>(); }

}  // namespace ui::gtk
