// The Sense Monster skill and its report.
#include "Adventure/ZA_SenseProcs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string_view>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionTargetFilter.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MonsterObject.h"
#include "Adventure/ZA_Storable.h"

namespace {

// The report's message type: the client opens a message window for it.
constexpr uint8_t kSenseMonsterMessageType = 8;

constexpr const char kSenseMonsterHead[] = "       *****  Sense Monster  ***** \n\n   Name: ";
constexpr const char kSenseMonsterTail[] = "\n   HP: %d\n   Lev: %d\n   ATTACK NATURE:  %s\n   DEFENSE NATURE:  %s\n";

const char* SenseMonsterNatureName(int32_t nature) {
  static const char* const kNames[] = {"없음", "불", "물", "바람", "땅", "빛", "암흑", "나무"};
  if (nature < 0 || nature >= static_cast<int32_t>(std::size(kNames))) return kNames[0];
  return kNames[nature];
}

// The tail lines of the report. Every field has a bounded width (an int,
// a byte, two short names), so one small buffer always holds them.
std::string SenseMonsterTail(const ZA_LivingObject& monster) {
  // The natures and the level are signed bytes of the living object.
  const int level = static_cast<int8_t>(monster.GetLevel());
  const char* attack = SenseMonsterNatureName(static_cast<int8_t>(monster.GetAttackNature()));
  const char* defence = SenseMonsterNatureName(static_cast<int8_t>(monster.GetDefenceNature()));
  char tail[128];
  const int written = std::snprintf(tail, sizeof tail, kSenseMonsterTail, monster.GetHP(), level, attack, defence);
  if (written < 0) return {};
  return std::string(tail, std::min(static_cast<size_t>(written), sizeof tail - 1));
}

}  // namespace

std::string ZA_SenseMonsterReport(const ZA_LivingObject& monster, size_t maxBytes) {
  const std::string tail = SenseMonsterTail(monster);
  const std::string_view head = kSenseMonsterHead;
  const size_t fixed = head.size() + tail.size();
  // No room for the lines around the name: the whole text cut (never
  // reached with the message limit, whose fixed lines take some 130 bytes).
  if (fixed > maxBytes) return std::string(ZA_CutText(std::string(head) + tail, maxBytes));
  const char* name = monster.GetDisplayName();
  std::string report(head);
  report += ZA_CutText(name ? name : "", maxBytes - fixed);
  report += tail;
  return report;
}

void ZA_SendSenseMonsterReport(const ZA_LivingObject& owner, const ZA_LivingObject& monster) {
  const std::string report = ZA_SenseMonsterReport(monster);
  owner.NotifyMessage(kSenseMonsterMessageType, report.c_str());
}

void ZA_SenseMonsterSkillProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)arg;
  if (!owner || !CanAct(*owner, owner->GetStateFlags())) return;
  if (!action.CanUse() || !owner->GetMap()) return;
  std::unique_ptr<ZA_MapObjectIterator> query = action.QueryTargets(*owner, owner->GetX(), owner->GetY());
  action.SendUseMotion(*owner);
  action.SendUseSound();
  if (!query) return;
  const uint32_t kinds = action.GetData() ? action.GetData()->targetKinds : 0;
  ZA_ActionTargetFilter filter(query.get(), kinds, 0, 0);
  while (ZA_LivingObject* t = filter.Next()) {
    if (!t->CanBeTargeted()) continue;
    action.SendTargetEffect(t->GetId(), owner->GetId());
    if (dynamic_cast<const ZA_MonsterObject*>(t)) {
      ZA_SendSenseMonsterReport(*owner, *t);
      // Only the first monster is reported.
      break;
    }
  }
}
