// The damage-notice tests' stage: the data set, its damage, the steps into
// the story and the program's run.
#include "support/DamageNoticeStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/QorvinApp.h"
#include "core/FastFile.h"
#include "panels/BackPane.h"
#include "panes/AlertPane.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/InputScriptPlayer.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "support/TestOutput.h"

namespace {

// Every play-through helper rereads play-through.txt, so each call parses the file afresh and
// passes the loader's error through unchanged.
bool DamageStagePlayThrough(const std::string& playFolder, std::vector<plat::InputStep>* play, std::string* error) {
  return plat::LoadInputScript(playFolder + "/play-through.txt", play, error);
}

}  // namespace

namespace damage_stage {

bool BuildSampleData(const std::string& builder, const std::string& folder, bool introSeen, std::string* error) {
  // The builder's standard output is thrown away. Only the status from std::system decides the
  // result, and any nonzero status fails with the command line in error.
  const std::string command = builder + " " + folder + " >/dev/null";
  if (std::system(command.c_str()) != 0) {
    *error = "failed: " + command;
    return false;
  }
  // Without introSeen, the folder is left exactly as the builder made it.
  if (!introSeen) return true;
  // The adventure folder is created first; adv.mvi then gets the single line "intro".
  if (!plat::MakeFolder(folder + "/adventure") ||
      !plat::AtomicWriteFile(folder + "/adventure/adv.mvi", std::string("intro\n"))) {
    *error = "the intro cannot be marked as seen in " + folder;
    return false;
  }
  return true;
}

bool EditArchive(const std::string& archivePath, const std::function<bool(std::vector<qvfmt::ArchiveEntry>&)>& edit) {
  std::vector<qvfmt::ArchiveEntry> entries;
  {
    FastFile archive;
    if (!archive.OpenHostPath(archivePath)) return false;
    for (size_t i = 0; i < archive.EntryCount(); ++i) {
      // Each entry is copied out by name. One entry that cannot be opened aborts the whole edit
      // before anything is written.
      FastFileHandle* handle = archive.OpenEntry(archive.EntryName(i));
      if (!handle) return false;
      const uint8_t* data = archive.GetData(handle);
      const size_t size = static_cast<size_t>(FastFile::GetSize(handle));
      entries.push_back({archive.EntryName(i), std::vector<uint8_t>(data, data + size)});
      FastFile::CloseEntry(handle);
    }
  }
  std::vector<uint8_t> bytes;
  // Short-circuit order: if edit returns false, the build and the write are skipped and the file
  // on disk is left unchanged. The rebuilt archive always uses the Plain layout.
  return edit(entries) && qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes) &&
         plat::AtomicWriteFile(archivePath, bytes.data(), bytes.size());
}

bool ChangeArchiveEntry(const std::string& archivePath, const std::string& entry,
                        const std::function<bool(std::vector<uint8_t>&)>& damage) {
  return EditArchive(archivePath, [&](std::vector<qvfmt::ArchiveEntry>& entries) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&entry](const qvfmt::ArchiveEntry& e) { return e.name == entry; });
    // A missing entry makes the edit return false without calling damage, so nothing is written.
    return it != entries.end() && damage(it->data);
  });
}

bool PlayThroughStart(const std::string& playFolder, std::vector<plat::InputStep>* terminal,
                      std::vector<plat::InputStep>* start, std::string* error) {
  std::vector<plat::InputStep> play;
  if (!DamageStagePlayThrough(playFolder, &play, error)) return false;
  // Once a Step other than "terminal" appears, inTerminal stays false. Non-Step entries such as
  // waits and keys follow whichever list is current. The "intro first" step ends the scan and goes
  // into neither list; if it never comes, everything after the terminal goes to start.
  bool inTerminal = true;
  for (const plat::InputStep& s : play) {
    if (s.kind == plat::InputStepKind::Step && s.text == "intro first") break;
    if (s.kind == plat::InputStepKind::Step && s.text != "terminal") inTerminal = false;
    (inTerminal ? terminal : start)->push_back(s);
  }
  return true;
}

bool PlayThroughParts(const std::string& playFolder, const std::vector<std::string>& parts,
                      std::vector<plat::InputStep>* out, std::string* error) {
  std::vector<plat::InputStep> play;
  if (!DamageStagePlayThrough(playFolder, &play, error)) return false;
  // For each name, the first Step with that text is found, and it plus every entry up to the next
  // Step is copied, skipping screenshots. Example: for part "b" and [step a, key x, step b, shot,
  // wait 5, step c], out gets step b and wait 5. A name listed twice is copied twice.
  for (const std::string& part : parts) {
    auto at = std::find_if(play.begin(), play.end(), [&part](const plat::InputStep& s) {
      return s.kind == plat::InputStepKind::Step && s.text == part;
    });
    if (at == play.end()) {
      *error = "the play-through has no part \"" + part + "\"";
      return false;
    }
    do {
      if (at->kind != plat::InputStepKind::Screenshot) out->push_back(*at);
      ++at;
    } while (at != play.end() && at->kind != plat::InputStepKind::Step);
  }
  return true;
}

bool OwnSteps(const std::string& name, const std::string& text, std::vector<plat::InputStep>* out, std::string* error) {
  // The script file is written before it is loaded, so reusing a name overwrites the earlier file.
  const std::string path = qvtest::TestOutputFolder() + "/" + name;
  return plat::AtomicWriteFile(path, text) && plat::LoadInputScript(path, out, error);
}

bool IntroCutShort(std::vector<plat::InputStep>* out, std::string* error) {
  // The script waits for AdvStoryPane to appear, presses Escape and then waits for that pane to be
  // gone; any wait that runs out fails the script.
  return OwnSteps("damage-stage-intro.txt",
                  "step intro\nwait for AdvStoryPane 400\nwait 20\nkey Escape\nwait for no AdvStoryPane 600\n", out,
                  error);
}

bool StepsToStory(const std::string& playFolder, std::vector<plat::InputStep>* out, std::string* error) {
  std::vector<plat::InputStep> terminal, start, intro;
  if (!PlayThroughStart(playFolder, &terminal, &start, error) || !IntroCutShort(&intro, error)) return false;
  // The parts are appended after whatever out already holds, in the order terminal, start, intro.
  for (const auto* part : {&terminal, &start, &intro}) out->insert(out->end(), part->begin(), part->end());
  return true;
}

bool StoryAndOwnSteps(const std::string& builder, const std::string& playFolder, const std::string& folder,
                      const std::string& name, const std::string& text, std::vector<plat::InputStep>* out,
                      std::string* error) {
  std::vector<plat::InputStep> own;
  // The data set is built before any steps are read, and the first failing stage stops the rest
  // with its reason in error. If OwnSteps fails, out may already hold the story steps.
  if (!BuildSampleData(builder, folder, true, error) || !StepsToStory(playFolder, out, error) ||
      !OwnSteps(name, text, &own, error))
    return false;
  out->insert(out->end(), own.begin(), own.end());
  return true;
}

std::vector<std::string> AlertTexts() {
  std::vector<std::string> texts;
  // With no Screen instance the result is empty; panes listed as AlertPane that do not cast to
  // AlertPane are skipped.
  if (const Screen* tree = Screen::GetInstance())
    for (Pane* pane : PanesOfClass(*tree, "AlertPane"))
      if (const auto* alert = dynamic_cast<const AlertPane*>(pane)) texts.push_back(alert->Text());
  return texts;
}

bool OnMenu() {
  const Screen* tree = Screen::GetInstance();
  // True only when a Screen exists, it holds a MainMenuPane, and no BackPane instance is alive.
  return tree && HasPaneOfClass(*tree, "MainMenuPane") && !BackPane::GetInstance();
}

std::vector<std::string> Play(const std::string& dataFolder, std::vector<plat::InputStep> steps,
                              const std::map<std::string, std::function<void()>>& checks) {
  // The working folder is saved here and restored after shutdown.
  const std::string saved = plat::CurrentFolder();
  plat::SelectBackend(plat::Backend::Headless);
  plat::ClearScriptedEvents();
  plat::UseFakeClock(1000);
  auto player = std::make_unique<plat::InputScriptPlayer>(std::move(steps), qvtest::TestOutputFolder());
  std::vector<std::string> reached;
  // A check is keyed by the previous step's name and runs when the next step is reached. Example:
  // with steps A and B and checks for A and B, reaching A runs nothing, and reaching B runs A's
  // check. B's check never runs because no step follows. SCOPED_TRACE tags any failure inside a
  // check with its step.
  player->GetHooks().stepReached = [&](const std::string& name, int) {
    if (!reached.empty())
      if (auto it = checks.find(reached.back()); it != checks.end()) {
        SCOPED_TRACE("step " + reached.back());
        it->second();
      }
    reached.push_back(name);
  };

  QorvinApp* app = QorvinApp::GetInstance();
  AppOptions options;
  options.dataFolder = dataFolder;
  options.headless = true;
  app->SetOptions(options);
  app->SetPassLimit(20000);
  const int init = app->Init(AppSettings{});
  // A failed Init is reported, but the teardown below still runs.
  EXPECT_EQ(init, 0) << app->InitFailure();
  if (init == 0) {
    app->SetInputScript(std::move(player));
    app->Run();
    const plat::InputScriptPlayer* script = app->InputScript();
    EXPECT_EQ(script->GetState(), plat::InputScriptPlayer::State::Finished) << script->Error() << "\n"
                                                                            << app->ScriptFailureTree();
  }
  // Teardown runs whether or not Init succeeded. It resets the app's script, options and pass
  // limit, clears the scripted events, restores the saved folder and sets the program folder to
  // ".", so the shared app starts clean for the next test.
  app->Shutdown();
  app->SetInputScript(nullptr);
  app->SetOptions(AppOptions{});
  app->SetPassLimit(0);
  plat::ClearScriptedEvents();
  plat::ChangeFolder(saved);
  plat::SetProgramFolder(".");
  // The list includes the last step reached, even though no check ran for it.
  return reached;
}

}  // namespace damage_stage
