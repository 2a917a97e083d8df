#pragma once
// The pane gallery's papers and paper map: a writable letter and a centred
// read-only sign from recorded packets, and the paper map of picture 0. The
// sample data set holds no paper pictures (the in-process server sends no
// paper), so the gallery adds the tests' pictures to its archives first.
// F12 opens both papers with the paper map over them (a key hides the map).
// Headless, all three are opened, shown for a few passes and closed, the
// letter's answer printed.
#include <string>
#include <vector>

#include "support/formats/ArchiveWriter.h"

class EventDispatcher;
class FastFile;
class Pane;
class ScreenPane;

namespace gallery {

// Reopens an archive from memory with the entries added (replacing those of
// the same name); the bytes stay for the rest of the run.
void ReopenArchiveWith(FastFile* archive, std::vector<qvfmt::ArchiveEntry> extra);

// Reopens the main archive and "national.dat" from memory with the papers'
// test pictures added; call right after the archives open, before anything
// reads a picture from them.
void AddPaperPictures();
// A pane taking F12 under the root; the caller destroys it.
Pane* CreatePaperKeys(Pane* root);
// Headless: both papers shown, with shot a screenshot of them, then the
// paper map; then the letter answered, the sign closed and the map hidden
// by a key. Returns the summary line.
std::string RunPapers(EventDispatcher* dispatcher, ScreenPane* root, bool shot);
// The paper map and the pictures' caches go (before the archives close).
void ClosePapers();

}  // namespace gallery
