// The GTK host on a real X server (an Xvfb the test starts): the window's class and
// size, clicks, typing into an edit, the combo's drop-down, modal runs. The test thread
// is the UI thread; a driver thread plays the user with xdotool and reads the window's
// state through the dispatcher.
#include "toolkit/WindowImplBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "HostTestLoop.h"
#include "XvfbDisplay.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/NativeDialogs.h"
#include "toolkit/OffscreenRender.h"
#include "toolkit/SkinPackage.h"
#include "toolkit/UIDispatcher.h"

namespace qm::ui {
namespace {

using namespace std::chrono_literals;

// Layouts read from memory.
class MemorySkin : public ILayoutSource {
 public:
  // Takes the name-to-contents map by value and moves it in, so later changes to the caller's map
  // are not seen.
  explicit MemorySkin(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  // Answers a copy of the contents only on an exact name match. On a miss it returns nullopt and
  // writes a message only when the caller passed an error pointer. The name is turned into a
  // std::string because the map's default ordering does not look up by string_view.
  std::optional<std::string> read(std::string_view name, std::string* error) const override {
    const auto found = files_.find(std::string(name));
    if (found != files_.end()) return found->second;
    if (error) *error = "no entry " + std::string(name);
    return std::nullopt;
  }

 private:
  // Keys are the names callers ask for, such as "test.xml" or "skin/icon.png".
  std::map<std::string, std::string> files_;
};

// The 320 x 240 layout drags by its top 40 pixels. The top inset of 50 keeps every control below
// that band, so presses on controls never start a drag. Combo entries keep their indices even when
// hidden: English 0, Italiano 1, Deutsch 2, Francais 3. So picking "Deutsch", the second row
// offered, selects index 2. The 60-pixel drop box holds barely two 28-pixel rows, which the
// scrolling steps depend on.
const char* const kTestLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="320,240" caption="0,0,0,40" roundcorner="6,6">
  <Font name="DejaVu Sans" size="14" default="true" />
  <VerticalLayout bkcolor="#FF2E6B8A" inset="20,50,20,20" childpadding="10">
    <Button name="ok" text="OK" width="100" height="30" bkcolor="#FFF0A030" textcolor="#FF000000" />
    <Edit name="folder" height="28" bkcolor="#FFFFFFFF" textcolor="#FF000000" />
    <Combo name="lang" width="200" height="28" dropboxsize="200,60" bkcolor="#FFFFFFFF" textcolor="#FF000000"
           itembkcolor="#FFFFFFFF" itemhotbkcolor="#FFE8F7FA" itemselectedbkcolor="#FFD2F0F5"
           dropbox="bordersize=&quot;1&quot; bordercolor=&quot;#FFC8D6DA&quot;">
      <ListLabelElement text="English" height="28" selected="true" />
      <ListLabelElement text="Italiano" height="28" visible="false" />
      <ListLabelElement text="Deutsch" height="28" />
      <ListLabelElement text="Francais" height="28" />
    </Combo>
  </VerticalLayout>
</Window>)";

// A 200 x 120 box whose only button, "yes", is what the modal test clicks to close it.
const char* const kBoxLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="200,120">
  <VerticalLayout bkcolor="#FFE0E0E0" inset="20,40,20,20">
    <Button name="yes" text="Yes" height="30" bkcolor="#FF40A040" />
  </VerticalLayout>
</Window>)";

// A 16 x 16 PNG for the window icon.
std::string iconPng() {
  // Paints one solid colour over a 16 x 16 ARGB32 surface, then encodes it as PNG into a string.
  cairo_surface_t* icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(icon);
  cairo_set_source_rgb(cr, 0.1, 0.6, 0.7);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string bytes;
  // Cairo hands the encoded PNG to the callback in chunks. Each chunk is appended to the string
  // passed as the closure, and answering success lets the write go on. The call's own status is
  // not checked.
  cairo_surface_write_to_png_stream(
      icon,
      [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  // The surface can go once encoding is done, because the bytes already live in the string.
  cairo_surface_destroy(icon);
  return bytes;
}

// Each call builds a fresh source. "skin/broken.png" exists but is not an image, while
// "skin/missing.png" is absent. This gives SetIcon one case of each kind of failure.
std::shared_ptr<const ILayoutSource> testSkin() {
  return std::make_shared<MemorySkin>(std::map<std::string, std::string>{
      {"test.xml", kTestLayout}, {"box.xml", kBoxLayout}, {"skin/icon.png", iconPng()}, {"skin/broken.png", "not a picture"}});
}

// A window that records what reaches it: clicked control names, item-select indices and how many
// final messages arrived.
class TestWindow : public WindowImplBase {
 public:
  explicit TestWindow(std::string file = "test.xml", std::string className = "QM_TEST_Frame")
      : file_(std::move(file)), className_(std::move(className)) {}
  std::string GetWindowClassName() const override { return className_; }
  std::string GetSkinFile() const override { return file_; }
  // The name is recorded before the hook runs, so a hook that closes the window still leaves its
  // click counted.
  void OnClick(TNotifyUI& msg) override {
    clicks.push_back(msg.pSender->GetName());
    if (onClick) onClick(msg.pSender->GetName());
  }
  // Records the wParam of "itemselect" notifications, then still forwards every notification to
  // the base.
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == "itemselect") itemSelects.push_back(msg.wParam);
    WindowImplBase::Notify(msg);
  }
  // Counts calls; the modal test expects exactly one once the box closes.
  void OnFinalMessage() override { finalMessages++; }

  // These fields change on the UI thread. The driver reads them only through onUi or waitFor.
  std::vector<std::string> clicks;
  std::vector<long> itemSelects;
  std::function<void(const std::string&)> onClick;
  int finalMessages = 0;

 private:
  std::string file_, className_;
};

// The user at the keyboard and mouse, on a thread of its own.
class Driver {
 public:
  // Holds a reference, so the display must outlive the driver. The display lives until the process
  // ends.
  explicit Driver(const test::XvfbDisplay& display) : display_(display) {}

  // Runs the named tool from /usr/bin. A nonzero exit adds a non-fatal failure, but the output is
  // still returned.
  std::string x(const std::string& program, const std::vector<std::string>& args) const {
    const qm::testing::RunResult result = display_.run("/usr/bin/" + program, args);
    EXPECT_EQ(result.exitCode, 0) << program << " failed: " << result.output;
    return result.output;
  }
  // Polls a condition on the UI thread until it holds.
  bool waitFor(const std::function<bool()>& onUi, std::chrono::milliseconds limit = 10s) const {
    // With a 10 s limit and 20 ms sleeps, this polls roughly 500 times.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      // A send that answers nothing counts as "not yet" rather than ending the wait.
      if (UIDispatcher::main().send(onUi).value_or(false)) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  template <class Task>
  auto onUi(Task task) const {
    // Dereferences the answer unchecked. This holds only while the UI loop is turning and can run
    // the task.
    return *UIDispatcher::main().send(std::move(task));
  }
  bool viewable(unsigned long xid) const {
    // xwininfo reports "IsViewable" only once the window and its ancestors are mapped.
    return x("xwininfo", {"-id", std::to_string(xid)}).find("IsViewable") != std::string::npos;
  }
  void waitViewable(const TestWindow& window) const {
    // The native id is read on the UI thread. An ASSERT here returns only from this helper, not
    // from the caller.
    const unsigned long xid = onUi([&] { return window.GetNativeId(); });
    ASSERT_NE(xid, 0u);
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!viewable(xid) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    // Checked once more after the deadline, so a window mapped at the last moment still passes.
    ASSERT_TRUE(viewable(xid)) << "the window was not mapped";
  }
  // A click in the middle of a control, in screen coordinates.
  void clickControl(const TestWindow& window, const std::string& name) const {
    // Control positions are relative to the window, so the window's screen origin is added. For
    // example, with the window at 352,264 and "ok" at 20,50 to 120,80, the click lands at 422,329.
    const UIRect at = onUi([&] {
      const UIRect pos = window.m_pm.FindControl(name)->GetPos();
      const UIRect origin = window.GetWindowRect();
      return UIRect{origin.left + (pos.left + pos.right) / 2, origin.top + (pos.top + pos.bottom) / 2, 0, 0};
    });
    clickAt(at.left, at.top);
  }
  void clickAt(int screenX, int screenY) const {
    // --sync makes xdotool wait until the pointer has really moved before the click that follows.
    x("xdotool", {"mousemove", "--sync", std::to_string(screenX), std::to_string(screenY)});
    x("xdotool", {"click", "1"});
  }
  // The whole screen (or one window) as a PNG in the screenshots folder; its path.
  std::string screenshot(const std::string& name, const std::string& window = "root") const {
    // create_directories does nothing if the folder already exists. Each name overwrites the shot
    // from an earlier run.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm-host-screens";
    std::filesystem::create_directories(dir);
    x("import", {"-window", window, (dir / name).string()});
    return (dir / name).string();
  }

 private:
  const test::XvfbDisplay& display_;
};

// Pixels of two ARGB32 images that differ by more than `tolerance` in any channel.
int differingPixels(cairo_surface_t* a, cairo_surface_t* b, int tolerance, const UIRect& area) {
  // Both surfaces are flushed so their pixel data is current before being read directly.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    // Rows are found through each surface's stride. This assumes both images cover the area given,
    // whose right and bottom edges are excluded.
    const auto* rowA = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
    const auto* rowB = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
    for (int x = area.left; x < area.right; ++x) {
      // Shifts 0, 8 and 16 cover the blue, green and red bytes of a native-endian ARGB32 pixel.
      // Alpha is never compared, and the break counts a pixel once however many channels differ.
      // With a tolerance of 2, a difference of 3 in any one channel counts that pixel.
      for (int shift = 0; shift < 24; shift += 8) {
        const int da = int((rowA[x] >> shift) & 0xFF) - int((rowB[x] >> shift) & 0xFF);
        if (da > tolerance || -da > tolerance) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}

class HostWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first call starts Xvfb. A failed ASSERT in SetUp skips the test body.
    display_ = test::XvfbDisplay::get();
    ASSERT_NE(display_, nullptr);
  }
  // Runs `user` on a driver thread while the test thread runs the loop.
  void play(const std::function<void(Driver&)>& user) {
    // The driver's sends run only while this thread turns the loop. That is why the join comes
    // after runLoopFor, since joining first would block every send.
    std::thread driver([&] {
      Driver d(*display_);
      user(d);
      // Posted even when the user code stopped early on a failed ASSERT, so the loop ends well
      // before its 60 s limit.
      postQuitMessage();
    });
    test::runLoopFor(60s);
    driver.join();
  }
  test::XvfbDisplay* display_ = nullptr;
};

TEST_F(HostWindow, AppearsWithItsClassTitleAndLayoutSizeCentredOnTheScreen) {
  TestWindow window;
  std::string error;
  ASSERT_TRUE(window.Create(testSkin(), nullptr, "Test Setup", &error)) << error;
  // A valid PNG is accepted, while a corrupt entry or a missing one is refused.
  EXPECT_TRUE(window.SetIcon("skin/icon.png"));
  EXPECT_FALSE(window.SetIcon("skin/broken.png"));
  EXPECT_FALSE(window.SetIcon("skin/missing.png"));
  window.CenterWindow();
  window.ShowWindow();
  play([&](Driver& d) {
    d.waitViewable(window);
    const std::string xid = std::to_string(d.onUi([&] { return window.GetNativeId(); }));
    // xprop prints the instance name and then the class, and both are expected to be the window
    // class name.
    EXPECT_NE(d.x("xprop", {"-id", xid, "WM_CLASS"}).find("\"QM_TEST_Frame\", \"QM_TEST_Frame\""), std::string::npos);
    // The search must find exactly this one window, with its decimal id and a newline.
    EXPECT_EQ(d.x("xdotool", {"search", "--class", "QM_TEST_Frame"}), xid + "\n");
    EXPECT_NE(d.x("xprop", {"-id", xid, "_NET_WM_NAME"}).find("\"Test Setup\""), std::string::npos);
    const std::string info = d.x("xwininfo", {"-id", xid});
    EXPECT_NE(info.find("Width: 320"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 240"), std::string::npos) << info;
    EXPECT_NE(d.x("xprop", {"-id", xid, "_NET_WM_ICON"}).find("16 x 16"), std::string::npos);
    // The 1024 x 768 screen has no panels: the work area is all of it.
    EXPECT_NE(info.find("Absolute upper-left X:  352"), std::string::npos) << info;
    // Centred on the screen: (1024 - 320) / 2 = 352 and (768 - 240) / 2 = 264.
    EXPECT_NE(info.find("Absolute upper-left Y:  264"), std::string::npos) << info;
    d.screenshot("window.png");
  });
}

// The main window's layout from the embedded skin, collapsed as the Setup starts it.
class MainLayoutWindow : public TestWindow {
 public:
  // Loads the main layout by name from the skin it is given, here the embedded archive.
  MainLayoutWindow() : TestWindow("InstallMainWnd.xml", "QM_MAIN_Frame") {}
};

TEST_F(HostWindow, TheScreenShowsWhatTheOffscreenRenderingPaints) {
  std::string error;
  std::shared_ptr<SkinPackage> skin = SkinPackage::open(embeddedSkinArchive(), &error);
  ASSERT_TRUE(skin) << error;
  MainLayoutWindow window;
  ASSERT_TRUE(window.Create(skin, nullptr, "Quillmarsh Setup", &error)) << error;
  // This client size is the 650 x 360 that the screenshot is checked against below.
  window.ResizeClient(650, 360);
  window.CenterWindow();
  window.ShowWindow();
  int frames = 0;
  // Runs on the UI thread for each painted frame. waitFor reads the count there too.
  window.SetFrameObserver([&] { ++frames; });
  std::string shot;
  play([&](Driver& d) {
    d.waitViewable(window);
    ASSERT_TRUE(d.waitFor([&] { return frames > 0; })) << "no frame was painted";
    // Gives later paints time to reach the screen before the capture.
    std::this_thread::sleep_for(200ms);
    shot = d.screenshot("main-window.png", std::to_string(d.onUi([&] { return window.GetNativeId(); })));
  });
  cairo_surface_t* onScreen = cairo_image_surface_create_from_png(shot.c_str());
  // Renders the same layout manager without a display, on this thread, after the loop has stopped.
  cairo_surface_t* offscreen = renderToSurface(window.m_pm);
  ASSERT_EQ(cairo_surface_status(onScreen), CAIRO_STATUS_SUCCESS);
  ASSERT_NE(offscreen, nullptr);
  ASSERT_EQ(cairo_image_surface_get_width(onScreen), 650);
  ASSERT_EQ(cairo_image_surface_get_height(onScreen), 360);
  // The rounded corners are cut by the window's shape; everything inside must match.
  EXPECT_EQ(differingPixels(onScreen, offscreen, 2, UIRect{2, 2, 648, 358}), 0);
  cairo_surface_destroy(onScreen);
  cairo_surface_destroy(offscreen);
}

TEST_F(HostWindow, DraggingTheCaptionMovesTheWindowButAPressOnAControlDoesNot) {
  TestWindow window;
  ASSERT_TRUE(window.Create(testSkin(), nullptr, "Test Setup"));
  window.MoveWindow(100, 100);
  window.ShowWindow();
  play([&](Driver& d) {
    d.waitViewable(window);
    // The caption is the top 40 pixels; nothing takes the mouse there.
    d.x("xdotool", {"mousemove", "--sync", "200", "110", "mousedown", "1"});
    d.x("xdotool", {"mousemove", "--sync", "260", "150"});
    d.x("xdotool", {"mousemove", "--sync", "300", "190", "mouseup", "1"});
    // The drag starts at 100,10 inside the window and moves the pointer by 100,80. The window
    // therefore goes from 100,100 to 200,180.
    EXPECT_TRUE(d.waitFor([&] { return window.GetWindowRect().left == 200 && window.GetWindowRect().top == 180; }))
        << "window at " << d.onUi([&] { return window.GetWindowRect().left; }) << ","
        << d.onUi([&] { return window.GetWindowRect().top; });
    // A press on the button below the caption area clicks it and moves nothing.
    d.clickControl(window, "ok");
    EXPECT_TRUE(d.waitFor([&] { return !window.clicks.empty(); }));
    // The button press left the window where the drag put it.
    EXPECT_EQ(d.onUi([&] { return window.GetWindowRect().left; }), 200);
  });
}

TEST_F(HostWindow, AClickOnAButtonReachesItsHandler) {
  TestWindow window;
  ASSERT_TRUE(window.Create(testSkin(), nullptr, "Test Setup"));
  window.CenterWindow();
  window.ShowWindow();
  play([&](Driver& d) {
    d.waitViewable(window);
    d.clickControl(window, "ok");
    EXPECT_TRUE(d.waitFor([&] { return !window.clicks.empty(); })) << "no click arrived";
    // Exactly one click arrived, and it came from "ok".
    EXPECT_EQ(d.onUi([&] { return window.clicks; }), std::vector<std::string>{"ok"});
  });
}

TEST_F(HostWindow, TypingReachesAnEdit) {
  TestWindow window;
  ASSERT_TRUE(window.Create(testSkin(), nullptr, "Test Setup"));
  window.CenterWindow();
  window.ShowWindow();
  play([&](Driver& d) {
    d.waitViewable(window);
    // The click gives the edit the keyboard focus before any typing.
    d.clickControl(window, "folder");
    d.x("xdotool", {"type", "--delay", "20", "/opt/Quill"});
    const auto text = [&] { return window.m_pm.FindControl("folder")->GetText(); };
    EXPECT_TRUE(d.waitFor([&] { return text() == "/opt/Quill"; })) << "edit holds \"" << d.onUi(text) << "\"";
    // Two backspaces remove the last two characters, leaving "/opt/Qui".
    d.x("xdotool", {"key", "BackSpace", "BackSpace"});
    EXPECT_TRUE(d.waitFor([&] { return text() == "/opt/Qui"; })) << "edit holds \"" << d.onUi(text) << "\"";
    d.screenshot("edit.png");
    // A click elsewhere takes the keyboard away from the entry; the text stays.
    d.clickControl(window, "ok");
    EXPECT_TRUE(d.waitFor([&] { return !window.clicks.empty(); }));
    EXPECT_EQ(d.onUi(text), "/opt/Qui");
  });
}

TEST_F(HostWindow, TheComboDropDownScrollsAndSelectsAVisibleEntry) {
  TestWindow window;
  ASSERT_TRUE(window.Create(testSkin(), nullptr, "Test Setup"));
  window.CenterWindow();
  window.ShowWindow();
  // Looked up before the loop starts. The lambdas later use the pointer only on the UI thread.
  auto* combo = static_cast<CComboUI*>(window.m_pm.FindControl("lang"));
  ASSERT_NE(combo, nullptr);
  play([&](Driver& d) {
    d.waitViewable(window);
    // The left and right screen x of the combo and the screen y of its bottom edge, where the list
    // is expected to open.
    const UIRect below = d.onUi([&] {
      const UIRect pos = combo->GetPos();
      const UIRect origin = window.GetWindowRect();
      return UIRect{origin.left + pos.left, origin.top + pos.bottom, origin.left + pos.right, 0};
    });
    // Rows are 28 pixels under a 1-pixel border: the second row offered is "Deutsch"
    // (the hidden "Italiano" is not offered).
    d.clickControl(window, "lang");
    std::this_thread::sleep_for(300ms);
    d.screenshot("dropdown.png");
    // Bottom edge + 1 border + 28 for the first row + 14 for half a row gives the middle of the
    // second offered row, "Deutsch".
    d.clickAt(below.left + 40, below.top + 1 + 28 + 14);
    EXPECT_TRUE(d.waitFor([&] { return combo->GetCurSel() == 2; })) << "selected " << d.onUi([&] { return combo->GetCurSel(); });
    EXPECT_EQ(d.onUi([&] { return window.itemSelects; }), std::vector<long>{2});

    // The list is 60 pixels high: "Francais" lies below its edge until the wheel scrolls it up.
    d.clickControl(window, "lang");
    std::this_thread::sleep_for(300ms);
    d.x("xdotool", {"mousemove", "--sync", std::to_string(below.left + 40), std::to_string(below.top + 30)});
    // X button 5 is the wheel turned down. The pointer was moved into the list first so the wheel
    // reaches it.
    d.x("xdotool", {"click", "5", "click", "5", "click", "5"});
    std::this_thread::sleep_for(300ms);
    // 52 pixels below the combo is near the bottom of the 60-pixel list, where "Francais" sits
    // after the scroll.
    d.clickAt(below.left + 40, below.top + 60 - 8);
    EXPECT_TRUE(d.waitFor([&] { return combo->GetCurSel() == 3; })) << "selected " << d.onUi([&] { return combo->GetCurSel(); });

    // Choosing the current entry again changes nothing and notifies nothing.
    d.clickControl(window, "lang");
    std::this_thread::sleep_for(300ms);
    d.x("xdotool", {"mousemove", "--sync", std::to_string(below.left + 40), std::to_string(below.top + 30)});
    d.x("xdotool", {"click", "5", "click", "5", "click", "5"});
    std::this_thread::sleep_for(300ms);
    d.clickAt(below.left + 40, below.top + 60 - 8);
    // Nothing here can be waited on, because the check is that no notification comes. So a fixed
    // pause has to do.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(d.onUi([&] { return window.itemSelects; }), (std::vector<long>{2, 3}));

    // A click outside the open list closes it with no change.
    d.clickControl(window, "lang");
    std::this_thread::sleep_for(300ms);
    // The press on "ok" is outside the open list. It closes the list and may click the button.
    d.clickControl(window, "ok");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(d.onUi([&] { return combo->GetCurSel(); }), 3);
    EXPECT_EQ(d.onUi([&] { return window.itemSelects.size(); }), 2u);
  });
}

TEST_F(HostWindow, AModalBoxDisablesItsOwnerAndReturnsItsResult) {
  TestWindow owner;
  ASSERT_TRUE(owner.Create(testSkin(), nullptr, "Owner"));
  owner.CenterWindow();
  owner.ShowWindow();
  auto box = std::make_unique<TestWindow>("box.xml", "QM_BOX_Frame");
  // Passing the owner makes the box's modal run disable that window.
  ASSERT_TRUE(box->Create(testSkin(), &owner, "Box"));
  box->CenterWindow();
  // Centred over its owner: (1024 - 320) / 2 + (320 - 200) / 2, (768 - 240) / 2 + (240 - 120) / 2.
  EXPECT_EQ(box->GetWindowRect(), (UIRect{412, 324, 612, 444}));
  // Away from the owner's button, which the test clicks while the box is open.
  box->MoveWindow(0, 0);
  // Clicking "yes" ends the modal run with 7.
  box->onClick = [&](const std::string& name) {
    if (name == "yes") box->Close(7);
  };
  int result = -1;
  bool ownerDisabledInside = false;
  std::thread driver;
  // Posted so that ShowModal runs inside the loop. The driver thread is assigned before ShowModal
  // blocks this task.
  UIDispatcher::main().post([&] {
    driver = std::thread([&] {
      Driver d(*display_);
      d.waitViewable(*box);
      // Read on the UI thread while the nested modal loop runs.
      ownerDisabledInside = !d.onUi([&] { return owner.IsInputEnabled(); });
      d.screenshot("modal.png");
      // The owner takes no clicks while the box is open.
      d.clickControl(owner, "ok");
      std::this_thread::sleep_for(200ms);
      d.clickControl(*box, "yes");
    });
    // Blocks this posted task in a nested loop until Close(7). The driver's sends are served
    // meanwhile.
    result = box->ShowModal();
    // Quit comes only after the modal run has returned, so it ends the outer runLoopFor.
    postQuitMessage();
  });
  test::runLoopFor(60s);
  driver.join();
  EXPECT_TRUE(ownerDisabledInside);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(box->finalMessages, 1);
  EXPECT_TRUE(owner.IsInputEnabled());
  EXPECT_TRUE(owner.clicks.empty()) << "a click reached the disabled owner";
  EXPECT_EQ(box->clicks, std::vector<std::string>{"yes"});
}

TEST_F(HostWindow, TheFolderDialogShowsAndAnswersNothingWhenCancelled) {
  TestWindow owner;
  ASSERT_TRUE(owner.Create(testSkin(), nullptr, "Owner"));
  owner.CenterWindow();
  owner.ShowWindow();
  // Starts non-empty, so nullopt afterwards can only come from the cancelled dialog.
  std::optional<std::string> answer = "not asked";
  bool dialogShown = false;
  std::thread driver;
  UIDispatcher::main().post([&] {
    driver = std::thread([&] {
      Driver d(*display_);
      // The dialog is a top-level window of its own, of the program's class.
      const auto end = std::chrono::steady_clock::now() + 15s;
      while (!dialogShown && std::chrono::steady_clock::now() < end) {
        // Runs xdotool directly rather than through Driver::x. A search that finds nothing exits
        // nonzero, which x would flag as a failure.
        dialogShown = display_->run("/usr/bin/xdotool", {"search", "--onlyvisible", "--class", "Host_window_tests"})
                          .exitCode == 0;
        std::this_thread::sleep_for(50ms);
      }
      // Gives the dialog time to take the keyboard before Escape is sent.
      std::this_thread::sleep_for(300ms);
      d.x("xdotool", {"key", "Escape"});
    });
    // Blocks this posted task until the dialog is answered, while the loop keeps running the
    // dialog.
    answer = chooseFolder();
    postQuitMessage();
  });
  test::runLoopFor(60s);
  driver.join();
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(answer, std::nullopt);
}

}  // namespace
}  // namespace qm::ui
