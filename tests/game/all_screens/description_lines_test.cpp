// Item descriptions are broken into lines as Chinese text is set: no line of a
// laid-out description starts with a closing mark or ends with an opening one.
// The bag's detail panel is the one screen that shows them: every item's is
// checked there, as laid out for the window.
#include <string>
#include <vector>

#include "engine/render/rich_text.hpp"
#include "engine/render/text_layout.hpp"
#include "game/masterdata/master_manager.hpp"
#include "game/screens/growth/ui_bag_view.hpp"
#include "support/screen_support.hpp"

using namespace screen_support;

namespace {

// The lines of what the text draws that break the rule, each as "«line»".
std::vector<std::string> badLines(const eng::Text& text) {
  std::vector<std::string> out;
  const eng::TextLayout l = text.layoutAsDrawn(*eng::UiRuntime::renderer());
  for (const eng::TextLine& line : l.lines) {
    if (line.begin >= line.end) continue;
    if (l.lines.size() > 1 &&
        (eng::isClosingMark(l.glyphs[line.begin].cp) || eng::isOpeningMark(l.glyphs[line.end - 1].cp))) {
      std::u32string cps;
      for (size_t i = line.begin; i < line.end; ++i) cps += l.glyphs[i].cp;
      out.push_back("«" + eng::encodeUtf8(cps) + "»");
    }
  }
  return out;
}

}  // namespace

TEST(DescriptionLines, NoItemDescriptionLineStartsWithAClosingMark) {
  if (!gameDataPresent()) GTEST_SKIP() << "the configuration files are not in assets/Config";
  auto host = bootToTitle();
  ASSERT_TRUE(enterLobby(*host, [](eng::TestHost&) {
    for (const auto& [id, item] : MasterManager::Instance().MstItemDict) player().addItem(id, eng::BigInt(1));
  }));
  ASSERT_TRUE(open(*host, "UIBag"));
  // The detail as a player opens it: a press on the first item of the bag.
  const std::string content = "@UIBag/ContentRoot/BagList/BagListView/BagListContent";
  ASSERT_TRUE(pressCell(*host, content, 1, "")) << host->unreachable(cellPath(*host, content, 1));
  const std::string descPath = "@UIBag/ContentRoot/ItemDetialPanel/ItemDetialContent/ItemDetialItemDesc";
  ASSERT_EQ(host->active(descPath), true);
  auto* view = UIManager::Instance().getUIView<UIBagView>("UIBag");
  ASSERT_NE(view, nullptr);
  auto* desc = host->find(descPath)->getComponent<eng::Text>();
  int wrapped = 0;
  // Every item's, through the handler a press on its cell calls.
  for (const auto& [id, item] : MasterManager::Instance().MstItemDict) {
    view->onClickItemBtn(id);
    host->runFrames(1);
    ASSERT_EQ(desc->text(), item->desc) << id;
    wrapped += desc->layoutAsDrawn(*eng::UiRuntime::renderer()).lineCount > 1;
    for (const std::string& line : badLines(*desc)) ADD_FAILURE() << "item " << id << ": " << line;
  }
  EXPECT_GT(wrapped, 0) << "no description wraps: the check saw no line break";
}
