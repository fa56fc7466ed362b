#include "game/shell/game_manager.hpp"

#include "engine/core/event_bus.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/reason_text.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/button.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/player/data_manager.hpp"
#include "game/shell/notice_manager.hpp"
#include "game/ui/ui_manager.hpp"

namespace {

// A copy of the title's template in the title's place, without its screen
// class and with its buttons off: a picture only. Null when the title is not open.
eng::SceneObject* makeTitleCover() {
  UIBaseView* title = UIManager::Instance().getUIView("UIStart");
  const UIConfig* row = MasterManager::Instance().GetUIConfig("UIStart");
  if (!title || !row) return nullptr;
  eng::SceneObject* place = title->sceneObject();
  eng::SceneObject* cover = eng::Resources::get().instantiate(row->prefab_path, place->parent());
  if (!cover) return nullptr;
  cover->setName("TitleCover");
  cover->setSiblingIndex(place->siblingIndex());
  if (eng::RectTransform* rt = cover->rectTransform()) {
    rt->setOffsetMin({0, 0});
    rt->setOffsetMax({0, 0});
  }
  std::vector<eng::Button*> buttons;
  cover->getComponentsInChildren<eng::Button>(buttons, true);
  for (eng::Button* b : buttons) b->setEnabled(false);
  return cover;
}

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Init() {
  eng::Log::info("GameManager init");
  saveListener_ = eng::EventBus::get().addListener("OnSavePlayerData", [this] { onSavePlayerData(); });
  isInit = true;
}

void GameManager::update(float dt) {
  if (!isInit) return;
  DataManager::Instance().addSystemDeltaTime(dt);
  tellSaveFailure();
  if (lobbyScene) lobbyScene->onUpdate(dt);
  secondTimer += dt;
  if (secondTimer >= 1.0f) {
    // The excess is dropped: a long frame gives one tick, not several.
    secondTimer = 0.0f;
    onUpdateSecond();
  }
}

void GameManager::onUpdateSecond() {
  ++secondTicks_;
  if (saveFlag) {
    saveFlag = false;
    ++savesDone_;
    DataManager::Instance().save();
  }
  if (lobbyScene) lobbyScene->onUpdateSecond();
}

void GameManager::onSavePlayerData() { saveFlag = true; }

void GameManager::tellSaveFailure() {
  // Taken only once the toasts can show it, so that it is not lost.
  NoticeManager* notices = NoticeManager::InstanceOrNull();
  if (!notices || !notices->isInit || !notices->noticeView) return;
  if (const int error = DataManager::Instance().takeFirstSaveFailure()) {
    // Two toasts, one after the other: each fits a strip's width.
    notices->addMessage(kSaveFailedToast + eng::reasonInChinese(error));
    notices->addMessage(kPlayGoesOnUnsavedToast);
  }
}

void GameManager::onApplicationFocus(bool focused) {
  eng::Log::info(std::string("OnApplicationFocus ") + (focused ? "True" : "False"));
  eng::EventBus::get().broadcast("OnSavePlayerData");
}

void GameManager::onApplicationPause(bool paused) {
  eng::Log::info(std::string("OnApplicationPause ") + (paused ? "True" : "False"));
}

void GameManager::onApplicationQuit() {
  eng::Log::info("OnApplicationQuit");
  // A closed window sends no focus notice first: without this save the last
  // seconds of play would be lost.
  if (isInit && !quitSaved_) {
    quitSaved_ = true;
    saveFlag = false;
    ++savesDone_;
    DataManager::Instance().save(DataManager::SaveCause::Quit);
    // The write runs on the save thread; the process must not end before it.
    DataManager::Instance().flushSaves();
  }
}

void GameManager::onDestroy() {
  if (saveListener_) eng::EventBus::get().removeListener("OnSavePlayerData", saveListener_);
  saveListener_ = 0;
}

void GameManager::switchScene(int scene) { startRoutine(startEnterScene(scene)); }

eng::Routine GameManager::startEnterScene(int scene) {
  NoticeManager::Instance().clearAll();
  // The title's picture stays up through the held load and until the lobby
  // has the player's values: else the canvas is empty for a second, and the
  // lobby's first frame shows its template's values.
  eng::ObjHandle titleCover(makeTitleCover());
  UIManager::Instance().CloseUI("UIStart");
  auto load = eng::Engine::get().scenes().loadSceneAsync(scene, false);
  while (true) {
    co_await eng::Wait::seconds(0.5f);
    if (load->failed()) {
      eng::Log::error("switchScene: scene " + std::to_string(scene) + " could not be loaded");
      if (eng::SceneObject* c = titleCover.get()) eng::SceneObject::destroy(c);
      co_return;
    }
    if (load->progress() >= 0.9f) load->setAllowSceneActivation(true);
    if (load->isDone()) break;
  }
  co_await eng::Wait::frame();
  enterLobby();
  // The lobby writes the player's values as it starts, before that frame is
  // drawn; the cover goes in that frame.
  while (titleCover.get()) {
    UIBaseView* lobby = UIManager::Instance().getUIView("UILobby");
    if (!lobby || lobby->hasStarted()) break;
    co_await eng::Wait::frame();
  }
  if (eng::SceneObject* c = titleCover.get()) eng::SceneObject::destroy(c);
}

void GameManager::enterLobby() {
  lobbyScene = std::make_unique<LobbyScene>();
  lobbyScene->onEnter();
  lobbyScene->onComplete();
}
