// The progress text of the progress page: a template from the skin's language file with
// one floating-point placeholder, formatted with the percentage.
//
// The template is data from the skin package, so it is never handed to printf. This
// formatter understands exactly what the shipped templates use: "%%" and one
// floating-point conversion ("%0.f", "%.1f", "%5.2f", "%g", ...). Anything else, such as
// a second conversion or a "%s", stays in the text as it stands.
#pragma once

#include <string>

namespace qm {

std::string formatProgressText(const std::string& progressTemplate, double percent);

}  // namespace qm
