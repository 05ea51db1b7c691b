// Building controls from layout documents.
//
// Order for each control element: its children first, in document order, into it;
// then it joins its parent; then the Default attributes of its class; then its own
// attributes in document order (a later attribute overrides an earlier one).
// Image, Font and Default elements declare into the window document wherever they
// stand. Include builds its source document `count` times in place. An element that
// is no known kind is offered to the builder callback; when that creates nothing,
// the element builds nothing.
//
// Documents come from outside the program, so the builder bounds its work: include
// nesting, control nesting, the number of controls and copies. Exceeding a bound, a
// missing or unparsable document, and an include cycle are errors with a message;
// nothing partial is kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/CControlUI.h"
#include "toolkit/LayoutSource.h"
#include "toolkit/WindowDocument.h"

namespace qm::ui {

// Creates the controls of element names the kit does not know.
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  // Null when the class is unknown to the caller too.
  virtual std::unique_ptr<CControlUI> CreateControl(const std::string& className) = 0;
};

struct LayoutLimits {
  int maxIncludeDepth = 16;      // documents open at once, the first one counted
  int maxNesting = 200;          // controls inside controls, across includes
  int maxControls = 20000;       // controls in one build
  int maxIncludeCount = 1000;    // copies one Include may ask for
  long maxElements = 200000;     // elements visited in one build, copies included
};

// The control an element name builds: "VerticalLayout", "Button", ...; null for a
// name that is no control kind.
std::unique_ptr<CControlUI> createKnownControl(std::string_view kind);

// Builds a window layout (a `Window` root, or any other root, which then only gives
// the root control). `out` is replaced only on success.
bool buildWindowDocument(const ILayoutSource& source, const std::string& file, WindowDocument& out,
                         IDialogBuilderCallback* callback = nullptr, std::string* error = nullptr,
                         const LayoutLimits& limits = {});

// Builds a document into a tree owned by the caller, with no window: the language
// files and the configure layout, looked up by name afterwards.
std::unique_ptr<CControlUI> buildControlTree(const ILayoutSource& source, const std::string& file,
                                             IDialogBuilderCallback* callback = nullptr,
                                             std::string* error = nullptr, const LayoutLimits& limits = {});

// The first control named `name` in the tree below `root` (root included, document
// order); null when there is none or root is null.
CControlUI* findControl(CControlUI* root, std::string_view name);

}  // namespace qm::ui
