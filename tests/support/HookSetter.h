#pragma once
// Tests replace one entry of an owner's hooks record and keep the others.
#include <utility>

template <class Owner, class Field, class Fn>
void SetHook(Owner& owner, Field Owner::Hooks::*field, Fn fn) {
  typename Owner::Hooks hooks = owner.GetHooks();
  hooks.*field = std::move(fn);
  owner.SetHooks(std::move(hooks));
}
