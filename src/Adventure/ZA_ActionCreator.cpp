// The published maker of skills and spells.
#include "Adventure/ZA_ActionCreator.h"

namespace {
ZA_ActionCreator* g_creator = nullptr;
}

ZA_ActionCreator* ZA_ActionCreator::Get() { return g_creator; }

ZA_ActionCreator* ZA_ActionCreator::Set(ZA_ActionCreator* creator) {
  ZA_ActionCreator* previous = g_creator;
  g_creator = creator;
  return previous;
}
