// Entry point of the program: the development settings are read here, once,
// and everything else lives in the application object.
#include <cstdlib>

#include "app/AppOptions.h"
#include "app/QorvinApp.h"

int main() {
  return QorvinMain(ReadAppOptions([](const char* name) -> const char* { return std::getenv(name); }));
}
