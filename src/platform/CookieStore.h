#pragma once
// The cookies the game sets for a web site before showing its pages. A
// host whose embedded browser shares the system's cookie jar would write
// them there; here no browser is embedded and an outside browser keeps its
// own jar, so they stay in this process's memory, and the first one set
// says so on the log. Values are kept as given (the game's code page).
#include <map>
#include <string>
#include <utility>

namespace plat {

class CookieStore {
 public:
  // The one store of the program.
  static CookieStore& Current();

  // Sets (or replaces) the cookie name for the address.
  void Set(const std::string& address, const std::string& name, const std::string& value);
  // False when the address has no cookie of that name.
  bool Get(const std::string& address, const std::string& name, std::string* value) const;
  size_t Count() const { return cookies_.size(); }
  void Clear() { cookies_.clear(); }

 private:
  std::map<std::pair<std::string, std::string>, std::string> cookies_;
  bool told_ = false;
};

}  // namespace plat
