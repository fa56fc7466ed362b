/*
 * Turns a dictionary of texts into a small XML document and back, with pugixml doing the parsing
 * and escaping. Loading accepts the whole document or nothing: each refusal goes through reject,
 * which logs the reason and yields nullopt. Writing builds the tree in memory and leaves the text
 * form to ConvertXmlToString.
 */
#include "game/masterdata/config_loader.hpp"

#include <pugixml.hpp>
#include <sstream>

#include "engine/log/log.hpp"

namespace XMLLOADER {

namespace {

// Gathers text in document order through nested elements, so <a>1<b>2</b>3</a> gives "123".
void appendInnerText(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node c : node.children()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
    else if (c.type() == pugi::node_element)
      appendInnerText(c, out);
  }
}

std::nullopt_t reject(const std::string& why) {
  eng::Log::error("ConfigLoader.loadXml: " + why);
  return std::nullopt;
}

}  // namespace

std::optional<eng::OrderedMap<std::string, std::string>> ConfigLoader::loadXml(const std::string& xmlString) {
  pugi::xml_document doc;
  // parse_doctype keeps a declaration in the tree so that it can be refused;
  // pugixml expands no entity beyond the five predefined ones and character
  // references, and never reads anything from outside.
  pugi::xml_parse_result parsed = doc.load_buffer(
      xmlString.data(), xmlString.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
  if (!parsed) return reject(std::string("not well-formed: ") + parsed.description());
  for (pugi::xml_node n : doc.children())
    if (n.type() == pugi::node_doctype) return reject("a document type declaration is not accepted");

  pugi::xml_node dict = doc.child("dict");
  if (!dict) return reject("no \"dict\" element");

  eng::OrderedMap<std::string, std::string> out;
  for (pugi::xml_node c : dict.children()) {
    // Loose text inside "dict" is refused here. Comments and whitespace between elements pass,
    // because parse_default keeps neither in the tree.
    if (c.type() != pugi::node_element) return reject("a child of \"dict\" is not an element");
    std::string key = c.name();
    // Refused instead of letting the later value replace the earlier one unnoticed.
    if (out.contains(key)) return reject("repeated element \"" + key + "\"");
    std::string value;
    appendInnerText(c, value);
    out.set(key, std::move(value));
  }
  return out;
}

std::string ConfigLoader::createXmlString(const eng::OrderedMap<std::string, std::string>& dict) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("dict");
  // Characters such as < and & may stand in a value: pugixml escapes them on saving.
  for (const auto& [key, value] : dict) root.append_child(key.c_str()).text().set(value.c_str());
  return ConvertXmlToString(doc);
}

std::string ConfigLoader::ConvertXmlToString(const pugi::xml_document& xmlDoc) {
  std::ostringstream out;
  // Indentation goes between elements, not around the text in them, so values keep their content.
  // For a document without a declaration, pugixml writes a default one.
  xmlDoc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

}  // namespace XMLLOADER
