#include "platform/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>

namespace plat {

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

std::string ModuleNameFor(const void* address) {
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  const char* slash = std::strrchr(info.dli_fname, '/');
  return slash ? slash + 1 : info.dli_fname;
}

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
