#pragma once
// Opens and closes screens by name on the seven layers of "UIRoot". At most
// one screen per name is open; there is no stack and no history.
//
//   UIManager::Instance().OpenUI("UIBag");
//   if (auto* bag = UIManager::Instance().getUIView("UIBag")) ...
//   UIManager::Instance().CloseUI(viewName);   // a screen closing itself
#include <array>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/ordered_map.hpp"
#include "game/shell/scene_singleton.hpp"
#include "game/ui/ui_base_view.hpp"

class UIManager : public SceneSingleton<UIManager> {
 public:
  // Looked up in this order under "UIRoot".
  static constexpr std::array<const char*, 7> kLayerNames{
      "SceneLayer", "BackgroudLayer", "NormalLayer", "BattleLayer", "InfoLayer", "TipLayer", "TopLayer"};

  eng::SceneObject* uiRoot = nullptr;
  eng::SceneObject* cameraGo = nullptr;
  eng::Component* uiCamera = nullptr;
  eng::SceneObject* eventSystem = nullptr;
  eng::SceneObject* sceneLayer = nullptr;
  eng::SceneObject* backgroudLayer = nullptr;
  eng::SceneObject* normalLayer = nullptr;
  eng::SceneObject* battleLayer = nullptr;
  eng::SceneObject* infoLayer = nullptr;
  eng::SceneObject* tipLayer = nullptr;
  eng::SceneObject* topLayer = nullptr;
  eng::OrderedMap<std::string, eng::CompHandle<UIBaseView>> uiList;

  void Init() override;

  void OpenUI(const std::string& uiName);
  void CloseUI(const std::string& uiName);
  // The open screen registered under the name, or none.
  UIBaseView* getUIView(const std::string& uiName) const;
  template <class T>
  T* getUIView(const std::string& uiName) const {
    return dynamic_cast<T*>(getUIView(uiName));
  }
  // The layer of that exact name, or none.
  eng::SceneObject* GetLayer(const std::string& layer) const;

 private:
  static void redrawWhole();
};
