#pragma once
// The stage of the damage-notice tests: the program started on its own
// sample data set, built into a folder and then damaged, and played by input
// scripts from the terminal through START into the story; what the main
// menu shows when the session has ended for the damage.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/InputScript.h"
#include "support/formats/ArchiveWriter.h"

namespace damage_stage {

// Builds the sample data set into folder with the builder program; with
// introSeen, the intro is marked as seen there, so that Escape cuts it
// short. False, with the reason in error, when either fails.
bool BuildSampleData(const std::string& builder, const std::string& folder, bool introSeen, std::string* error);

// Writes the archive again after edit has changed its entries (false when
// the archive cannot be read or written, or edit refuses).
bool EditArchive(const std::string& archivePath, const std::function<bool(std::vector<qvfmt::ArchiveEntry>&)>& edit);
// The same for one entry, which must be there.
bool ChangeArchiveEntry(const std::string& archivePath, const std::string& entry,
                        const std::function<bool(std::vector<uint8_t>&)>& damage);

// The play-through's (play-through.txt in playFolder) first parts: the
// terminal, and the way through START and character creation before the
// new game's intro.
bool PlayThroughStart(const std::string& playFolder, std::vector<plat::InputStep>* terminal,
                      std::vector<plat::InputStep>* start, std::string* error);
// The steps of the play-through's named parts, in the order named, without
// their screenshots.
bool PlayThroughParts(const std::string& playFolder, const std::vector<std::string>& parts,
                      std::vector<plat::InputStep>* out, std::string* error);
// Steps of the test's own, written as a script file of that name in the
// test output folder (so that a failure's line can be read there).
bool OwnSteps(const std::string& name, const std::string& text, std::vector<plat::InputStep>* out, std::string* error);
// The new game's intro, seen before, cut short by Escape.
bool IntroCutShort(std::vector<plat::InputStep>* out, std::string* error);
// The way into the story of a data set whose intro has been seen: the
// terminal, START, character creation and the intro cut short.
bool StepsToStory(const std::string& playFolder, std::vector<plat::InputStep>* out, std::string* error);

// The sample data set built into folder with the intro seen, and the steps
// into its story followed by the test's own (OwnSteps, under name).
bool StoryAndOwnSteps(const std::string& builder, const std::string& playFolder, const std::string& folder,
                      const std::string& name, const std::string& text, std::vector<plat::InputStep>* out,
                      std::string* error);

// The texts of the open alerts.
std::vector<std::string> AlertTexts();
// The main menu is up and the game screen gone.
bool OnMenu();

// Plays the steps on the program started on the data folder, headless, on
// the fake clock; each check runs when the step after the one it is named
// for begins. The names of the steps reached; the script's failure fails
// the test.
std::vector<std::string> Play(const std::string& dataFolder, std::vector<plat::InputStep> steps,
                              const std::map<std::string, std::function<void()>>& checks);

}  // namespace damage_stage
