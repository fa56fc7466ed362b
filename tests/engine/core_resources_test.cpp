/*
 * Loads assets from real files: the fixture writes a small tree of JSON templates and text into a
 * temporary folder and points the Resources singleton at it, and the tests then load through
 * Resources and the SceneManager. Engine, Resources, the component registry and the list of lookup
 * misses are shared by the whole process, so the fixture prepares them before each test.
 * Components in a template or scene are created by registered type name and filled through
 * configure().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/lookup_misses.hpp"
#include "engine/log/log.hpp"
#include "engine/resources/resources.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Label : Component {
  std::string text;
  Color color;
  Vec2 size;
  void configure(const PropertyBag& f) override {
    text = f.getString("text");
    color = f.getColor("color");
    size = f.getVec2("size");
  }
  bool getProperty(std::string_view key, PropertyValue& out) const override {
    if (key != "text") return false;
    out = text;
    return true;
  }
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::get().reset();
    LookupMisses::clear();
    // The process id keeps test processes that run side by side out of each other's files. The
    // folders must exist before write() is called, since an ofstream does not create them.
    root_ = fs::temp_directory_path() / ("glimmer-res-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Prefabs/UI");
    fs::create_directories(root_ / "Config");
    fs::create_directories(root_ / "Scenes");
    write("Config/Table.json", R"([{"id":1}])");
    write("Prefabs/UI/Cell.json", R"({"name":"Cell","rect":{"offsetMin":[10,10],"offsetMax":[-10,-10],
      "anchorMin":[0,0],"anchorMax":[1,1]},"components":[{"type":"Label","text":"金币","color":"#00FF00","size":[5,6]},
      {"type":"NoSuchWidget"}],"children":[{"name":"Icon","active":false,"layer":5,"scale":[2,2,1]}]})");
    write("Prefabs/UI/Broken.json", R"({"name":"Broken","children":[{"active":true}]})");
    Resources::get().setRoot(root_);
    // Has to come before a template is instantiated, or Label would be skipped as an unknown type
    // just as NoSuchWidget is.
    ComponentRegistry::registerType<Label>("Label");
  }
  void TearDown() override {
    Engine::get().reset();
    fs::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next load reads it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  fs::path root_;
};

TEST_F(ResourcesTest, TemplatesInstantiateAsDeepCopiesWithAuthoredFields) {
  SceneObject* parent = SceneObject::createUI("List");
  SceneObject* a = Resources::get().instantiate("Prefabs/UI/Cell", parent);
  SceneObject* b = Resources::get().instantiate("Prefabs/UI/Cell", parent);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  auto* la = a->getComponent<Label>();
  ASSERT_TRUE(la);
  EXPECT_EQ(la->text, "金币");
  // #00FF00 names no alpha and comes out opaque: 00, FF, 00 become 0, 1, 0, with alpha 1.
  EXPECT_EQ(la->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(la->size, (Vec2{5, 6}));
  EXPECT_EQ(la->className(), "Label");
  la->text = "changed";
  EXPECT_EQ(b->getComponent<Label>()->text, "金币");  // copies share nothing
  EXPECT_EQ(a->rectTransform()->offsetMin(), (Vec2{10, 10}));
  EXPECT_EQ(a->rectTransform()->offsetMax(), (Vec2{-10, -10}));
  SceneObject* icon = a->find("Icon");
  ASSERT_TRUE(icon);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_EQ(icon->layer(), 5);
  EXPECT_EQ(icon->localScale(), (Vec3{2, 2, 1}));
  // The unknown class is skipped and recorded against the template.
  bool recorded = false;
  for (auto& m : LookupMisses::list())
    recorded |= m.base == "Prefabs/UI/Cell" && m.wantedType == "NoSuchWidget";
  EXPECT_TRUE(recorded);
  // Parsed once.
  EXPECT_EQ(Resources::get().loadTemplate("Prefabs/UI/Cell"),
            Resources::get().loadTemplate("Prefabs/UI/Cell"));
}

TEST_F(ResourcesTest, MissingOrUnsafeResourcesAnswerNoneAndOnlyAMissingTemplateOrPictureIsLogged) {
  LogCapture log;
  EXPECT_TRUE(Resources::get().loadText("Config/Table"));
  struct Case {
    const char* path;
    const char* type;
  };
  // The two passwd paths lead out of the root, one by climbing and one by being absolute; both
  // must answer like a missing file.
  for (Case c : {Case{"Config/Nope", "Text"}, Case{"../etc/passwd", "Text"}, Case{"/etc/passwd", "Text"},
                 Case{"Prefabs/UI/Nope", "Template"}, Case{"Images/none", "Sprite"},
                 Case{"Audio/click", "AudioClip"}}) {
    // Cleared per case so that the count of 1 and entry 0 belong to this path alone. The count
    // also proves that a loader below ran, as none starts out true.
    LookupMisses::clear();
    bool none = true;
    std::string t = c.type;
    if (t == "Text") none = !Resources::get().loadText(c.path);
    if (t == "Template") none = !Resources::get().instantiate(c.path, nullptr);
    if (t == "Sprite") none = !Resources::get().loadSprite(c.path);
    if (t == "AudioClip") none = !Resources::get().loadAudio(c.path);
    EXPECT_TRUE(none) << c.path;
    ASSERT_EQ(LookupMisses::count(), 1u) << c.path;
    EXPECT_EQ(LookupMisses::list()[0], (LookupMiss{"Resources", c.path, c.type}));
  }
  // Asked for again, and once inside a probing scope: still one line each.
  Resources::get().loadTemplate("Prefabs/UI/Nope");
  Resources::get().loadSprite("Images/none");
  {
    LookupMisses::Suppress probing;
    Resources::get().loadSprite("Images/probed");
  }
  std::vector<std::string> lines;
  for (const auto& l : log.lines()) lines.push_back(l.text);
  // The whole list is compared, so this also shows that the missing texts, the audio clip and the
  // suppressed probe wrote no line.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"resources: the template Prefabs/UI/Nope is missing from the assets",
                                      "resources: the picture Images/none is missing from the assets"}));
}

TEST_F(ResourcesTest, BrokenTemplateIsReportedAsAnEngineMessage) {
  std::vector<std::string> engineLines;
  // The callback holds a reference to engineLines, so it must be unsubscribed before that vector
  // goes away. The check in between is an EXPECT, which lets the clean-up run even when it fails.
  int id = Log::subscribeEngineMessages([&](LogLevel, std::string_view l) { engineLines.emplace_back(l); });
  Log::setStderrEnabled(false);
  EXPECT_EQ(Resources::get().loadTemplate("Prefabs/UI/Broken"), nullptr);
  Log::setStderrEnabled(true);
  Log::unsubscribeEngineMessages(id);
  ASSERT_EQ(engineLines.size(), 1u);
  EXPECT_EQ(engineLines[0], "template Prefabs/UI/Broken: a child of \"Broken\" has no \"name\" text");
}

TEST_F(ResourcesTest, SceneFilesLoadByIndexAndSingleModeReplacesTheScene) {
  // A scene's position in this list is its load index: 0 gives First, 1 gives Second.
  write("Scenes/SceneList.json", R"(["First","Second"])");
  write("Scenes/First.json", R"({"name":"First","roots":[{"name":"Boot"},{"name":"Temp"}]})");
  write("Scenes/Second.json",
        R"({"name":"Second","roots":[{"name":"Map","components":[{"type":"Label","text":"m"}]}]})");
  SceneManager& sm = Engine::get().scenes();
  ASSERT_TRUE(sm.loadScene(0));
  EXPECT_EQ(sm.activeScene()->name(), "First");
  // Marked before the second load, so Boot outlives First while its fellow root Temp goes with it.
  SceneObject::dontDestroyOnLoad(sm.findRoot("Boot"));
  auto load = sm.loadSceneAsync(1, true);
  Engine::get().runFrame(0.1f);
  Engine::get().runFrame(0.1f);
  ASSERT_TRUE(load->isDone());
  EXPECT_TRUE(sm.findRoot("Boot"));
  EXPECT_FALSE(sm.activeScene()->findRoot("Temp"));
  EXPECT_EQ(sm.findPath("Map")->getComponent<Label>()->text, "m");
  EXPECT_EQ(sm.findFirstComponent<Label>(), sm.findPath("Map")->getComponent<Label>());
  // A scene that does not exist never completes.
  auto bad = sm.loadSceneAsync(7, true);
  Log::setStderrEnabled(false);
  for (int i = 0; i < 3; ++i) Engine::get().runFrame(0.1f);
  Log::setStderrEnabled(true);
  // Index 7 is past the two listed names. The load ends as failed but not done, so a caller that
  // polls isDone() alone would keep waiting.
  EXPECT_TRUE(bad->failed());
  EXPECT_FALSE(bad->isDone());
}

}  // namespace
