// libFuzzer targets of the picture decoders (build with clang and
// -DQV_FUZZ=ON); one program per format, chosen at compile time. The
// bounded runs in test_display cover CI.
#include <cstdlib>

#include "display/EFAImage.h"
#include "display/EffectImagePool.h"
#include "display/MpfImage.h"
#include "display/epfutil.h"
#include "display/jpegutil.h"
#include "display/pcxutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!QV_IMAGE_FUZZ(data, size)) std::abort();
  return 0;
}
