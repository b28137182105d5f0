// A web address drawn in the link style (underline and pointing hand while
// hovered) and opened in the default browser when clicked.
#pragma once

#include <string_view>

#include "app/combinator_app.hpp"

namespace kalvo::ui {

// The address as a link item at the cursor; true when clicked.
bool web_link(std::string_view address, float size, Rgb rgb);

// Hands the address to the default browser; a failure becomes an error toast.
void open_web_link(CombinatorApp& app, std::string_view address);

}  // namespace kalvo::ui
