// The host's browser component: none can be embedded on Linux.
#include "platform/BrowserBackend.h"

namespace plat {

std::unique_ptr<BrowserBackend> MakeBrowserBackend() { return std::make_unique<NullBrowserBackend>(); }

}  // namespace plat
