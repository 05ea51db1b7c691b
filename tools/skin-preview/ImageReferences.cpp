/*
 * Scans layout XML documents for image file names. Every element and attribute is visited
 * depth-first, and image-bearing values are parsed into descriptors. Attributes that hold
 * attribute lists are split and their parts scanned the same way. Results keep document order and
 * carry the name of the document that named them.
 */
#include "ImageReferences.h"

#include <tinyxml2.h>

#include <string_view>

#include "toolkit/LayoutValues.h"

namespace qm::preview {

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Attributes whose value is itself a list of attributes.
bool holdsAttributeList(std::string_view element, std::string_view attribute) {
  // "value" counts only on a Default element; the other three names count on any element.
  return (element == "Default" && attribute == "value") || attribute == "dropbox" || attribute == "vscrollbarstyle" ||
         attribute == "hscrollbarstyle";
}

class Collector {
 public:
  Collector(std::string document, std::vector<ImageReference>& out) : document_(std::move(document)), out_(out) {}

  void attribute(std::string_view element, std::string_view name, std::string_view value) {
    if (holdsAttributeList(element, name)) {
      // Inner attributes are scanned with an empty element name, so an inner "value" is never
      // split again and an inner "name" never counts as an Image name.
      for (const auto& [innerName, innerValue] : ui::parseAttributeList(value)) attribute("", innerName, innerValue);
    } else if ((element == "Image" && name == "name") || endsWith(name, "image")) {
      const auto descriptor = ui::parseImageDescriptor(value);
      // A value that does not parse, or that names no file, adds nothing.
      if (descriptor && !descriptor->file.empty()) out_.push_back({document_, descriptor->file});
    }
  }

  void element(const tinyxml2::XMLElement* e) {
    for (; e != nullptr; e = e->NextSiblingElement()) {
      for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
        attribute(e->Name(), a->Name(), a->Value());
      }
      // Siblings are handled by the loop and children by recursion, which gives document order.
      element(e->FirstChildElement());
    }
  }

 private:
  std::string document_;
  std::vector<ImageReference>& out_;
};

}  // namespace

std::vector<ImageReference> findImageReferences(const ui::ILayoutSource& skin, const std::vector<std::string>& documents,
                                                std::vector<std::string>* problems) {
  std::vector<ImageReference> out;
  for (const std::string& name : documents) {
    std::string error;
    const auto bytes = skin.read(name, &error);
    tinyxml2::XMLDocument document;
    if (!bytes || document.Parse(bytes->data(), bytes->size()) != tinyxml2::XML_SUCCESS) {
      // The message is the reader's error when the entry cannot be read, and the parser's error
      // when it does not parse.
      if (problems) problems->push_back(name + ": " + (bytes ? document.ErrorStr() : error));
      continue;
    }
    Collector(name, out).element(document.RootElement());
  }
  return out;
}

}  // namespace qm::preview
