#include "toolkit/TextMarkup.h"

#include <algorithm>
#include <charconv>

namespace qm::ui {

namespace {

struct Tag {
  std::string_view name;      // "f", "/f", "a", ...
  std::string_view argument;  // what follows the name after blanks, may be empty
  std::size_t length = 0;     // bytes of the whole tag, braces included
};

// The tag starting at text[0] == '{', or nullopt when the braces hold no tag.
std::optional<Tag> readTag(std::string_view text) {
  const std::size_t close = text.find('}');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(1, close - 1);
  const std::size_t blank = body.find(' ');
  Tag tag{body.substr(0, blank), {}, close + 1};
  if (blank != std::string_view::npos) {
    tag.argument = body.substr(blank);
    const std::size_t first = tag.argument.find_first_not_of(' ');
    tag.argument = first == std::string_view::npos ? std::string_view{} : tag.argument.substr(first);
    while (!tag.argument.empty() && tag.argument.back() == ' ') tag.argument.remove_suffix(1);
  }
  return tag;
}

std::optional<int> parseIndex(std::string_view value) {
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < 0) return std::nullopt;
  return n;
}

// The open tags while reading. Each kind closes independently, so "{b}{u}{/b}{/u}"
// leaves the underline running until its own close.
class StyleState {
 public:
  MarkupRun current() const {
    MarkupRun run;
    run.font = fonts_.empty() ? -1 : fonts_.back();
    // An open link stands in the colour stack as "no colour", so a colour opened
    // outside the link yields to the link colour and one opened inside wins.
    if (!colors_.empty()) run.color = colors_.back();
    run.underline = underline_ > 0;
    run.bold = bold_ > 0;
    run.italic = italic_ > 0;
    run.link = links_.empty() ? -1 : links_.back();
    return run;
  }

  // False when the tag is not one of ours (it is then kept as text). Line breaks the
  // tag makes go to `breaks`; links it opens are added to `linkTargets`.
  bool apply(const Tag& tag, bool atLineStart, std::vector<std::string>& linkTargets, std::string& breaks) {
    const std::string_view n = tag.name;
    if (n == "f") {
      // An unusable font number still opens a level, so its {/f} closes the right one.
      fonts_.push_back(parseIndex(tag.argument).value_or(fonts_.empty() ? -1 : fonts_.back()));
    } else if (n == "/f") {
      if (!fonts_.empty()) fonts_.pop_back();
    } else if (n == "c") {
      const auto color = parseMarkupColor(tag.argument);
      colors_.push_back(color ? color : current().color);
    } else if (n == "/c") {
      closeColor(true);
    } else if (n == "a") {
      links_.push_back(static_cast<int>(linkTargets.size()));
      linkTargets.emplace_back(tag.argument);
      colors_.push_back(std::nullopt);
    } else if (n == "/a") {
      if (!links_.empty()) {
        links_.pop_back();
        closeColor(false);
      }
    } else if (n == "u" && tag.argument.empty()) {
      ++underline_;
    } else if (n == "/u") {
      underline_ = std::max(0, underline_ - 1);
    } else if (n == "b" && tag.argument.empty()) {
      ++bold_;
    } else if (n == "/b") {
      bold_ = std::max(0, bold_ - 1);
    } else if (n == "i" && tag.argument.empty()) {
      ++italic_;
    } else if (n == "/i") {
      italic_ = std::max(0, italic_ - 1);
    } else if (n == "n") {
      breaks = "\n";
    } else if (n == "p" || n == "/p") {
      // A paragraph starts and ends on a line of its own.
      if (!atLineStart) breaks = "\n";
    } else if (n != "/n") {
      return false;
    }
    return true;
  }

 private:
  // Removes the innermost explicit colour (explicit) or link marker (!explicit).
  void closeColor(bool explicitColor) {
    for (auto it = colors_.rbegin(); it != colors_.rend(); ++it) {
      if (it->has_value() == explicitColor) {
        colors_.erase(std::next(it).base());
        return;
      }
    }
  }

  std::vector<int> fonts_;
  std::vector<std::optional<UIColor>> colors_;
  std::vector<int> links_;
  int underline_ = 0, bold_ = 0, italic_ = 0;
};

// Appends text in the given style, extending the last run when the style is the same.
void append(MarkedText& out, std::string_view text, MarkupRun style) {
  if (text.empty()) return;
  style.start = out.text.size();
  out.text += text;
  style.end = out.text.size();
  if (!out.runs.empty()) {
    MarkupRun& last = out.runs.back();
    MarkupRun probe = style;
    probe.start = last.start;
    probe.end = last.end;
    if (probe == last && last.end == style.start) {
      last.end = style.end;
      return;
    }
  }
  out.runs.push_back(style);
}

}  // namespace

std::optional<UIColor> parseMarkupColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') value.remove_prefix(1);
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  UIColor color = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), color, 16);
  if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return value.size() == 6 ? (color | 0xFF000000u) : color;
}

MarkedText parseMarkup(std::string_view markup) {
  MarkedText out;
  StyleState state;
  std::size_t pos = 0;
  while (pos < markup.size()) {
    const std::size_t brace = markup.find('{', pos);
    if (brace == std::string_view::npos) {
      append(out, markup.substr(pos), state.current());
      break;
    }
    append(out, markup.substr(pos, brace - pos), state.current());
    const std::optional<Tag> tag = readTag(markup.substr(brace));
    std::string breaks;
    if (tag && state.apply(*tag, out.text.empty() || out.text.back() == '\n', out.linkTargets, breaks)) {
      append(out, breaks, state.current());
      pos = brace + tag->length;
    } else {
      append(out, "{", state.current());
      pos = brace + 1;
    }
  }
  return out;
}

MarkedText plainText(std::string_view text) {
  MarkedText out;
  append(out, text, MarkupRun{});
  return out;
}

}  // namespace qm::ui
