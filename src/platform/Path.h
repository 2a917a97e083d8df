#pragma once
#include <optional>
#include <string>
#include <string_view>

// The system names its files with backslash paths relative to the program's
// folder (".\adventure\save.dat"). This is the one place that maps them to
// the host: separators become '/', a leading ".\" goes, and every component
// is matched without regard to ASCII case. Names that come from data or from
// a server never leave the program's folder: absolute paths, ".." and names
// holding a NUL byte are refused. A backslash that is the trail byte of a
// double-byte character (Japanese code page) is part of the name. A name
// the program makes from game text (a hero's name, a server's) is code-page
// bytes; on the host it is spelled in UTF-8, and a name an older build wrote
// in the code page's bytes is still found (the UTF-8 one wins when both are
// there).
namespace plat {

void SetProgramFolder(const std::string& folder);
const std::string& ProgramFolder();

// ".\a\B.dat" -> "a/B.dat"; empty when the name is absolute or climbs out.
std::string NormalizePath(std::string_view systemPath);

// The host path of an existing file or folder inside the program's folder,
// found without regard to case; nullopt when there is none or the name is
// refused.
std::optional<std::string> FindFile(std::string_view systemPath);

// The host path of the first regular file, in byte order of the names, of
// an existing folder inside the program's folder whose name ends in suffix
// (ASCII case ignored, e.g. ".epf"); nullopt when there is none.
std::optional<std::string> FindFirstFileEndingIn(std::string_view systemFolder, std::string_view suffix);

// The host path for writing a file inside the program's folder: existing
// components are matched without regard to case, missing ones keep their
// spelling. Missing folders are created when createFolders is set. Empty
// when the name is refused.
std::string PathForWrite(std::string_view systemPath, bool createFolders = true);

}  // namespace plat
