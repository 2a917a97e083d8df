// Contexts and scopes on their own, without a manager or an interface.
#include <gtest/gtest.h>

#include "Adventure/script/ZA_Script_Context.h"
#include "Adventure/script/ZA_Script_Execute.h"
#include "Adventure/script/ZA_Script_Statement.h"

namespace {

// Each scope keeps a pointer to its parent, and lookups and assignments climb from the innermost
// scope outward.
TEST(ScriptScope, ChainsResolveInnermostFirst) {
  ZA_Script_Scope global(nullptr);
  ZA_Script_Scope local(&global);
  ZA_Script_Scope inner(&local);
  global.DefineVariable("v", ZA_SCRIPT_VALUE(1));
  global.DefineVariable("g", ZA_SCRIPT_VALUE("text"));
  local.DefineVariable("v", ZA_SCRIPT_VALUE(2));
  ZA_SCRIPT_VALUE out;
  ASSERT_TRUE(inner.FindVariable("v", out));
  EXPECT_EQ(out.GetInteger(), 2);
  // The assignment lands in the nearest scope that defines v, here local, and changes its type
  // from integer to string; the global v stays an integer.
  EXPECT_TRUE(inner.SetVariable("v", ZA_SCRIPT_VALUE("s")));
  EXPECT_EQ(local.GetVariableType("v"), ZA_SCRIPT_VALUE::kString);
  EXPECT_EQ(global.GetVariableType("v"), ZA_SCRIPT_VALUE::kInteger);
  EXPECT_EQ(inner.GetVariableType("g"), ZA_SCRIPT_VALUE::kString);
  // Assigning to an undefined name fails and creates nothing; an unknown name reports type 0.
  EXPECT_FALSE(inner.SetVariable("none", ZA_SCRIPT_VALUE(1)));
  EXPECT_EQ(inner.GetVariableType("none"), 0);
  // Defining a name twice in one scope is refused, whatever the new value.
  EXPECT_FALSE(local.DefineVariable("v", ZA_SCRIPT_VALUE(5)));
  EXPECT_EQ(inner.FindFunction("abs"), nullptr);
  EXPECT_EQ(inner.GetFunctionType("abs"), 0);
}

TEST(ScriptContext, QueuedStartsAndEndsAndTheExecutionBound) {
  ZA_Script_Scope global(nullptr);
  ZA_Script_ExecutionBlock block;
  // Created with new so the final delete runs while queued changes are still pending; the
  // 300-character name is cut to 255.
  auto* context = new ZA_Script_Context(5, std::string(300, 'n').c_str(), &global, nullptr);
  EXPECT_EQ(std::string(context->GetName()).size(), 255u);
  ZA_Script_Execute* first = context->StartExecution(&block, 0);
  ASSERT_TRUE(first);
  // The context has id 5, so its first execution gets serial 6.
  EXPECT_EQ(first->GetId(), 6u);  // serials continue after the context's id
  // While dispatching, starts and ends are queued. The queued start cannot be found yet, and the
  // finished first is removed only once dispatching is switched off.
  context->SetDispatching(true);
  ZA_Script_Execute* queued = context->StartExecution(&block, 2);
  context->EndExecution(queued->GetId());  // only a pending start: no effect
  EXPECT_EQ(context->FindExecution(queued->GetId()), nullptr);
  context->EndExecution(first->GetId());
  EXPECT_TRUE(first->IsFinished());
  const uint32_t firstId = first->GetId();
  context->SetDispatching(false);
  EXPECT_EQ(context->FindExecution(firstId), nullptr);
  EXPECT_EQ(context->FindExecution(queued->GetId()), queued);
  // Group 0 no longer holds anything; only the queued execution in group 2 keeps the context busy.
  context->CancelWaitGroup(0);
  EXPECT_FALSE(context->HasNoExecutions());
  context->CancelWaitGroup(2);
  EXPECT_TRUE(context->HasNoExecutions());

  // Keeps starting executions until StartExecution returns null, which happens once kMaxExecutions
  // is reached.
  while (context->StartExecution(&block, 1)) {
  }
  EXPECT_EQ(context->ExecutionCount(), ZA_Script_Context::kMaxExecutions);
  context->SetDispatching(true);
  context->PurgeExecutions(false);
  delete context;  // with queued changes: nothing leaks, nothing is freed twice
}

}  // namespace
