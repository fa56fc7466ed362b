/*
 * Answers version and time requests with a failure posted to the main-thread queue, so the
 * callback runs later, not inside the request; login and the module hooks do nothing.
 */
#include "game/shell/standins.hpp"

#include "engine/core/main_thread_queue.hpp"

namespace standin {
namespace {
void failNextFrame(Reply fail) {
  eng::MainThreadQueue::get().post([fail = std::move(fail)] {
    if (fail) fail("no server");
  });
}
}  // namespace

void checkGameVersion(Reply, Reply fail) { failNextFrame(std::move(fail)); }
void login(const std::string&, const std::string&) {}
void getServerTime(Reply, Reply fail) { failNextFrame(std::move(fail)); }
void channelManagerInit() {}
void playerModuleInit() {}
void playerModuleOnUpdate(float) {}
void playerModuleOnUpdateSecond() {}
}  // namespace standin
