// The screen fade through a story's hand-over, in the program as its own
// start-up wires it on the sample data set: the server ends the intro,
// hands over to the field's story and releases the player's input while
// the world fades in. Behind that fade the world hears no key, right click
// or double click on a person, and nothing goes to the server; the
// screenshot key answers, and so do the credits opened in front of it. A
// block the story makes in the dark stands when the fade has gone, and a
// release made in the dark is what stands after its fade.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/story/StoryScreens.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "panels/GameButtonsPane.h"
#include "panels/SidePanel.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"
#include "platform/Window.h"
#include "support/DamageNoticeStage.h"
#include "support/TempDir.h"
#include "world/BlindPane.h"
#include "world/MapPane.h"
#include "world/ObjectPane.h"

namespace {

// The input of a script text, given to the window at once, as a hand
// gives it between two passes.
void HandOverGive(const std::string& text) {
  std::vector<plat::InputStep> steps;
  std::string error;
  ASSERT_TRUE(plat::ParseInputScript(text, &steps, &error)) << error;
  const auto push = [](plat::WindowEventKind kind, const plat::InputStep& step, uint8_t button) {
    plat::WindowEvent e;
    e.kind = kind;
    e.x = step.x;
    e.y = step.y;
    e.button = button;
    e.scan = step.scan;
    e.time = plat::TickCount();
    plat::PushScriptedEvent(e);
  };
  using K = plat::InputStepKind;
  using W = plat::WindowEventKind;
  for (const plat::InputStep& step : steps) {
    switch (step.kind) {
      case K::KeyPress:
        push(W::KeyDown, step, 0);
        push(W::KeyUp, step, 0);
        break;
      case K::RightClick:
        push(W::MouseMove, step, 0);
        push(W::MouseDown, step, 1);
        push(W::MouseUp, step, 1);
        break;
      case K::DoubleClick:
        push(W::MouseMove, step, 0);
        for (int i = 0; i < 2; ++i) {
          push(W::MouseDown, step, 0);
          push(W::MouseUp, step, 0);
        }
        break;
      default:
        FAIL() << "no such input here: line " << step.line;
    }
  }
}

// A person standing near the player on the server's map, as the map view
// shows him: his screen point, or {-1, -1}.
Point HandOverPersonPoint() {
  LocalServer* server = LocalServer::GetInstance();
  const ZA_HumanObject* player = server ? server->GetUserHuman() : nullptr;
  MapPane* view = MapPane::GetInstance();
  if (!player || !player->GetMap() || !view) return Point{-1, -1};
  const int32_t x = player->GetX(), y = player->GetY();
  ZA_RectMapObjectIterator near(player->GetMap(), Rect{y - 4, x - 4, y + 4, x + 4});
  for (ZA_Object* object = near.Next(); object; object = near.Next()) {
    if (object == player || !dynamic_cast<ZA_HumanObject*>(object)) continue;
    const ObjectPane* figure = view->FindObject(object->GetId());
    if (!figure) continue;
    Point origin;
    Screen::GetInstance()->GetPaneOrigin(origin, view);
    Rect frame;
    figure->GetFrame(&frame);
    return Point{origin.v + frame.bottom - 24, origin.h + (frame.left + frame.right) / 2};
  }
  return Point{-1, -1};
}

bool HandOverHas(const char* paneClass) {
  const Screen* tree = Screen::GetInstance();
  return tree && HasPaneOfClass(*tree, paneClass);
}

std::vector<std::vector<uint8_t>>& HandOverSent() {
  static std::vector<std::vector<uint8_t>> sent;
  return sent;
}

std::string HandOverOpcodes() {
  std::string out;
  for (const std::vector<uint8_t>& p : HandOverSent()) out += " " + std::to_string(p.empty() ? -1 : p[0]);
  return out;
}

// A screenshot in the data folder (its number goes on from earlier ones).
bool HandOverShotTaken(const TempDir& data) {
  for (int n = 1; n < 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "daz%03d.bmp", n);
    if (plat::FileExists(data.File(name))) return true;
  }
  return false;
}

}  // namespace

TEST(HandOverFade, TheWorldHearsNothingBehindTheFadeAndTheLockOutlivesIt) {
  TempDir data;
  std::string error;
  std::vector<plat::InputStep> steps;
  // The intro cut short; its story hands over to the field's, which brings
  // the player in and fades the world in.
  ASSERT_TRUE(damage_stage::StoryAndOwnSteps(QV_SAMPLE_DATA_BUILDER, QV_PLAY_FOLDER, data.Path(), "hand-over-fade.txt",
                                             "step dark\nwait for BlindPane 600\nwait 60\n"
                                             "step hand\nwait 10\n"
                                             "step in front\nwait 10\n"
                                             "step light\nwait for no BlindPane 600\nwait 5\n"
                                             "step released\nwait 5\n"
                                             "step fade again\nwait 200\n"
                                             "step released in the dark\nwait 200\n"
                                             "step end\n",
                                             &steps, &error))
      << error;

  HandOverSent().clear();
  LocalSocket::SetSendObserver(
      [](const uint8_t* bytes, int16_t length) { HandOverSent().emplace_back(bytes, bytes + length); });
  struct Cell {
    int32_t x = -1, y = -1;
  } arrival;
  const Pane* page = nullptr;
  const auto cell = [] {
    const ZA_HumanObject* player = LocalServer::GetInstance()->GetUserHuman();
    return Cell{player->GetX(), player->GetY()};
  };
  const auto level = [] { return EventDispatcher::GetInstance()->GetInputLevel(); };
  const auto windowLevel = [] { return EventDispatcher::GetInstance()->WindowLevel(); };

  std::map<std::string, std::function<void()>> checks = {
      {"dark",
       [&] {
         // The hand-over has come: the server has released the input, and
         // the fade still holds the screen.
         ASSERT_TRUE(BlindPane::GetInstance()) << "no fade after the intro";
         ASSERT_FALSE(EventMan::GetInstance()->IsInputLocked()) << "the hand-over has not released the input yet";
         EXPECT_EQ(level(), EventMan::kLockedInputLevel) << "the release lowered the fade's hold";
         const Point person = HandOverPersonPoint();
         ASSERT_GE(person.v, 0) << "no person near the player";
         arrival = cell();
         ASSERT_NE(side_panel::Get(), nullptr);
         page = side_panel::Get()->CurrentPage();
         HandOverSent().clear();
         HandOverGive("key Right\nkey Space\nkey D\nkey Enter\nmouse right-click 420 200\nmouse double-click " +
                      std::to_string(person.h) + " " + std::to_string(person.v) + "\nkey F12\n");
       }},
      {"hand",
       [&] {
         ASSERT_TRUE(BlindPane::GetInstance()) << "the input came after the fade";
         EXPECT_TRUE(HandOverSent().empty()) << "sent behind the fade:" << HandOverOpcodes();
         EXPECT_EQ(cell().x, arrival.x);
         EXPECT_EQ(cell().y, arrival.y);
         EXPECT_FALSE(HandOverHas("ChatInputPane")) << "Enter opened the say line";
         EXPECT_EQ(side_panel::Get()->CurrentPage(), page) << "D turned the bar's page";
         EXPECT_FALSE(HandOverHas("QuestionMessageDialog")) << "the person was asked";
         EXPECT_TRUE(HandOverShotTaken(data)) << "the screenshot key went unheard";
         // The credits opened in front of the fade answer Escape.
         ASSERT_NE(OpenStaffCredits(), nullptr);
         HandOverGive("key Escape\n");
       }},
      {"in front",
       [&] {
         ASSERT_TRUE(BlindPane::GetInstance()) << "the credits came after the fade";
         EXPECT_FALSE(HandOverHas("StaffPane")) << "the credits in front of the fade did not hear Escape";
         // The story blocks the input in the dark.
         LocalServer::GetInstance()->SetUserInputBlocked(1);
       }},
      {"light",
       [&] {
         EXPECT_TRUE(EventMan::GetInstance()->IsInputLocked());
         EXPECT_EQ(windowLevel(), EventMan::kLockedInputLevel) << "the block made in the dark went with the fade";
         LocalServer::GetInstance()->SetUserInputBlocked(0);
         EXPECT_EQ(level(), 0);
         HandOverSent().clear();
         HandOverGive("key Right\n");
       }},
      {"released",
       [&] {
         EXPECT_FALSE(HandOverSent().empty()) << "the world does not hear the player once the fade has gone";
         // A block before a fade, released in its dark.
         LocalServer::GetInstance()->SetUserInputBlocked(1);
         BlindPane::FadeIn(nullptr, 0);
       }},
      {"fade again",
       [&] {
         ASSERT_TRUE(BlindPane::GetInstance());
         LocalServer::GetInstance()->SetUserInputBlocked(0);
         EXPECT_EQ(level(), EventMan::kLockedInputLevel) << "the release lowered the fade's hold";
         BlindPane::FadeOut(nullptr, 0);
       }},
      {"released in the dark",
       [&] {
         EXPECT_FALSE(BlindPane::GetInstance());
         EXPECT_EQ(level(), 0) << "the block released in the dark came back after the fade";
         EXPECT_EQ(windowLevel(), 0);
       }},
  };
  const std::vector<std::string> reached = damage_stage::Play(data.Path(), std::move(steps), checks);
  LocalSocket::SetSendObserver(nullptr);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}
