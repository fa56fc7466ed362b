#include "game/shell/ui_notice_view.hpp"

#include "engine/resources/resources.hpp"
#include "game/shell/notice_manager.hpp"

namespace {
// Writes into the first component of the copy, pre-order, that holds a text.
bool writeFirstText(eng::SceneObject* obj, const std::string& text) {
  for (size_t i = 0; i < obj->componentCount(); ++i)
    if (obj->componentAt(i)->setProperty("text", eng::PropertyValue(text))) return true;
  for (eng::SceneObject* child : obj->children())
    if (writeFirstText(child, text)) return true;
  return false;
}
}  // namespace

void UINoticeView::awake() {
  UIBaseView::awake();
  noticePrefab = eng::Resources::get().loadTemplate("Prefabs/UI/NoticeCell");
  specialPrefab = eng::Resources::get().loadTemplate("Prefabs/UI/WrapGroup/SpecialTips");
  noticeArray.clear();
  specialNoticeArray.clear();
}

void UINoticeView::start() {
  UIBaseView::start();
  NoticePanel = sceneObject()->find("ContentRoot/NoticePanel");
  NoticeManager::Instance().noticeView = this;
}

void UINoticeView::onDestroy() {
  UIBaseView::onDestroy();
  if (auto* manager = NoticeManager::InstanceOrNull(); manager && manager->noticeView == this)
    manager->noticeView = nullptr;
}

eng::SceneObject* UINoticeView::place(const eng::LayoutTemplate& prefab, const std::string& text, float y) {
  eng::SceneObject* obj = eng::instantiateTemplate(prefab.root, NoticePanel, prefab.path);
  if (!obj) return nullptr;
  if (eng::RectTransform* rt = obj->rectTransform()) {
    rt->setOffsetMin({0, 0});
    rt->setOffsetMax({0, 0});
  }
  obj->setLocalScale({1, 1, 0});
  obj->setLocalPosition({0, y, 0});
  writeFirstText(obj, text);
  return obj;
}

void UINoticeView::AddNotice(const std::string& text) {
  if (!noticePrefab) return;
  if (eng::SceneObject* obj = place(*noticePrefab, text, 780.0f)) noticeArray.push_back(obj->handle());
}

void UINoticeView::AddSpecialNotice(const std::string& text) {
  if (!specialPrefab) return;
  if (eng::SceneObject* obj = place(*specialPrefab, text, 840.0f))
    specialNoticeArray.push_back({obj->handle(), IdValuePairFloat::Create(1, 1.0f)});
}

void UINoticeView::clearAll() {
  for (auto& h : noticeArray)
    if (eng::SceneObject* obj = h.get()) eng::SceneObject::destroy(obj);
  noticeArray.clear();
}

void UINoticeView::update(float dt) {
  UIBaseView::update(dt);
  for (size_t i = noticeArray.size(); i-- > 0;) {
    eng::SceneObject* obj = noticeArray[i].get();
    if (!obj) {
      noticeArray.erase(noticeArray.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    eng::Vec3 p = obj->localPosition();
    if (p.y >= maxY) {
      eng::SceneObject::destroy(obj);
      noticeArray.erase(noticeArray.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      obj->setLocalPosition({p.x, p.y + dt * moveSpeed, 0.0f});
    }
  }
  for (size_t i = specialNoticeArray.size(); i-- > 0;) {
    auto& [handle, remaining] = specialNoticeArray[i];
    remaining.value -= dt;
    if (remaining.value < 0.0f || !handle.get()) {
      if (eng::SceneObject* obj = handle.get()) eng::SceneObject::destroy(obj);
      specialNoticeArray.erase(specialNoticeArray.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}
