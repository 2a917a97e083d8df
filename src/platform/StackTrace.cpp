/*
 * Walks and names the calling thread's stack through the C library's backtrace and the dynamic
 * loader. CaptureStack gathers raw return addresses, and ModuleNameFor, ModuleSegmentFor and
 * SymbolFor each resolve one address on their own. The segment lookup finds the module's load bias
 * through its link map entry, then picks the same module out of the program-header walk by that
 * bias.
 */
#include "platform/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

namespace plat {

// The local buffer caps the capture at 256 entries. For maxFrames 10 and skip 2 it asks for 13
// frames and copies from buf[3] on. At most 10 come back, and fewer when the stack is shallower or
// maxFrames + skip + 1 passes 256.
int CaptureStack(void** frames, int maxFrames, int skip) {
  if (maxFrames <= 0) return 0;
  void* buf[256];
  int want = maxFrames + skip + 1;
  if (want > 256) want = 256;
  int n = backtrace(buf, want);
  int first = skip + 1;  // this function's own frame
  int count = 0;
  for (int i = first; i < n && count < maxFrames; ++i) frames[count++] = buf[i];
  return count;
}

// Only the part after the last slash is kept, so "/usr/lib/libm.so.6" gives "libm.so.6".
std::string ModuleNameFor(const void* address) {
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  const char* slash = std::strrchr(info.dli_fname, '/');
  return slash ? slash + 1 : info.dli_fname;
}

namespace {

struct SegmentSearch {
  uintptr_t address = 0;
  uintptr_t base = 0;
  int32_t segment = 0;
  uintptr_t offset = 0;
};

// This is the callback for dl_iterate_phdr; returning 1 stops the walk and makes it return 1.
// Segments are counted over PT_LOAD headers only, and the address is first made an offset from the
// module's bias, as p_vaddr is.
int FindSegment(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<SegmentSearch*>(data);
  if (info->dlpi_addr != search->base) return 0;
  const uintptr_t offset = search->address - info->dlpi_addr;
  int32_t index = 0;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    ++index;
    const uintptr_t size = header.p_memsz > header.p_filesz ? header.p_memsz : header.p_filesz;
    // The segment's end counts as inside it.
    if (offset >= header.p_vaddr && offset - header.p_vaddr <= size) {
      search->segment = index;
      search->offset = offset - header.p_vaddr;
      return 1;
    }
  }
  return 0;
}

}  // namespace

bool ModuleSegmentFor(const void* address, std::string* moduleFile, int32_t* segment, uintptr_t* offset) {
  Dl_info info;
  link_map* map = nullptr;
  if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return false;
  // The main program has no name of its own in the loader's list.
  const char* file = info.dli_fname;
  if (!file || !*file) return false;
  SegmentSearch search;
  search.address = reinterpret_cast<uintptr_t>(address);
  search.base = map->l_addr;
  if (!dl_iterate_phdr(&FindSegment, &search)) return false;
  if (moduleFile) *moduleFile = file;
  if (segment) *segment = search.segment;
  if (offset) *offset = search.offset;
  return true;
}

// The displacement is the byte distance from the symbol's start. A name the demangler rejects is
// returned as the loader gives it.
std::string SymbolFor(const void* address, ptrdiff_t* displacement) {
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_sname) return {};
  if (displacement)
    *displacement = static_cast<const char*>(address) - static_cast<const char*>(info.dli_saddr);
  int status = 0;
  char* dem = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  std::string name = (status == 0 && dem) ? dem : info.dli_sname;
  std::free(dem);
  return name;
}

}  // namespace plat
