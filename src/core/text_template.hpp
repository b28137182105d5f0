// "{}" templates filled in order, for user-visible texts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kalvo {

// Replaces each "{}" in `tmpl` with the next argument; extra "{}" stay empty.
std::string fill_template(std::string_view tmpl, std::initializer_list<std::string_view> args);

}  // namespace kalvo
