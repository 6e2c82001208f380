// The settings file's text form: an INI document that keeps every line it was read with, so
// a rewrite changes only the values it sets, and the typed readers that turn a stored text
// into a setting (or its default). Pure: no file access, no exceptions.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Sections and keys match without regard to ASCII letter case; the first of duplicate
// sections or keys wins. Values are read with blanks (spaces, tabs) around them trimmed, as
// INI readers usually do. Lines that are neither a section header nor a key (comments, text
// without '=') are kept as they are. Parsing and every lookup run in time linear in the
// size of the text.
class TSettingsFile {
 public:
  TSettingsFile() = default;
  // Accepts any bytes: UTF-8 with or without its byte-order mark, UTF-16 (little or big
  // endian) with its byte-order mark, CR, LF or CRLF line ends, NUL bytes.
  explicit TSettingsFile(std::string_view Text);

  std::optional<std::string> ReadString(std::string_view Section, std::string_view Key) const;
  // Replaces the value of an existing key on its own line (keeping the key's letter case),
  // or adds the key at the end of its section, or adds the section at the end of the file
  // with one empty line before it.
  void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
  // The document with CRLF line ends (a Windows text file), in the encoding it was read in,
  // byte-order mark included. Text that is not valid UTF-16 comes back as it was read.
  std::string Text() const;

 private:
  struct TLine {
    std::string Raw;   // the line without its line end
    int Kind = 0;      // 0 other, 1 section header, 2 key
    std::string Name;  // section name or key, trimmed, in its own letter case
    size_t ValueAt = 0;  // key lines: where the value starts in Raw (after '=')
  };
  static TLine Classify(std::string Raw);
  // Index of the header line of the first section with this name, or npos.
  size_t FindSection(std::string_view Section) const;
  // End of the section whose header is at index header: the next header, or the line count.
  size_t SectionEnd(size_t Header) const;

  enum TEncoding { enUtf8, enUtf8Bom, enUtf16Le, enUtf16Be };
  TEncoding Encoding_ = enUtf8;
  std::string OddByte_;  // UTF-16 read with an odd byte count: the last byte, written back
  std::vector<TLine> Lines_;
};

// Integer: missing, empty, or not a whole decimal number that fits 32 bits (an optional
// sign, then digits) gives the default.
int32_t ReadIntegerSetting(const std::optional<std::string>& Value, int32_t Def);
// Boolean: missing or empty gives the default; otherwise true exactly when the first
// character is '1'.
bool ReadBoolSetting(const std::optional<std::string>& Value, bool Def);

// Where the settings file lives: LocalAppData (the LOCALAPPDATA variable) when it is set,
// else the shell's per-user folder with a folder named after the application, else the
// executable's folder. Windows separators; a trailing separator is not doubled.
std::string SettingsFilePathFor(const std::string& LocalAppData, const std::string& ShellFolder,
                                const std::string& ExePath, const std::string& AppName);
// Where the settings file lives on a platform with a per-user config folder (the XDG
// config home): "<configHome>/lullwick/Lullwick.cfg", a trailing '/' not doubled.
std::string ConfigSettingsFilePath(const std::string& ConfigHome);
// The folder part of a path (everything before the last '\' or '/'), "" when there is none.
std::string FolderOf(const std::string& Path);
