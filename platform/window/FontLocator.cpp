/*
 * Settles which font file serves as the regular face and which as the bold one. The public entry
 * feeds the environment variable and a fixed list of paths to the overload that does the search:
 * override first, then the list in order, then a query to fontconfig. The first hit ends the
 * search, and out is written only on success.
 */
#include "platform/window/FontLocator.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform::window {
namespace fs = std::filesystem;
namespace {

// The error_code overload makes an unreadable or missing path yield false instead of throwing.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

// The bold face beside a regular one ("DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf").
fs::path BoldBeside(const fs::path& regular) {
  fs::path bold = regular.parent_path() / (regular.stem().string() + "-Bold" + regular.extension().string());
  return IsFile(bold) ? bold : regular;
}

fs::path AskFontconfig() {
  // The format prints the bare path with no newline, so the output needs no trimming.
  FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null", "r");
  if (!pipe) return {};
  char buffer[1024];
  std::string path;
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) path.append(buffer, n);
  pclose(pipe);
  return path;
}

}  // namespace

bool FontLocator::Find(FontFiles& out, std::string& error) {
  static const std::vector<fs::path> known = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
  };
  return Find(std::getenv(ENV_VARIABLE), known, true, out, error);
}

bool FontLocator::Find(const char* overridePath, const std::vector<fs::path>& candidates, bool askFontconfig,
                       FontFiles& out, std::string& error) {
  // An empty variable counts as unset. A bad override fails at once rather than falling through to
  // the list.
  if (overridePath && *overridePath) {
    if (!IsFile(overridePath)) {
      error = std::string(ENV_VARIABLE) + " names '" + overridePath + "', which is not a font file";
      return false;
    }
    out.regular = out.bold = overridePath;
    return true;
  }
  for (const fs::path& p : candidates) {
    if (!IsFile(p)) continue;
    out.regular = p;
    out.bold = BoldBeside(p);
    return true;
  }
  if (askFontconfig) {
    fs::path p = AskFontconfig();
    // fc-match answers with its nearest match even when the family is absent, so the extension is
    // checked too.
    if (IsFile(p) && (p.extension() == ".ttf" || p.extension() == ".otf")) {
      out.regular = p;
      out.bold = BoldBeside(p);
      return true;
    }
  }
  error = "no font for texts: none of the known paths exists";
  if (!candidates.empty()) error += " (" + candidates.front().string() + ", ...)";
  error += askFontconfig ? " and fc-match found none" : "";
  error += "; install Debian's fonts-dejavu-core or set " + std::string(ENV_VARIABLE) + " to a .ttf file";
  return false;
}

}  // namespace platform::window
