#include <gtest/gtest.h>

#include "Common/InstallWindow.h"
#include "Common/ProgressText.h"
#include "RecordingWindow.h"

using qm::downloadPercent;
using qm::formatProgressText;

struct TemplateCase {
  const char* templateText;
  double value;
  const char* expected;
};

TEST(ProgressTextTest, FormatsOneFloatConversionAndPercentSigns) {
  const TemplateCase cases[] = {
      {"%0.f%%", 42.4, "42%"},
      {"%0.f%%", 99.6, "100%"},
      {"%.1f", 10.25, "10.2"},
      {"%5.2f|", 3.14159, " 3.14|"},
      {"%lf", 1.5, "1.500000"},
      {"%g", 90.5, "90.5"},
      // The shipped English text: markup around the number.
      {"{f 0}{c #0ab3cb}%0.f%%{/c}{/f} completed.", 90.0,
       "{f 0}{c #0ab3cb}90%{/c}{/f} completed."},
      {"no placeholder", 12.0, "no placeholder"},
      {"", 12.0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateText);
    EXPECT_EQ(formatProgressText(c.templateText, c.value), c.expected);
  }
}

TEST(ProgressTextTest, SkinTextNeverReachesPrintfAsAFormat) {
  const TemplateCase cases[] = {
      // Conversions that would read other arguments stay as text.
      {"%s %n %d %x %0.f", 7.0, "%s %n %d %x 7"},
      // Only the first float conversion takes the value.
      {"%0.f and %.1f", 7.0, "7 and %.1f"},
      // Absurd widths are not formatted (they would only blow up the text).
      {"%999999999f", 7.0, "%999999999f"},
      {"%.999f", 7.0, "%.999f"},
      // A lone percent sign at the end.
      {"50%", 7.0, "50%"},
      {"%", 7.0, "%"},
      {"%*f", 7.0, "%*f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateText);
    EXPECT_EQ(formatProgressText(c.templateText, c.value), c.expected);
  }
}

TEST(DownloadPercentTest, MapsTheDownloadOntoTenToNinety) {
  EXPECT_FLOAT_EQ(downloadPercent(0, 1000), 10.0f);
  EXPECT_FLOAT_EQ(downloadPercent(1000, 1000), 90.0f);
  EXPECT_FLOAT_EQ(downloadPercent(500, 1000), 50.0f);
  // Sizes beyond 32 bits keep their ratio.
  EXPECT_FLOAT_EQ(downloadPercent(int64_t{3} << 32, int64_t{4} << 32), 70.0f);
  // A result that cuts to a negative integer shows 0; one that cuts to 0 stays.
  EXPECT_FLOAT_EQ(downloadPercent(-1000, 1000), 0.0f);
  EXPECT_FLOAT_EQ(downloadPercent(-210, 1600), -0.5f);
  EXPECT_FLOAT_EQ(downloadPercent(INT64_MIN, 1), 0.0f);
  // Unknown size: nothing done yet, and no division by zero.
  EXPECT_FLOAT_EQ(downloadPercent(0, 0), 10.0f);
  EXPECT_FLOAT_EQ(downloadPercent(5, -1), 10.0f);
  // More bytes than announced stop at the end of the bar.
  EXPECT_FLOAT_EQ(downloadPercent(INT64_MAX, 1), 100.0f);
}

TEST(DownloadPercentTest, WindowShowsTheFormattedTextAndTheCutValue) {
  qm::test::RecordingWindow window;
  qm::InstallProgress progress(window, "%.1f%%");
  progress.setDownloadProgress(1, 3);  // 36.666...
  EXPECT_EQ(window.calls(), (std::vector<std::string>{"text install_label=36.7%",
                                                       "value install_progress=36"}));
}
