// The portal account check's worker thread and the reading of its answer.
#include "screens/VelkoClubAuthCheck.h"

#include <cstdio>
#include <utility>

#include "platform/Http.h"
#include "screens/VelkoClubAddress.h"

namespace {
// The portal's refusals, as the player reads them.
const char kVelkoNoSuchId[] = "VelkoClub : ID가 없습니다.";
const char kVelkoWrongPassword[] = "VelkoClub : Password가 잘못되었습니다.";
const char kVelkoRefusedOther[] = "VelkoClub : error";
}  // namespace

VelkoClubAuthCheck::VelkoClubAuthCheck(std::string address, uint32_t timeoutMs)
    : address_(std::move(address)), timeoutMs_(timeoutMs) {
  thread_ = std::thread([this] { Run(); });
}

VelkoClubAuthCheck::~VelkoClubAuthCheck() {
  if (thread_.joinable()) thread_.join();
  velko_club::Wipe(address_);
}

int32_t VelkoClubAuthCheck::Judge(const plat::HttpResult& answer, std::string* message) {
  // An error page is no answer of the portal's, whatever its first byte.
  if (!answer.ok || answer.status < 200 || answer.status > 299 || answer.body.empty()) return kFailed;
  const std::string& b = answer.body;
  if (b[0] == '1') return kAccepted;
  if (b[0] != '0') return kFailed;
  const char third = b.size() > 2 ? b[2] : 0, fourth = b.size() > 3 ? b[3] : 0;
  if (third == 'I' && fourth == 'D')
    *message = kVelkoNoSuchId;
  else if (third == 'P' && fourth == 'W')
    *message = kVelkoWrongPassword;
  else
    *message = kVelkoRefusedOther;
  return kRefused;
}

void VelkoClubAuthCheck::Run() {
  plat::HttpResult answer = plat::HttpGet(address_, kAnswerBytes, timeoutMs_);
  velko_club::Wipe(address_);
  std::string message;
  const int32_t result = Judge(answer, &message);
  // The reason goes to the log; the address with its password never does.
  if (result == kFailed)
    std::fprintf(stderr, "portal account check failed: %s (status %d)\n",
                 answer.error.empty() ? "no usable answer" : answer.error.c_str(), answer.status);
  message_ = std::move(message);
  result_ = result;
  done_.store(true, std::memory_order_release);
}
