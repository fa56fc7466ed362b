/*
 * Writes an ordered dictionary to XML text and reads it back, then tries texts the loader has to
 * refuse. A refused text gives no dictionary and leaves a log line naming the loader, while an
 * unknown entity is no reason to refuse.
 */
#include "game/masterdata/config_loader.hpp"

#include <gtest/gtest.h>

#include "engine/log/log.hpp"

namespace {

using XMLLOADER::ConfigLoader;

TEST(ConfigLoader, DictionaryRoundTripsInOrder) {
  eng::OrderedMap<std::string, std::string> dict;
  // The keys go in against alphabetical order, so a sorted dictionary would fail, and the next
  // value needs escaping to survive.
  dict.set("zeta", "1");
  dict.set("alpha", "灵石 & <仙玉>");
  dict.set("empty", "");
  std::string xml = ConfigLoader::createXmlString(dict);
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
  EXPECT_NE(xml.find("\n  <zeta>1</zeta>"), std::string::npos) << "indented: " << xml;
  auto back = ConfigLoader::loadXml(xml);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ(back->entryAt(0).first, "zeta");
  EXPECT_EQ(back->at("alpha"), "灵石 & <仙玉>");
  EXPECT_EQ(back->at("empty"), "");
}

TEST(ConfigLoader, RefusesMalformedInputWithALogLine) {
  const char* bad[] = {
      "<dict><a>1</a>",
      "<other><a>1</a></other>",
      "<dict><a>1</a><a>2</a></dict>",
      "<dict>loose text<a>1</a></dict>",
      "<dict><![CDATA[x]]></dict>",
      "<!DOCTYPE dict [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><dict><a>&e;</a></dict>",
      "<!DOCTYPE dict [<!ENTITY x \"aaaaaaaaaa\"><!ENTITY y \"&x;&x;&x;&x;\">]><dict><a>&y;</a></dict>",
  };
  for (const char* xml : bad) {
    // A new capture for each text, so a line logged for an earlier one cannot pass for this one.
    eng::LogCapture log;
    EXPECT_FALSE(ConfigLoader::loadXml(xml)) << xml;
    EXPECT_TRUE(log.contains("ConfigLoader.loadXml")) << xml;
  }
}

TEST(ConfigLoader, LeavesUndeclaredEntitiesAsText) {
  auto dict = ConfigLoader::loadXml("<dict><a>&amp;&lt;&#x4E07;</a><b>x&undeclared;y</b></dict>");
  // pugixml keeps an unknown reference as written; it is never looked up.
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->at("a"), "&<万");
  EXPECT_EQ(dict->at("b"), "x&undeclared;y");
}

}  // namespace
