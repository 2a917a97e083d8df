#pragma once
// What must hold of a text editor after every public operation: the runs
// cover the text, the style counts equal the runs that use them, the line
// table equals a fresh layout of the same text, and the selection lies in
// the text on character boundaries. Returns "" when all hold, else what
// failed first.
#include <string>

class TextEditPane;

std::string CheckTextEditInvariants(TextEditPane& editor);
