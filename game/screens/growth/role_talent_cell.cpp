/*
 * Lists one role talent and opens its popup on a press. The look depends on master data alone, so
 * no player is needed to draw it. The popup gets no argument: the press leaves the talent's id in
 * DataManager's viewCallBackParam and then opens the view by name.
 */
#include "game/screens/growth/role_talent_cell.hpp"

#include <memory>

#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/masterdata/shared_records.hpp"
#include "game/player/data_manager.hpp"
#include "game/screens/growth/ui_role_talent_list_view.hpp"
#include "game/shell/common_util.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/ui/ui_scale_button.hpp"
#include "game/ui/ui_util.hpp"

RoleTalentCell::RoleTalentCell(int id, UIRoleTalentListView* mainView) : id(id), mainView(mainView) {
  path = "Prefabs/UI/WrapGroup/RoleTalentCell";
}

void RoleTalentCell::OnCreateComplete() {
  WrapGroupCell::OnCreateComplete();
  eng::SceneObject* obj = gameObject.get();
  // The button and the frame image sit on the cell's root object; only the name is a child node,
  // called "Text".
  ClickBtn = obj ? obj->getComponent<UIScaleButton>() : nullptr;
  Quality = obj ? obj->getComponent<eng::Image>() : nullptr;
  Name = UIUtil::FindText(obj, "Text");
  if (ClickBtn) ClickBtn->onClick.addListener([this] { onClickBtnClick(); });
  onRefresh();
}

// An id without a master row keeps the template's look. Frame and name colour both follow the
// talent's quality.
void RoleTalentCell::onRefresh() {
  const MstRoleTalent* t = MasterManager::Instance().getRoleTalent(id);
  if (!t) return;
  if (Quality) Quality->setSprite(UIUtil::LoadSprite(MasterManager::getTalentQualityPath(t->quality)));
  if (Name) {
    Name->setText(t->name);
    Name->setColor(CommonUtil::getColorByQuality(t->quality));
  }
}

void RoleTalentCell::onClickBtnClick() {
  // A fresh ParamInfo for each press, so no values of an earlier one are carried along. It must be
  // stored before OpenUI, or the popup could read the previous parameter while opening.
  auto param = std::make_shared<ParamInfo>();
  param->intParam1 = id;
  DataManager::Instance().viewCallBackParam = param;
  UIManager::Instance().OpenUI("UIRoleTalentDetial");
}

int RoleTalentCell::RealCompareTo(const WrapGroupCell& other) const {
  return id < static_cast<const RoleTalentCell&>(other).id ? -1 : 1;
}
