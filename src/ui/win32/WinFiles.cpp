// Whole-file reads, folder creation and the atomic replacement of a file's content.
#include "ui/win32/WinApi.h"

#include "ui/win32/WinBackend.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, DWORD error) {
  throw EFileError(what + " \"" + path + "\": " + SystemMessage(error));
}

// The folder part of a path ('\' or '/' separated); empty when there is none.
std::wstring FolderOf(const std::wstring& path) {
  size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {};
  return path.substr(0, cut);
}

bool IsFolder(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A temporary file that is deleted unless it was moved into place.
class TTempFile {
 public:
  explicit TTempFile(std::wstring path) : path_(std::move(path)) {}
  ~TTempFile() { if (!path_.empty()) DeleteFileW(path_.c_str()); }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  const std::wstring& Path() const { return path_; }
  void Committed() { path_.clear(); }

 private:
  std::wstring path_;
};

}  // namespace

std::optional<std::string> TWin32Backend::ReadFileBytes(const std::string& path) {
  TFile f(FileOrNull(CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!f) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(f.get(), &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF)
    return std::nullopt;
  std::string bytes(size_t(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(f.get(), bytes.data() + done, DWORD(bytes.size() - done), &got, nullptr))
      return std::nullopt;
    if (got == 0) break;  // the file shrank while we read
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void TWin32Backend::ForceDirectories(const std::string& path) {
  std::wstring w = Widen(path);
  while (!w.empty() && (w.back() == L'\\' || w.back() == L'/')) w.pop_back();
  if (w.empty() || IsFolder(w)) return;
  std::wstring parent = FolderOf(w);
  // Stop at a drive ("C:") or a share root; those are not ours to create.
  if (!parent.empty() && !(parent.size() == 2 && parent[1] == L':') && parent != L"\\" &&
      !IsFolder(parent))
    ForceDirectories(Narrow(parent));
  if (!CreateDirectoryW(w.c_str(), nullptr)) {
    DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS && IsFolder(w)) return;
    Fail("Cannot create the folder", path, e);
  }
}

void TWin32Backend::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::wstring target = Widen(path);
  std::wstring folder = FolderOf(target);
  wchar_t temp[MAX_PATH + 1] = {};
  // The temporary file must be on the same volume for the final move to be one step.
  if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"lw", 0, temp))
    Fail("Cannot create a temporary file for", path, GetLastError());
  TTempFile tempFile(temp);
  {
    TFile f(FileOrNull(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!f) Fail("Cannot write", path, GetLastError());
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD chunk = DWORD(bytes.size() - done > 0x40000000 ? 0x40000000 : bytes.size() - done);
      DWORD wrote = 0;
      if (!WriteFile(f.get(), bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
        Fail("Cannot write", path, GetLastError());
      done += wrote;
    }
    if (!FlushFileBuffers(f.get())) Fail("Cannot write", path, GetLastError());
  }
  if (!MoveFileExW(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail("Cannot replace", path, GetLastError());
  tempFile.Committed();
}

bool TWin32Backend::DeleteFile(const std::string& path) {
  std::wstring w = Widen(path);
  if (::DeleteFileW(w.c_str())) return true;
  DWORD e = GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

}  // namespace ui::win32
