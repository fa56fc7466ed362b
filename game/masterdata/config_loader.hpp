#pragma once
// A text → text dictionary to and from a small XML document:
//   <?xml version="1.0" encoding="UTF-8"?><dict><key>value</key>…</dict>
#include <optional>
#include <string>

#include "engine/core/ordered_map.hpp"

namespace pugi {
class xml_document;
}

namespace XMLLOADER {

class ConfigLoader {
 public:
  // One entry per child element of "dict" (name → inner text), in document
  // order. nullopt (logged) for input that is not well-formed, carries a
  // document type declaration, has no "dict" element, or has a child that is
  // not an element or repeats a name. No entity is ever resolved from outside.
  static std::optional<eng::OrderedMap<std::string, std::string>> loadXml(const std::string& xmlString);
  // The declaration, a root "dict" and one child per entry in enumeration
  // order. Keys must be valid element names.
  static std::string createXmlString(const eng::OrderedMap<std::string, std::string>& dict);
  // Indented UTF-8 text of the document.
  static std::string ConvertXmlToString(const pugi::xml_document& xmlDoc);
};

}  // namespace XMLLOADER
