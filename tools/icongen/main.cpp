// Build-time tool: writes the program file's icon (nine sizes, the largest as PNG) and, on
// request, every size as a PNG of its own for looking at.
//   icongen OUT.ico [--png-dir DIR]
#include <cstdio>
#include <string>
#include <vector>

#include "IcoFile.h"
#include "IconArt.h"
#include "Png.h"

namespace {

// All are at least 16, so RenderIcon keeps each size as given and the PNG names built from it stay
// distinct.
constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the && so the file is closed even after a short write; buffered bytes
  // may also fail only here.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, pngDir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // As the last argument, --png-dir has no value and falls through to the usage error.
    if (arg == "--png-dir" && i + 1 < argc) {
      pngDir = argv[++i];
    } else if (out.empty() && !arg.empty() && arg[0] != '-') {
      out = arg;
    } else {
      // An empty out marks bad arguments, such as a second output name; stopping here keeps a
      // later argument from filling it again.
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: icongen OUT.ico [--png-dir DIR]\n");
    return 2;
  }

  std::vector<icongen::TIconImage> images;
  for (int size : kSizes) images.push_back(icongen::RenderIcon(size));

  const std::vector<uint8_t> ico = icongen::BuildIco(images);
  if (ico.empty()) {
    std::fprintf(stderr, "icongen: cannot encode the icon\n");
    return 1;
  }
  if (!WriteFile(out, ico)) {
    std::fprintf(stderr, "icongen: cannot write %s\n", out.c_str());
    return 1;
  }
  if (!pngDir.empty()) {
    // The .ico is already on disk, so a failure here returns 1 but leaves it and any earlier PNGs
    // in place.
    for (const auto& image : images) {
      std::string path = pngDir + "/icon-" + std::to_string(image.Size) + ".png";
      const std::vector<uint8_t> png = icongen::EncodePng(image);
      if (png.empty() || !WriteFile(path, png)) {
        std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
