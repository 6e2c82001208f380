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
  std::optional<std::string> ReadFileBytes(const std::string& Path) override;
  void ForceDirectories(const std::string& Path) override;
  void WriteFileAtomically(const std::string& Path, const std::string& Bytes) override;
  void AppendFileBytes(const std::string& Path, const std::string& Bytes) override;
  bool DeleteFile(const std::string& Path) override;
};

[[noreturn]] void Fail(const std::string& What, const std::string& Path, DWORD Error) {
  const std::string reason = SystemMessage(Error);
  throw EFileError(What + " \"" + Path + "\": " + reason, reason);
}

// The folder part of a path ('\' or '/' separated); empty when there is none.
std::wstring FolderOf(const std::wstring& Path) {
  size_t cut = Path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return {};
  return Path.substr(0, cut);
}

std::wstring NameOf(const std::wstring& Path) {
  size_t cut = Path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? Path : Path.substr(cut + 1);
}

bool IsFolder(const std::wstring& Path) {
  DWORD a = GetFileAttributesW(Path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsHex(wchar_t C) {
  return (C >= L'0' && C <= L'9') || (C >= L'a' && C <= L'f') || (C >= L'A' && C <= L'F');
}

bool SameText(std::wstring_view A, std::wstring_view B) {
  return CompareStringOrdinal(A.data(), int(A.size()), B.data(), int(B.size()), TRUE) == CSTR_EQUAL;
}

bool AllHex(std::wstring_view S) {
  for (wchar_t c : S)
    if (!IsHex(c)) return false;
  return true;
}

// The temporary files this backend makes for a target: the toolkit's (TempFileName) now,
// and "lw<1 to 4 hex digits>.tmp" from GetTempFileNameW in earlier versions.
bool IsOwnTempName(std::wstring_view Entry, std::wstring_view Name) {
  if (IsTempFileFor(Narrow(std::wstring(Entry)), Narrow(std::wstring(Name)), true)) return true;
  constexpr std::wstring_view kExt = L".tmp";
  if (Entry.size() <= kExt.size() || !SameText(Entry.substr(Entry.size() - kExt.size()), kExt))
    return false;
  const std::wstring_view stem = Entry.substr(0, Entry.size() - kExt.size());
  return stem.size() >= 3 && stem.size() <= 6 && SameText(stem.substr(0, 2), L"lw") &&
         AllHex(stem.substr(2));
}

// Removes the leftovers of interrupted writes of name in folder. A temporary file that
// another write (a second copy of the program) still holds open cannot be deleted and stays.
void RemoveStaleTempFiles(const std::wstring& Folder, const std::wstring& Name) {
  const std::wstring base = Folder.empty() ? std::wstring(L".") : Folder;
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileExW((base + L"\\*.tmp").c_str(), FindExInfoBasic, &found,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (IsOwnTempName(found.cFileName, Name)) DeleteFileW((base + L"\\" + found.cFileName).c_str());
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

// Writes every byte (in chunks WriteFile takes) and flushes them to the disk; throws
// EFileError naming path on the first failure.
void WriteAllAndFlush(HANDLE File, const std::string& Bytes, const std::string& Path) {
  size_t done = 0;
  while (done < Bytes.size()) {
    DWORD chunk = DWORD(Bytes.size() - done > 0x40000000 ? 0x40000000 : Bytes.size() - done);
    DWORD wrote = 0;
    if (!WriteFile(File, Bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0)
      Fail("Cannot write", Path, GetLastError());
    done += wrote;
  }
  if (!FlushFileBuffers(File)) Fail("Cannot write", Path, GetLastError());
}

// A temporary file being written, open without sharing (so that another copy's clean-up
// leaves it be), and deleted unless it was moved into place. The handle closes before the
// delete: an open unshared file cannot be deleted, and a failed write (a full disk) would
// leave it behind.
class TTempFile {
 public:
  TTempFile(TFile File, std::wstring Path) : file_(std::move(File)), path_(std::move(Path)) {}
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

std::optional<std::string> TWin32FileSystem::ReadFileBytes(const std::string& Path) {
  TFile f(FileOrNull(CreateFileW(Widen(Path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!f) {
    const DWORD e = GetLastError();
    // Only these mean "no such file"; a lock, a denial or a folder in its place is a file
    // that exists and could not be read.
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return std::nullopt;
    Fail("Cannot read", Path, e);
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(f.get(), &size)) Fail("Cannot read", Path, GetLastError());
  if (size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF) Fail("Cannot read", Path, ERROR_FILE_TOO_LARGE);
  std::string bytes(size_t(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(f.get(), bytes.data() + done, DWORD(bytes.size() - done), &got, nullptr))
      Fail("Cannot read", Path, GetLastError());
    if (got == 0) break;  // the file shrank while we read
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void TWin32FileSystem::ForceDirectories(const std::string& Path) {
  std::wstring w = Widen(Path);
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
    Fail("Cannot create the folder", Path, e);
  }
}

void TWin32FileSystem::WriteFileAtomically(const std::string& Path, const std::string& Bytes) {
  const std::wstring target = Widen(Path);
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
  if (!f) Fail("Cannot write", Path, GetLastError());
  TTempFile tempFile(std::move(f), temp);
  WriteAllAndFlush(tempFile.Handle(), Bytes, Path);
  tempFile.Close();
  if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Fail("Cannot replace", Path, GetLastError());
  tempFile.Committed();
}

void TWin32FileSystem::AppendFileBytes(const std::string& Path, const std::string& Bytes) {
  // Append-only access: the system puts every write at the end of the file, whatever other
  // writers do, and this handle can change nothing that is already there.
  TFile f(FileOrNull(CreateFileW(Widen(Path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!f) Fail("Cannot write", Path, GetLastError());
  WriteAllAndFlush(f.get(), Bytes, Path);
}

bool TWin32FileSystem::DeleteFile(const std::string& Path) {
  const std::wstring w = Widen(Path);
  if (::DeleteFileW(w.c_str())) return true;
  const DWORD e = GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

std::unique_ptr<IFileSystem> NewFileSystem() { return std::make_unique<TWin32FileSystem>(); }

}  // namespace ui::win32
