// qv-archive: lists, extracts and builds the program's data archives, and
// expands compressed buffers. It reads archives with the program's own
// reader and writes them with the shared archive writer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Compressor.h"
#include "core/FastFile.h"
#include "platform/File.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/CompressedBufferWriter.h"

namespace fs = std::filesystem;

namespace {
// Prints every command form and returns 2, the status main uses for a command line that matches no
// form; a matched command that fails returns 1.
int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  qv-archive list ARCHIVE\n"
               "  qv-archive extract ARCHIVE FOLDER [NAME...]\n"
               "  qv-archive pack FOLDER ARCHIVE [--scrambled]\n"
               "  qv-archive expand INPUT OUTPUT\n"
               "  qv-archive compress INPUT OUTPUT\n");
  return 2;
}

// Prints the reader's own error text on failure, so each command can simply return 1.
bool OpenArchive(FastFile& archive, const std::string& path) {
  if (archive.OpenHostPath(path)) return true;
  std::fprintf(stderr, "qv-archive: %s: %s\n", path.c_str(), archive.LastError().c_str());
  return false;
}

int List(const std::string& path) {
  FastFile archive;
  if (!OpenArchive(archive, path)) return 1;
  // Summed in 64 bits so that many large entries cannot wrap the total, and cast to unsigned long
  // long to match %llu.
  uint64_t total = 0;
  for (size_t i = 0; i < archive.EntryCount(); ++i) {
    std::printf("%10u  %s\n", archive.EntrySize(i), archive.EntryName(i));
    total += archive.EntrySize(i);
  }
  std::printf("%zu entries, %llu bytes%s\n", archive.EntryCount(), static_cast<unsigned long long>(total),
              archive.IsScrambled() ? ", scrambled directory" : "");
  return 0;
}

// An entry name becomes a file name only when it cannot reach outside the
// target folder.
bool SafeFileName(const char* name) {
  // The empty name and any name starting with a dot ("." and ".." included) are refused, as is any
  // name holding a control character, '/', '\\' or ':'. So "../x", "a/b" and "C:x" never become
  // paths.
  if (!name[0] || name[0] == '.') return false;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 32 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

int Extract(const std::string& path, const std::string& folder, const std::vector<std::string>& names) {
  FastFile archive;
  if (!OpenArchive(archive, path)) return 1;
  std::error_code ec;
  // An error here is ignored; a folder that cannot be made shows up as a failed write for each
  // entry.
  fs::create_directories(folder, ec);
  std::vector<std::string> wanted = names;
  // With no names given, every entry is extracted, in directory order.
  if (wanted.empty())
    for (size_t i = 0; i < archive.EntryCount(); ++i) wanted.emplace_back(archive.EntryName(i));
  int status = 0;
  for (const std::string& name : wanted) {
    // The entry is opened before its name is checked, so a missing name is reported as absent;
    // every later path closes the handle.
    FastFileHandle* h = archive.OpenEntry(name.c_str());
    if (!h) {
      std::fprintf(stderr, "qv-archive: %s: no entry %s\n", path.c_str(), name.c_str());
      status = 1;
      continue;
    }
    if (!SafeFileName(name.c_str())) {
      std::fprintf(stderr, "qv-archive: entry name %s is not a safe file name; skipped\n", name.c_str());
      FastFile::CloseEntry(h);
      status = 1;
      continue;
    }
    std::string out = folder + "/" + name;
    // A failed write sets the status to 1, but the loop goes on to the remaining entries.
    if (!plat::AtomicWriteFile(out, archive.GetData(h), static_cast<size_t>(FastFile::GetSize(h)))) {
      std::fprintf(stderr, "qv-archive: cannot write %s\n", out.c_str());
      status = 1;
    }
    FastFile::CloseEntry(h);
  }
  // 0 only when every wanted entry existed, had a safe name and was written.
  return status;
}

int Pack(const std::string& folder, const std::string& path, bool scrambled) {
  std::vector<qvfmt::ArchiveEntry> entries;
  std::error_code ec;
  // Only regular files at the folder's top level are packed, each under its bare file name.
  // Iteration errors land in ec, which is checked once the loop ends.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file()) continue;
    qvfmt::ArchiveEntry entry;
    entry.name = e.path().filename().string();
    if (!plat::ReadWholeFile(e.path().string(), entry.data)) {
      std::fprintf(stderr, "qv-archive: cannot read %s\n", e.path().c_str());
      return 1;
    }
    entries.push_back(std::move(entry));
  }
  if (ec) {
    std::fprintf(stderr, "qv-archive: cannot list %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  // Taken before the move, after which the contents of entries are unspecified.
  size_t count = entries.size();
  if (!qvfmt::BuildArchive(std::move(entries), scrambled ? qvfmt::ArchiveLayout::Scrambled : qvfmt::ArchiveLayout::Plain,
                           bytes, &error)) {
    std::fprintf(stderr, "qv-archive: %s\n", error.c_str());
    return 1;
  }
  if (!plat::AtomicWriteFile(path, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "qv-archive: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%zu entries, %zu bytes\n", count, bytes.size());
  return 0;
}

int Expand(const std::string& in, const std::string& out) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(in, bytes)) {
    std::fprintf(stderr, "qv-archive: cannot read %s\n", in.c_str());
    return 1;
  }
  // Refuses an input whose size times Compressor::kExpansion would pass the int32 maximum, which
  // also keeps the cast to int32_t below in range.
  if (bytes.size() > 0x7FFFFFFF / Compressor::kExpansion) {
    std::fprintf(stderr, "qv-archive: %s is too large\n", in.c_str());
    return 1;
  }
  Compressor compressor;
  const uint8_t* data = nullptr;
  int32_t size = 0;
  if (!compressor.Decompress(bytes.data(), static_cast<int32_t>(bytes.size()), &data, &size)) {
    std::fprintf(stderr, "qv-archive: %s is not a valid compressed buffer\n", in.c_str());
    return 1;
  }
  if (!plat::AtomicWriteFile(out, data, static_cast<size_t>(size))) {
    std::fprintf(stderr, "qv-archive: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
int CompressFile(const std::string& in, const std::string& out) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(in, bytes)) {
    std::fprintf(stderr, "qv-archive: cannot read %s\n", in.c_str());
    return 1;
  }
  // The whole input is compressed in memory and written in one piece.
  std::vector<uint8_t> packed = qvfmt::CompressBuffer(bytes.data(), bytes.size());
  if (!plat::AtomicWriteFile(out, packed.data(), packed.size())) {
    std::fprintf(stderr, "qv-archive: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  // Every form needs an exact argument count; anything else falls through to the usage text.
  std::vector<std::string> args(argv + 2, argv + argc);
  // Any exception a command throws is reported as running out of memory, and the run ends with
  // status 1.
  try {
    if (cmd == "list" && args.size() == 1) return List(args[0]);
    if (cmd == "extract" && args.size() >= 2)
      return Extract(args[0], args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    // The optional third argument of pack must be exactly --scrambled.
    if (cmd == "pack" && (args.size() == 2 || (args.size() == 3 && args[2] == "--scrambled")))
      return Pack(args[0], args[1], args.size() == 3);
    if (cmd == "expand" && args.size() == 2) return Expand(args[0], args[1]);
    if (cmd == "compress" && args.size() == 2) return CompressFile(args[0], args[1]);
  } catch (...) {
    std::fprintf(stderr, "qv-archive: out of memory\n");
    return 1;
  }
  // Reached for an unknown command or a wrong number of arguments.
  return Usage();
}
