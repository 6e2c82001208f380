// Whole-file reads, folder creation, the atomic replacement of a file's content and appends
// flushed to the disk.
#include "ui/win32/WinApi.h"

#include <cstdint>
#include <cwchar>
#include <string_view>

#include "ui/Services.h"
#include "ui/TempFiles.h"
#include "ui/win32/WinBackend.h"
#include "ui/win32/WinHandles.h"
#include "ui/win32/WinText.h"

namespace ui::win32 {

namespace {

class TWin32FileSystem : public IFileSystem {
 public:
  std::optional<std::string> ReadFileBytes(const std::string& path) override;
  void ForceDirectories(const std::string& path) override;
  void WriteFileAtomically(const std::string& path, const std::string& bytes) override;
  void AppendFileBytes(const std::string& path, const std::string& bytes) override;
  bool DeleteFile(const std::string& path) override;
};

[[noreturn]] void Fail(const std::string& what, const std::string& path, DWORD error) {
  const std::string reason = SystemMessage(error);
  throw EFileError(what + " \"" + path + "\": " + reason, reason);
}

// The folder part of a path ('\' or '/' separated); empty when there is none.
std::wstring FolderOf(const std::wstring& path) {
  size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {};
  return path.substr(0, cut);
}

std::wstring NameOf(const std::wstring& path) {
  size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

bool IsFolder(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsHex(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool SameText(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE) == CSTR_EQUAL;
}

bool AllHex(std::wstring_view s) {
  for (wchar_t c : s)
    if (!IsHex(c)) return false;
  return true;
}

// The temporary files this backend makes for a target: the toolkit's (TempFileName) now,
// and "lw<1 to 4 hex digits>.tmp" from GetTempFileNameW in earlier versions.
bool IsOwnTempName(std::wstring_view entry, std::wstring_view name) {
  if (IsTempFileFor(Narrow(std::wstring(entry)), Narrow(std::wstring(name)), true)) return true;
  constexpr std::wstring_view kExt = L".tmp";
  if (entry.size() <= kExt.size() || !SameText(entry.substr(entry.size() - kExt.size()), kExt))
    return false;
  const std::wstring_view stem = entry.substr(0, entry.size() - kExt.size());
  return stem.size() >= 3 && stem.size() <= 6 && SameText(stem.substr(0, 2), L"lw") &&
         AllHex(stem.substr(2));
}

// Removes the leftovers of interrupted writes of name in folder. A temporary file that
// another write (a second copy of the program) still holds open cannot be deleted and stays.
void RemoveStaleTempFiles(const std::wstring& folder, const std::wstring& name) {
  const std::wstring base = folder.empty() ? std::wstring(L".") : folder;
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileExW((base + L"\\*.tmp").c_str(), FindExInfoBasic, &found,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (IsOwnTempName(found.cFileName, name)) DeleteFileW((base + L"\\" + found.cFileName).c_str());
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

// Writes every byte (in chunks WriteFile takes) and flushes them to the disk; throws
// EFileError naming path on the first failure.
void WriteAllAndFlush(HANDLE file, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = DWORD(bytes.size() - done > 0x40000000 ? 0x40000000 : bytes.size() - done);
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
      Fail("Cannot write", path, GetLastError());
    done += wrote;
  }
  if (!FlushFileBuffers(file)) Fail("Cannot write", path, GetLastError());
}

// A temporary file being written, open without sharing (so that another copy's clean-up
// leaves it be), and deleted unless it was moved into place. The handle closes before the
// delete: an open unshared file cannot be deleted, and a failed write (a full disk) would
// leave it behind.
class TTempFile {
 public:
  TTempFile(TFile file, std::wstring path) : file_(std::move(file)), path_(std::move(path)) {}
  ~TTempFile() {
    file_.reset();
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  HANDLE Handle() const { return file_.get(); }
  void Close() { file_.reset(); }
  void Committed() { path_.clear(); }

 private:
  TFile file_;
  std::wstring path_;
};

}  // namespace

std::optional<std::string> TWin32FileSystem::ReadFileBytes(const std::string& path) {
  TFile f(FileOrNull(CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!f) {
    const DWORD e = GetLastError();
    // Only these mean "no such file"; a lock, a denial or a folder in its place is a file
    // that exists and could not be read.
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return std::nullopt;
    Fail("Cannot read", path, e);
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(f.get(), &size)) Fail("Cannot read", path, GetLastError());
  if (size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF) Fail("Cannot read", path, ERROR_FILE_TOO_LARGE);
  std::string bytes(size_t(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(f.get(), bytes.data() + done, DWORD(bytes.size() - done), &got, nullptr))
      Fail("Cannot read", path, GetLastError());
    if (got == 0) break;  // the file shrank while we read
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void TWin32FileSystem::ForceDirectories(const std::string& path) {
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

void TWin32FileSystem::WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const std::wstring target = Widen(path);
  const std::wstring folder = FolderOf(target);
  const std::wstring name = NameOf(target);
  RemoveStaleTempFiles(folder, name);
  // Beside the target, so the final move stays on one volume and is one step.
  const std::wstring prefix = folder.empty() ? std::wstring() : folder + L"\\";
  const std::string narrowName = Narrow(name);
  static uint32_t counter = 0;
  TFile f;
  std::wstring temp;
  for (int attempt = 0; !f && attempt < 16; ++attempt) {
    const uint32_t id = uint32_t(GetTickCount64()) ^ (GetCurrentProcessId() << 16) ^ ++counter;
    temp = prefix + Widen(TempFileName(narrowName, id));
    // Not shared while it is written: a cleanup by another copy of the program leaves it be.
    f = TFile(FileOrNull(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!f && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!f) Fail("Cannot write", path, GetLastError());
  TTempFile tempFile(std::move(f), temp);
  WriteAllAndFlush(tempFile.Handle(), bytes, path);
  tempFile.Close();
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail("Cannot replace", path, GetLastError());
  tempFile.Committed();
}

void TWin32FileSystem::AppendFileBytes(const std::string& path, const std::string& bytes) {
  // Append-only access: the system puts every write at the end of the file, whatever other
  // writers do, and this handle can change nothing that is already there.
  TFile f(FileOrNull(CreateFileW(Widen(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!f) Fail("Cannot write", path, GetLastError());
  WriteAllAndFlush(f.get(), bytes, path);
}

bool TWin32FileSystem::DeleteFile(const std::string& path) {
  const std::wstring w = Widen(path);
  if (::DeleteFileW(w.c_str())) return true;
  const DWORD e = GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

std::unique_ptr<IFileSystem> NewFileSystem() { return std::make_unique<TWin32FileSystem>(); }

}  // namespace ui::win32
