#pragma once
// Artwork of the controls: 4-state strips (normal, hot, pushed, disabled from left to
// right), check boxes, the combo box, the progress bar, slide dots, message icons and the
// scroll-bar bitmap.
#include "Canvas.h"

namespace qm::art {

enum class ButtonStyle { Primary, Go, Outline };

void paintTitleMinimise(Canvas& c);
void paintTitleClose(Canvas& c);
void paintButtonStrip(Canvas& c, ButtonStyle style);
void paintCheckBox(Canvas& c, bool checked);
void paintCombo(Canvas& c, bool hot);
void paintSlideDot(Canvas& c, bool selected);
void paintProgressBack(Canvas& c);
void paintProgressFore(Canvas& c);
void paintQuestionIcon(Canvas& c);
void paintExclamationIcon(Canvas& c);
void paintScrollBarBitmap(Canvas& c);

}  // namespace qm::art
