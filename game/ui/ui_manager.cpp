#include "game/ui/ui_manager.hpp"

#include <cstdlib>

#include "engine/core/component_registry.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/ui_runtime.hpp"
#include "game/masterdata/master_manager.hpp"

void UIManager::Init() {
  auto& scenes = eng::Engine::get().scenes();
  uiRoot = scenes.findRoot("UIRoot");
  cameraGo = uiRoot ? uiRoot->find("UICamera") : nullptr;
  uiCamera = cameraGo ? cameraGo->componentAt(0) : nullptr;
  eventSystem = scenes.findRoot("EventSystem");
  // Open screens and input survive the switch into the lobby scene.
  if (uiRoot) eng::SceneObject::dontDestroyOnLoad(uiRoot);
  if (eventSystem) eng::SceneObject::dontDestroyOnLoad(eventSystem);

  eng::SceneObject** layers[] = {&sceneLayer, &backgroudLayer, &normalLayer, &battleLayer,
                                 &infoLayer,  &tipLayer,       &topLayer};
  for (size_t i = 0; i < kLayerNames.size(); ++i)
    *layers[i] = uiRoot ? uiRoot->find(kLayerNames[i]) : nullptr;
  uiList.clear();
}

eng::SceneObject* UIManager::GetLayer(const std::string& layer) const {
  const eng::SceneObject* const layers[] = {sceneLayer, backgroudLayer, normalLayer, battleLayer,
                                            infoLayer,  tipLayer,       topLayer};
  for (size_t i = 0; i < kLayerNames.size(); ++i)
    if (layer == kLayerNames[i]) return const_cast<eng::SceneObject*>(layers[i]);
  return nullptr;
}

void UIManager::OpenUI(const std::string& uiName) {
  if (const auto* open = uiList.find(uiName)) {
    if (open->get()) {
      eng::Log::info("already open ui " + uiName);
      return;
    }
    // Its object went without CloseUI (an engine reset); the name is closed.
    uiList.erase(uiName);
  }
  const UIConfig* row = MasterManager::Instance().GetUIConfig(uiName);
  if (!row) {
    eng::Log::info("GetUIPrefabPath uiName nil " + uiName);
    return;
  }
  eng::SceneObject* layer = GetLayer(row->layer);
  if (!layer) {
    eng::Log::info("InnerOpenUI uiName layer is nil " + row->name + " layer:" + row->layer);
    return;
  }
  eng::SceneObject* obj = eng::Resources::get().instantiate(row->prefab_path, layer);
  if (!obj) {
    // Without the first screen or the lobby there is nothing to play: a blank
    // window for ever says nothing to the player.
    if (row->name == "UIStart" || row->name == "UILobby") {
      const auto file = eng::Resources::get().root() / (row->prefab_path + ".json");
      eng::Log::error("the screen " + row->name + " cannot be shown: its template " + file.string() +
                      " is missing or unreadable; the game ends");
      eng::Platform::requestQuit(EXIT_FAILURE);
    }
    return;
  }
  if (eng::RectTransform* rt = obj->rectTransform()) {
    rt->setOffsetMin({0, 0});
    rt->setOffsetMax({0, 0});
  }
  obj->setLocalScale({1, 1, 0});
  obj->setLocalPosition({0, 0, 0});

  auto* view = dynamic_cast<UIBaseView*>(eng::ComponentRegistry::addTo(obj, row->view));
  if (!view) {
    eng::Log::error("OpenUI " + row->name + ": no screen class " + row->view);
    eng::SceneObject::destroy(obj);
    return;
  }
  view->onInit(row->name);
  uiList.set(row->name, eng::CompHandle<UIBaseView>(view));
  redrawWhole();
}

// A screen opening or closing changes most of the window: it is drawn whole.
void UIManager::redrawWhole() {
  if (eng::Renderer* r = eng::UiRuntime::renderer()) r->redrawWhole();
}

void UIManager::CloseUI(const std::string& uiName) {
  const auto* entry = uiList.find(uiName);
  if (!entry) {
    eng::Log::info("no  ui " + uiName);
    return;
  }
  // The screen's onDestroy runs as the engine frees the object, at the end of
  // this frame; a screen of the same name opened meanwhile is a new one.
  if (UIBaseView* view = entry->get()) eng::SceneObject::destroy(view->sceneObject());
  uiList.erase(uiName);
  redrawWhole();
}

UIBaseView* UIManager::getUIView(const std::string& uiName) const {
  const auto* entry = uiList.find(uiName);
  return entry ? entry->get() : nullptr;
}
