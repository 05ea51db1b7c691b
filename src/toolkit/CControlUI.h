// The base of every control of a layout document: identity, texts, size hints,
// background, border and state flags, set up through SetAttribute.
//
// Controls are owned by their container (the root by its CPaintManagerUI or by the
// caller of buildControlTree). They are not thread-safe: the UI thread alone touches
// them.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/UIEvent.h"
#include "toolkit/UITypes.h"
#include "toolkit/WindowHost.h"

namespace qm::ui {

class CContainerUI;
class CPaintManagerUI;

class CControlUI {
 public:
  CControlUI() = default;
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // The element name that builds this kind of control ("Button", "VerticalLayout", ...).
  virtual std::string_view GetClass() const { return "Control"; }
  virtual CContainerUI* AsContainer() { return nullptr; }
  const CContainerUI* AsContainer() const { return const_cast<CControlUI*>(this)->AsContainer(); }

  // Sets one attribute from its document text. Unknown names are ignored; a malformed
  // value leaves the attribute unchanged.
  virtual void SetAttribute(std::string_view name, std::string_view value);
  // name="value" pairs, applied in order (a Default value, for example).
  void ApplyAttributeList(std::string_view list);

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetText() const { return text_; }
  virtual void SetText(std::string text);
  const std::string& GetToolTip() const { return tooltip_; }
  void SetToolTip(std::string text) { tooltip_ = std::move(text); }
  const std::string& GetUserData() const { return userdata_; }
  void SetUserData(std::string text) { userdata_ = std::move(text); }

  bool IsVisible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  bool IsMouseEnabled() const { return mouse_; }
  bool IsKeyboardEnabled() const { return keyboard_; }
  bool IsContextMenuUsed() const { return menu_; }

  CControlUI* GetParent() const { return parent_; }
  CPaintManagerUI* GetManager() const { return manager_; }
  virtual void SetManager(CPaintManagerUI* manager) { manager_ = manager; }

  // Fixed size: 0 means the container decides.
  int GetFixedWidth() const { return width_; }
  void SetFixedWidth(int cx);
  int GetFixedHeight() const { return height_; }
  void SetFixedHeight(int cy);
  int GetMinWidth() const { return minWidth_; }
  int GetMinHeight() const { return minHeight_; }
  int GetMaxWidth() const { return maxWidth_; }
  int GetMaxHeight() const { return maxHeight_; }
  const UIRect& GetPadding() const { return padding_; }
  void SetPadding(const UIRect& padding);
  const UIRect& GetFixedPos() const { return pos_; }
  const UIRect& GetRelativePos() const { return relativePos_; }
  bool IsFloat() const { return float_; }

  UIColor GetBkColor() const { return bkColor_; }
  void SetBkColor(UIColor color);
  UIColor GetBkColor2() const { return bkColor2_; }
  UIColor GetBkColor3() const { return bkColor3_; }
  const ImageDescriptor& GetBkImage() const { return bkImage_; }
  // False (and no change) when the descriptor is malformed.
  bool SetBkImage(std::string_view descriptor);

  // Border widths per side: left, top, right, bottom.
  const UIRect& GetBorderSize() const { return border_; }
  void SetBorderSize(int all) { SetBorderSize(UIRect{all, all, all, all}); }
  void SetBorderSize(const UIRect& sides);
  int GetBorderStyle() const { return borderStyle_; }
  UIColor GetBorderColor() const { return borderColor_; }
  void SetBorderColor(UIColor color);
  UIColor GetFocusBorderColor() const { return focusBorderColor_; }
  const UISize& GetBorderRound() const { return borderRound_; }

  // Expires when the control is destroyed: code that calls out (a notification may run
  // a modal loop or close the window) checks it before touching the control again.
  using LifeToken = std::weak_ptr<const void>;
  LifeToken GetLifeToken() const { return life_; }

  // --- Geometry, painting and events: the three entry points the runtime calls. ---
  // The rectangle the layout gave this control, window coordinates.
  const UIRect& GetPos() const { return rcItem_; }
  virtual void SetPos(const UIRect& rc);
  // The size the control asks its container for; 0 on an axis leaves that axis to the
  // container.
  virtual UISize EstimateSize(UISize available) const;
  // Paints the part of the control inside `paint` (window coordinates), in fixed steps:
  // background colour, background image, state image, text, border.
  virtual void DoPaint(cairo_t* cr, const UIRect& paint);
  // Handles an event; what a control leaves alone goes to its parent.
  virtual void DoEvent(TEventUI& event);
  // The topmost visible control of this subtree at (x, y) that takes the mouse, or null.
  virtual CControlUI* FindControlAt(int x, int y);

  // The window lays everything out again before its next paint.
  void NeedUpdate();
  // Repaints the control's rectangle (as far as its containers show it).
  void Invalidate();
  // Whether the keyboard focus may rest here (Tab order); only controls that act on
  // keys or clicks say yes.
  virtual bool IsFocusable() const { return false; }
  bool IsFocused() const;
  // Whether a press at (x, y) does something here, so it must not drag the window.
  virtual bool IsInteractiveAt(int /*x*/, int /*y*/) const { return false; }
  // The pointer shape over (x, y).
  virtual CursorShape GetCursor(int /*x*/, int /*y*/) const { return CursorShape::Arrow; }
  // Clicks the control as a release of the pointer over it would; false when it does
  // nothing on a click.
  virtual bool Activate() { return false; }

  bool IsColorHSL() const { return colorHsl_; }
  const std::string& GetShortcut() const { return shortcut_; }
  const std::string& GetVirtualWnd() const { return virtualWnd_; }

 protected:
  // Tells the window's listeners, when the control belongs to a window.
  void SendNotify(const std::string& type, long wParam = 0, long lParam = 0);

  // The painting steps DoPaint runs in this order, each free to draw nothing.
  virtual void PaintBkColor(cairo_t* cr);
  virtual void PaintBkImage(cairo_t* cr);
  virtual void PaintStatusImage(cairo_t* cr);
  virtual void PaintText(cairo_t* cr);
  virtual void PaintBorder(cairo_t* cr);
  // Draws an image of the skin (or one registered at run time) into the control:
  // `dest` of the descriptor counts from the control's top-left corner. False when
  // the image is empty or cannot be had.
  bool DrawImage(cairo_t* cr, const ImageDescriptor& image);
  // The same into `area` (window coordinates) instead of the whole control.
  bool DrawImageAt(cairo_t* cr, const ImageDescriptor& image, const UIRect& area);
  // The rectangle within the control that its image descriptors and text use.
  UIRect ContentRect(const UIRect& textPadding) const { return deflate(rcItem_, textPadding); }

 private:
  friend class CContainerUI;

  std::shared_ptr<const void> life_ = std::make_shared<int>(0);
  CControlUI* parent_ = nullptr;
  CPaintManagerUI* manager_ = nullptr;
  std::string name_, text_, tooltip_, userdata_;
  bool visible_ = true, enabled_ = true, mouse_ = true, keyboard_ = true, menu_ = false;
  int width_ = 0, height_ = 0, minWidth_ = 0, minHeight_ = 0, maxWidth_ = 9999, maxHeight_ = 9999;
  UIRect padding_, pos_, relativePos_;
  UIRect rcItem_;
  bool float_ = false;
  UIColor bkColor_ = 0, bkColor2_ = 0, bkColor3_ = 0;
  ImageDescriptor bkImage_;
  UIRect border_;
  int borderStyle_ = 0;
  UIColor borderColor_ = 0, focusBorderColor_ = 0;
  UISize borderRound_;
  bool colorHsl_ = false;
  std::string shortcut_, virtualWnd_;
};

// Helpers the control families share to turn a document text into a typed field,
// leaving the field unchanged when the text is malformed.
void assignInteger(int& field, std::string_view value);
void assignColor(UIColor& field, std::string_view value);
void assignSize(UISize& field, std::string_view value);
void assignRect(UIRect& field, std::string_view value);
void assignImage(ImageDescriptor& field, std::string_view value);

// The images of a control's states, as buttons, combos and edits name them.
struct StateImages {
  ImageDescriptor normal, hot, pushed, focused, disabled;
  // Takes "normalimage", "hotimage", "pushedimage", "focusedimage", "disabledimage";
  // false for any other name.
  bool set(std::string_view name, std::string_view value);
};

}  // namespace qm::ui
