#pragma once
// Stand-ins for services that are not in the tree yet, behind the calls the
// shell makes. Requests fail at the next frame, as with no network.
#include <functional>
#include <string>

namespace standin {
using Reply = std::function<void(const std::string&)>;

void checkGameVersion(Reply success, Reply fail);
void login(const std::string& account, const std::string& password);
void getServerTime(Reply success, Reply fail);

void channelManagerInit();

void playerModuleInit();
void playerModuleOnUpdate(float delta);
void playerModuleOnUpdateSecond();
}  // namespace standin
