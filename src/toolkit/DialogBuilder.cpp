/*
 * Builds control trees from XML layout documents by a recursive walk in Builder, where a Place
 * decides where each finished control lands. A stack of open documents catches include cycles and
 * bounds include depth, while parsed documents are cached by normalized name, so repeated includes
 * parse once. Every step returns false on failure, so the whole walk unwinds and fail keeps only
 * the first message. buildWindowDocument builds into a fresh document and moves it to the caller
 * only on success.
 */
#include "toolkit/DialogBuilder.h"

#include <tinyxml2.h>

#include <algorithm>
#include <map>
#include <vector>

#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CHorizontalLayoutUI.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

using Controls = std::vector<std::unique_ptr<CControlUI>>;

// Where a built control goes: into a container, or into the list of top-level
// controls of the build.
struct Place {
  CContainerUI* parent = nullptr;
  Controls* topLevel = nullptr;

  // Inside a container the container's own Add takes the control; otherwise topLevel must be set,
  // as it is for the outermost Place, and the control is appended there.
  CControlUI* adopt(std::unique_ptr<CControlUI> control) const {
    if (parent) return parent->Add(std::move(control));
    topLevel->push_back(std::move(control));
    return topLevel->back().get();
  }
};

// These element names declare fonts, images and defaults into the window document instead of
// building a control.
bool isDeclaration(std::string_view element) {
  return element == "Image" || element == "Font" || element == "Default";
}

class Builder {
 public:
  Builder(const ILayoutSource& source, IDialogBuilderCallback* callback, const LayoutLimits& limits,
          WindowDocument& document)
      : source_(source), callback_(callback), limits_(limits), document_(document) {}

  // Cycles are found by normalized name, so two spellings of one entry count as the same document;
  // the message lists the written names from the outermost, e.g. "include cycle: main.xml ->
  // part.xml -> main.xml".
  bool buildFile(const std::string& file, const Place& place, int nesting, bool applyWindowAttributes) {
    const std::string normal = normalizeEntryName(file);
    const auto open = [&](const OpenDocument& d) { return d.normal == normal; };
    if (std::find_if(stack_.begin(), stack_.end(), open) != stack_.end()) {
      std::string chain;
      for (const auto& d : stack_) chain += d.written + " -> ";
      return fail("include cycle: " + chain + file);
    }
    // The stack holds the documents already open, so with maxIncludeDepth 16 a 17th nested
    // document fails here, before it is read.
    if (static_cast<int>(stack_.size()) >= limits_.maxIncludeDepth) {
      return fail("includes nested deeper than " + std::to_string(limits_.maxIncludeDepth) + " at '" + file + "'");
    }
    const tinyxml2::XMLElement* root = load(file);
    if (!root) return false;

    // The document is pushed only after it loads, and popped on success and failure alike, so the
    // stack always matches the documents still being built.
    stack_.push_back({normal, file});
    bool ok = true;
    if (std::string_view(root->Name()) == "Window") {
      ok = buildWindow(*root, place, nesting, applyWindowAttributes);
    } else {
      ok = buildElement(*root, place, nesting, true);
    }
    stack_.pop_back();
    return ok;
  }

  const std::string& error() const { return error_; }

 private:
  // The first failure is the innermost one, so later calls never overwrite its message; it returns
  // false so callers can write return fail(...).
  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  // The parsed document's root element; documents are parsed once per build.
  const tinyxml2::XMLElement* load(const std::string& file) {
    // The parsed documents stay in documents_ for the whole build, because the returned root
    // element belongs to its document.
    const std::string normal = normalizeEntryName(file);
    auto cached = documents_.find(normal);
    if (cached == documents_.end()) {
      std::string why;
      const auto text = source_.read(file, &why);
      if (!text) {
        fail("layout '" + file + "' cannot be read: " + why);
        return nullptr;
      }
      auto document = std::make_unique<tinyxml2::XMLDocument>();
      if (document->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        fail("layout '" + file + "' is not well-formed XML: " + document->ErrorStr());
        return nullptr;
      }
      cached = documents_.emplace(normal, std::move(document)).first;
    }
    const tinyxml2::XMLElement* root = cached->second->RootElement();
    // A cached document without a root fails on every load, but only the first message is kept.
    if (!root) fail("layout '" + file + "' has no root element");
    return root;
  }

  // Every element is counted, declarations, includes and each copy of an include as well, so with
  // maxElements 200000 the 200001st element fails.
  bool countElement() {
    if (++elements_ > limits_.maxElements) {
      return fail("layout too large: more than " + std::to_string(limits_.maxElements) + " elements");
    }
    return true;
  }

  // Declarations are read in a first pass so that fonts and Default entries exist before any
  // control of this window is built and given its defaults. Window attributes are applied only for
  // the outermost document; for an included Window they are skipped.
  bool buildWindow(const tinyxml2::XMLElement& window, const Place& place, int nesting, bool applyAttributes) {
    if (!countElement()) return false;
    for (auto* child = window.FirstChildElement(); child; child = child->NextSiblingElement()) {
      if (isDeclaration(child->Name()) && !declare(*child)) return false;
    }
    if (applyAttributes) {
      for (auto* a = window.FirstAttribute(); a; a = a->Next()) document_.window.set(a->Name(), a->Value());
    }
    for (auto* child = window.FirstChildElement(); child; child = child->NextSiblingElement()) {
      if (!isDeclaration(child->Name()) && !buildElement(*child, place, nesting, false)) return false;
    }
    return true;
  }

  // Includes and declarations are handled before counting because they count themselves; a kind
  // the kit knows is created first, and only otherwise is the callback asked.
  bool buildElement(const tinyxml2::XMLElement& element, const Place& place, int nesting, bool documentRoot) {
    const std::string kind = element.Name();
    if (kind == "Include") return include(element, place, nesting);
    if (isDeclaration(kind)) return declare(element);
    if (!countElement()) return false;

    std::unique_ptr<CControlUI> control = createKnownControl(kind);
    if (!control && callback_) control = callback_->CreateControl(kind);
    // An element that yields no control is skipped with all its children, so nothing beneath it is
    // built or declared, apart from the declarations read at a document root.
    if (!control) {
      // An unknown document root (the scroll-bar document) may still declare images
      // and defaults for the window.
      if (documentRoot) {
        for (auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
          if (isDeclaration(child->Name()) && !declare(*child)) return false;
        }
      }
      return true;
    }
    // Top-level controls have nesting 0, so with maxNesting 200 a control two hundred containers
    // deep fails; includes pass nesting on unchanged, so the depth adds up across documents.
    if (nesting >= limits_.maxNesting) {
      return fail("controls nested deeper than " + std::to_string(limits_.maxNesting) + " at <" + kind + ">");
    }
    if (++controls_ > limits_.maxControls) {
      return fail("layout too large: more than " + std::to_string(limits_.maxControls) + " controls");
    }

    // A non-container control ignores its child elements. If any child fails, the partly built
    // container is dropped along with its unique_ptr.
    if (CContainerUI* container = control->AsContainer()) {
      const Place inside{container, nullptr};
      for (auto* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!buildElement(*child, inside, nesting + 1, false)) return false;
      }
    }
    CControlUI* joined = place.adopt(std::move(control));
    // Defaults are looked up by the element name, not by GetClass, and applied as one attribute
    // list before the element's own attributes.
    if (const auto defaults = document_.defaults.find(kind); defaults != document_.defaults.end()) {
      joined->ApplyAttributeList(defaults->second);
    }
    for (auto* a = element.FirstAttribute(); a; a = a->Next()) joined->SetAttribute(a->Name(), a->Value());
    return true;
  }

  bool include(const tinyxml2::XMLElement& element, const Place& place, int nesting) {
    if (!countElement()) return false;
    const char* source = element.Attribute("source");
    if (!source || !*source) return fail("Include without a source");
    // With no count attribute the source is built once; count="3" builds it three times into the
    // same place, reusing the cached parse but creating and counting its controls and elements
    // again each time.
    int count = 1;
    if (const char* text = element.Attribute("count")) {
      const auto parsed = parseInteger(text);
      if (!parsed) return fail("Include of '" + std::string(source) + "' has a count that is not a number: '" + text + "'");
      if (*parsed > limits_.maxIncludeCount) {
        return fail("Include of '" + std::string(source) + "' asks for " + text + " copies; at most " +
                    std::to_string(limits_.maxIncludeCount) + " are allowed");
      }
      count = *parsed;  // zero or less builds nothing
    }
    for (int i = 0; i < count; ++i) {
      // Includes never apply window attributes, but the declarations of an included Window still
      // go into the document.
      if (!buildFile(source, place, nesting, false)) return false;
    }
    return true;
  }

  // A declaration adds to the document each time it is visited, so a Font in a document included
  // twice is appended twice.
  bool declare(const tinyxml2::XMLElement& element) {
    if (!countElement()) return false;
    const std::string_view kind = element.Name();
    if (kind == "Font") {
      FontInfo font;
      // A missing name gives an empty face name, which is truncated like any other to
      // kMaxFaceLength characters.
      font.name = truncateCharacters(element.Attribute("name") ? element.Attribute("name") : "",
                                     FontInfo::kMaxFaceLength);
      if (const char* size = element.Attribute("size")) assignInteger(font.size, size);
      font.bold = parseBoolean(attribute(element, "bold"));
      font.italic = parseBoolean(attribute(element, "italic"));
      font.underline = parseBoolean(attribute(element, "underline"));
      // "id" is accepted and ignored: fonts are numbered by their place in the document.
      document_.fonts.push_back(std::move(font));
      if (parseBoolean(attribute(element, "default"))) {
        // The last font marked default wins; its number is its position among all fonts declared
        // so far, e.g. the third Font becomes 2.
        document_.defaultFont = static_cast<int>(document_.fonts.size()) - 1;
      }
    } else if (kind == "Image") {
      const std::string_view name = attribute(element, "name");
      // An image with no name is ignored; a later image with the same normalized name replaces the
      // earlier one, and mask stays 0 unless assignColor takes the mask attribute.
      if (name.empty()) return true;
      ImageDeclaration image{std::string(name), std::string(attribute(element, "restype")), 0};
      assignColor(image.mask, attribute(element, "mask"));
      document_.images.insert_or_assign(normalizeEntryName(name), std::move(image));
    } else if (kind == "Default") {
      const std::string_view name = attribute(element, "name");
      // Defaults are keyed by the exact element name, and a later Default for the same name
      // replaces the earlier one.
      if (!name.empty()) document_.defaults.insert_or_assign(std::string(name), std::string(attribute(element, "value")));
    }
    return true;
  }

  // A missing attribute becomes an empty view, so the parsers receive empty input instead of a
  // null pointer.
  static std::string_view attribute(const tinyxml2::XMLElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? std::string_view(value) : std::string_view();
  }

  const ILayoutSource& source_;
  IDialogBuilderCallback* callback_;
  const LayoutLimits& limits_;
  WindowDocument& document_;
  struct OpenDocument {
    std::string normal;
    std::string written;
  };
  std::vector<OpenDocument> stack_;  // documents being built, outermost first
  // Keyed by normalized entry name; owns every parsed document until the Builder is destroyed.
  std::map<std::string, std::unique_ptr<tinyxml2::XMLDocument>> documents_;
  // Only elements that became controls; the limit is checked after the nesting limit, before any
  // children are built.
  int controls_ = 0;
  long elements_ = 0;
  std::string error_;
};

// A null pointer means the caller does not want the message.
void setError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

// Names are matched exactly, case included.
std::unique_ptr<CControlUI> createKnownControl(std::string_view kind) {
  if (kind == "VerticalLayout") return std::make_unique<CVerticalLayoutUI>();
  if (kind == "HorizontalLayout") return std::make_unique<CHorizontalLayoutUI>();
  if (kind == "TabLayout") return std::make_unique<CTabLayoutUI>();
  if (kind == "Container") return std::make_unique<CContainerUI>();
  if (kind == "Control") return std::make_unique<CControlUI>();
  if (kind == "Label") return std::make_unique<CLabelUI>();
  if (kind == "Text") return std::make_unique<CTextUI>();
  if (kind == "Button") return std::make_unique<CButtonUI>();
  if (kind == "Option") return std::make_unique<COptionUI>();
  if (kind == "CheckBox") return std::make_unique<CCheckBoxUI>();
  if (kind == "Combo") return std::make_unique<CComboUI>();
  if (kind == "ListLabelElement") return std::make_unique<CListLabelElementUI>();
  if (kind == "Edit") return std::make_unique<CEditUI>();
  if (kind == "Progress") return std::make_unique<CProgressUI>();
  if (kind == "RichEdit") return std::make_unique<CRichEditUI>();
  return nullptr;
}

bool buildWindowDocument(const ILayoutSource& source, const std::string& file, WindowDocument& out,
                         IDialogBuilderCallback* callback, std::string* error, const LayoutLimits& limits) {
  // Building into a local document leaves out untouched on any failure.
  WindowDocument staged;
  Builder builder(source, callback, limits, staged);
  Controls topLevel;
  if (!builder.buildFile(file, Place{nullptr, &topLevel}, 0, true)) {
    setError(error, builder.error());
    return false;
  }
  // Happens when the root element yields no control, e.g. an unknown root for which the callback
  // creates nothing.
  if (topLevel.empty()) {
    setError(error, "layout '" + file + "' builds no control");
    return false;
  }
  // A window has one root control; further top-level elements have no place to go.
  staged.root = std::move(topLevel.front());
  // Any other top-level controls are destroyed with topLevel when the function returns.
  out = std::move(staged);
  return true;
}

// The fonts, images and defaults declared while building are dropped with the local document; only
// the root control is kept.
std::unique_ptr<CControlUI> buildControlTree(const ILayoutSource& source, const std::string& file,
                                             IDialogBuilderCallback* callback, std::string* error,
                                             const LayoutLimits& limits) {
  WindowDocument document;
  if (!buildWindowDocument(source, file, document, callback, error, limits)) return nullptr;
  return std::move(document.root);
}

CControlUI* findControl(CControlUI* root, std::string_view name) {
  if (!root) return nullptr;
  // A container hands the search to its FindSubControl; a plain control only compares its own
  // name.
  if (CContainerUI* container = root->AsContainer()) return container->FindSubControl(name);
  return root->GetName() == name ? root : nullptr;
}

}  // namespace qm::ui
