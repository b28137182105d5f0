// "{}" template filling.
#include "core/text_template.hpp"

namespace kalvo {

std::string fill_template(std::string_view tmpl, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(tmpl.size() + 16);
    auto next = args.begin();
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] == '{' && i + 1 < tmpl.size() && tmpl[i + 1] == '}') {
            // Arguments go straight to the output and are not rescanned, so a "{}" inside one
            // stays literal; leftover arguments are ignored.
            if (next != args.end()) out += *next++;
            // Steps past the '}' too: "{}}" filled with "a" gives "a}".
            ++i;
        } else {
            out += tmpl[i];
        }
    }
    return out;
}

}  // namespace kalvo
