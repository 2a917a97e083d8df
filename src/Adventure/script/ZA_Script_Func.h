#pragma once

class ZA_Script_Scope;

// Registers the built-in functions that every script can call, in their
// fixed order, in the given (global) scope.
void ZA_RegisterBuiltInFunctions(ZA_Script_Scope* scope);
